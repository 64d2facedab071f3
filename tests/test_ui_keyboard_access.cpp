// Keyboard and screen-reader use of the main window: what Qt's accessibility interface reports for
// the custom-painted controls, the Tab walk with its focus mark, and the keys that work them.

#include "core/vault.h"
#include "core/vault_settings.h"
#include "support/modal_answer.h"
#include "support/test_home.h"
#include "ui/dialogs/save_to_vault_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/kit/keyboard_focus.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/accessible_controls.h"
#include "ui/widgets/eq_widget.h"
#include "ui/widgets/gear_button.h"
#include "ui/widgets/gen_charge_btn.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/lock_button.h"
#include "ui/widgets/note_button.h"
#include "ui/widgets/power_btn.h"
#include "ui/widgets/scan_indicator.h"
#include "ui/widgets/strength_meter.h"
#include <QComboBox>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Qt makes the interface on the first query, keeps it and owns it, so callers never delete it. It
// is good only while the widget lives, and it can be null.
QAccessibleInterface* accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// A widget without an interface gives an empty name instead of a crash. Trimming cuts spaces at
// the ends only, so the double space inside "Uppercase  A-Z" survives and the expected list must
// spell it that way.
QString accessible_name(QWidget* widget) {
    QAccessibleInterface* face = accessible(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// A fresh home with a master password and one entry in one vault, so the list has something in it.
struct UnlockedHome {
    // As a member, the home is built before the constructor body runs, so the vault calls below
    // already find it. Tests declare UnlockedHome ahead of the window so that the window is
    // destroyed first.
    testing_support::TestHome home;
    UnlockedHome() {
        core::vault::set_master_password(QStringLiteral("keyboard-test"));
        const QString work =
            core::json::text(core::vault::create_group(QStringLiteral("Work"), QString()), "id");
        // The entry is filed under the id that create_group returned, so the group has to be made
        // first.
        core::vault::Vault().save_entry(QStringLiteral("example.org"), QStringLiteral("me"),
                                        QStringLiteral("secret"), work);
    }
};

// The stop a focused widget stands for: everything inside the vault list is one stop, whether the
// list takes the focus itself or hands it to its rows.
QString stop_name(QWidget* widget, QWidget* vault_list) {
    // isAncestorOf does not count a widget as its own ancestor, hence the separate test for the
    // list itself. A row deep inside the list and the list's own frame both come out as "vault
    // list".
    if (widget == vault_list || vault_list->isAncestorOf(widget))
        return QStringLiteral("vault list");
    return accessible_name(widget);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds a slot from the one with
// the same name plus _data. Each test builds its own widgets, but what initTestCase installs on
// the application stays in force for all of them, including any memory of the last input.
class TestUiKeyboardAccess : public QObject {
    Q_OBJECT

private slots:
    // Runs once, ahead of the first test. Qt keeps the interface it first made for a widget, so
    // the accessibility side must be in place before any test asks for one.
    void initTestCase() {
        ui::keyboard_focus::install(*qApp);
        ui::accessible_controls::install();
    }

    // Controls that have a state are listed once per state, because the state is part of the
    // spoken name after the comma. A new painted control needs a row here with the exact name and
    // role it should report.
    void painted_controls_report_name_role_and_state() {
        struct Row {
            QString name;
            QAccessible::Role role;
            // Returns a new widget without a parent, which the caller has to delete. Keeping a
            // maker rather than a widget lets each control exist only while its own row is
            // checked.
            std::function<QWidget*()> make;
        };
        const std::vector<Row> rows = {
            {QStringLiteral("Generate password"), QAccessible::Button,
             [] { return new ui::GenChargeBtn(QStringLiteral("  Generate")); }},
            {QStringLiteral("Password length, 16"), QAccessible::SpinBox,
             [] { return new ui::LengthStepper(16); }},
            {QStringLiteral("Password length, 64"), QAccessible::SpinBox,
             [] { return new ui::LengthStepper(64); }},
            {QStringLiteral("Integrity scan, off"), QAccessible::Button, [] { return new ui::PowerBtn; }},
            {QStringLiteral("Integrity scan, on"), QAccessible::Button,
             [] {
                 auto* power = new ui::PowerBtn;
                 power->toggle();
                 return power;
             }},
            {QStringLiteral("Settings"), QAccessible::Button, [] { return new ui::GearButton; }},
            {QStringLiteral("Lock"), QAccessible::Button, [] { return new ui::LockButton; }},
            {QStringLiteral("Secure Notes"), QAccessible::Button, [] { return new ui::NoteButton; }},
            {QStringLiteral("Password strength, 0"), QAccessible::ProgressBar,
             [] { return new ui::StrengthMeter(5); }},
            {QStringLiteral("Password strength, 80"), QAccessible::ProgressBar,
             [] {
                 // The 5 given to the constructor is not the reading: the row above expects 0 from
                 // the same call, and only set_value(80) brings the name to 80.
                 auto* meter = new ui::StrengthMeter(5);
                 meter->set_value(80);
                 return meter;
             }},
            {QStringLiteral("Integrity scan status, idle"), QAccessible::Indicator,
             [] { return new ui::ScanIndicator; }},
            {QStringLiteral("Integrity scan status, entries changed outside QuillVane"),
             QAccessible::Indicator,
             [] {
                 // The status word "warn" is for the code; the name must put it into words a
                 // listener understands.
                 auto* scan = new ui::ScanIndicator;
                 scan->set_status(QStringLiteral("warn"));
                 return scan;
             }},
        };
        for (const Row& row : rows) {
            std::unique_ptr<QWidget> widget(row.make());
            QAccessibleInterface* face = accessible(widget.get());
            // Stops on a null interface before the next lines use it, and names the row, which the
            // plain comparisons below would not do.
            QVERIFY2(face, qPrintable(row.name));
            // Compared without trimming, unlike accessible_name, so stray spaces such as those in
            // the button's own label "  Generate" would fail here.
            QCOMPARE(face->text(QAccessible::Name), row.name);
            QCOMPARE(face->role(), row.role);
        }
    }

    // The interface is fetched once and asked again after the change, so it has to read the live
    // widget and not a copy taken when it was made.
    void states_values_and_actions_follow_the_controls() {
        ui::PowerBtn power;
        QAccessibleInterface* face = accessible(&power);
        QVERIFY(face->state().checkable);
        QVERIFY(!face->state().checked);
        power.toggle();
        QVERIFY(face->state().checked);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Integrity scan, on"));
        // The press action is the click the owner answers.
        QSignalSpy clicks(&power, &QPushButton::clicked);
        QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // No event loop runs between the action and the count, so the click has to be sent before
        // doAction returns.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.count(), 1);

        ui::LengthStepper stepper(16);
        QAccessibleValueInterface* value = accessible(&stepper)->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 16);
        QCOMPARE(value->minimumValue().toInt(), 8);
        QCOMPARE(value->maximumValue().toInt(), 64);
        // Writes through the accessibility side and reads back from the widget, then from the
        // name, so all three have to agree on 20.
        value->setCurrentValue(20);
        QCOMPARE(stepper.value(), 20);
        QCOMPARE(accessible(&stepper)->text(QAccessible::Name), QStringLiteral("Password length, 20"));
    }

    // The arrows move by 1 and the page keys by 8, held within 8 to 64. From 16, Page Up gives 24;
    // from 60 it would give 68 and is cut to 64; Page Down from 16 lands exactly on 8. Keys travel
    // as int and are cast back to Qt::Key in the test.
    void stepper_keys_change_the_length_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("up") << 16 << int(Qt::Key_Up) << 17;
        QTest::newRow("right") << 16 << int(Qt::Key_Right) << 17;
        QTest::newRow("down") << 16 << int(Qt::Key_Down) << 15;
        QTest::newRow("left at the shortest") << 8 << int(Qt::Key_Left) << 8;
        QTest::newRow("page up") << 16 << int(Qt::Key_PageUp) << 24;
        QTest::newRow("page up near the longest") << 60 << int(Qt::Key_PageUp) << 64;
        QTest::newRow("page down") << 16 << int(Qt::Key_PageDown) << 8;
        QTest::newRow("home") << 30 << int(Qt::Key_Home) << 8;
        QTest::newRow("end") << 30 << int(Qt::Key_End) << 64;
    }

    void stepper_keys_change_the_length() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        ui::LengthStepper stepper(start);
        QSignalSpy changes(&stepper, &ui::LengthStepper::valueChanged);
        QTest::keyClick(&stepper, Qt::Key(key));
        QCOMPARE(stepper.value(), expected);
        // A key that changes nothing, such as Left at 8, must stay silent. Any other key gives one
        // signal with the final value in place, so the step from 60 to 64 counts once, not four
        // times.
        QCOMPARE(changes.count(), expected == start ? 0 : 1);
    }

    // Presses Tab until the focus comes back to the widget it reached first, noting the name of
    // each stop, and compares the whole round with the expected order. A control added to the
    // window, renamed or moved in the Tab order has to be changed in that list too.
    void tab_walks_the_main_window_in_reading_order() {
        UnlockedHome home;
        ui::Dashboard dash;
        dash.show();
        // There is no application focus widget until the window is active, so the walk cannot
        // start earlier.
        QVERIFY(QTest::qWaitForWindowActive(&dash));
        auto* vault_list = dash.findChild<QAbstractScrollArea*>(QStringLiteral("vaultScroll"));
        QVERIFY(vault_list);

        QStringList stops;
        QWidget* first = nullptr;
        // The limit of 200 ends a walk that never returns to its first stop; the comparison at the
        // end then fails instead of the test hanging.
        for (int i = 0; i < 200; ++i) {
            // Before the first Tab nothing may have the focus yet, and the key then goes to the
            // window itself.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dash, Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            if (focused == first)
                break;
            if (!first)
                first = focused;
            const QString name = stop_name(focused, vault_list);
            // Only neighbouring "vault list" stops are merged, so a list with several rows still
            // counts once. Any other name that comes twice is kept and shows up as a difference.
            if (stops.isEmpty() || stops.last() != name || name != QLatin1String("vault list"))
                stops << name;
            // Every stop shows where the focus is, except text fields and lists, which mark it themselves.
            if (name != QLatin1String("vault list") && !qobject_cast<QLineEdit*>(focused))
                QVERIFY2(ui::keyboard_focus::mark_of(focused), qPrintable(name));
        }
        // The walk wraps around, so it may start anywhere; turn it to begin at the title bar.
        const int start = stops.indexOf(QStringLiteral("Secure Notes"));
        QVERIFY2(start >= 0, qPrintable(stops.join(QStringLiteral(" | "))));
        // With Copy, Secure Notes, Settings the start is 1, and the two parts join as Secure
        // Notes, Settings, Copy. The order around the circle does not change.
        stops = stops.mid(start) + stops.mid(0, start);
        const QStringList expected = {
            QStringLiteral("Secure Notes"),
            QStringLiteral("Settings"),
            QStringLiteral("Lock"),
            QStringLiteral("Minimise"),
            QStringLiteral("Close"),
            QStringLiteral("Password length, 16"),
            QStringLiteral("Uppercase  A-Z"),
            QStringLiteral("Numbers  0-9"),
            QStringLiteral("Symbols  !@#$"),
            QStringLiteral("Integrity scan, off"),
            QStringLiteral("History"),
            QStringLiteral("Generated password"),
            QStringLiteral("Generate password"),
            QStringLiteral("Copy"),
            QStringLiteral("Save to Vault"),
            QStringLiteral("Show / Hide"),
            QStringLiteral("Search entries"),
            QStringLiteral("+ New Vault"),
            QStringLiteral("Import"),
            QStringLiteral("Export"),
            QStringLiteral("vault list"),
        };
        // Compared as one joined text so that a failure prints both walks in full rather than the
        // first differing item.
        QCOMPARE(stops.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    }

    void a_dialog_gets_no_ring_and_its_opener_keeps_it() {
        UnlockedHome home;
        ui::Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowActive(&dash));
        dash.gen_btn->click();
        // The reason matters: it makes the focus arrive as if by Tab, which is what earns a ring.
        dash.save_btn->setFocus(Qt::TabFocusReason);
        {
            // Has to be armed before the key is sent, because the dialog is modal and the code
            // that opens it may not go on until it is closed. The block keeps the answer alive
            // across the key press.
            auto answer =
                testing_support::when_modal<ui::SaveToVaultDialog>([](ui::SaveToVaultDialog* dialog) {
                    QVERIFY(!ui::keyboard_focus::mark_of(dialog));
                    dialog->reject();
                });
            QTest::keyClick(dash.save_btn, Qt::Key_Space);
        }
        // Back in the main window, the button that opened the dialog shows its ring again.
        dash.activateWindow();
        // Activation arrives through the event loop, so the ring is waited for instead of read at
        // once.
        QTRY_VERIFY(ui::keyboard_focus::mark_of(dash.save_btn));
    }

    void a_dialog_opened_by_the_mouse_shows_no_ring() {
        UnlockedHome home;
        ui::SettingsDialog dialog;
        QTest::mouseClick(&dialog, Qt::LeftButton); // the last input was the mouse
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Opening the dialog puts the focus on a combo box by itself, so there is a focused widget
        // that could wrongly show a ring.
        QVERIFY(qobject_cast<QComboBox*>(QApplication::focusWidget()));
        QVERIFY(!ui::keyboard_focus::mark_of(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(ui::keyboard_focus::mark_of(QApplication::focusWidget()));
    }

    // Key_Return is the main key and Key_Enter the one on the keypad; between them the two buttons
    // cover both, and Space. The power button must flip once per key, so Return turns it on and
    // Space turns it off again.
    void enter_and_space_press_the_focused_control() {
        UnlockedHome home;
        ui::Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowActive(&dash));
        dash.power->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dash.power, Qt::Key_Return);
        QVERIFY(dash.power->active());
        QTest::keyClick(dash.power, Qt::Key_Space);
        QVERIFY(!dash.power->active());

        dash.gen_btn->setFocus(Qt::TabFocusReason);
        QSignalSpy generated(dash.gen_btn, &QPushButton::clicked);
        QTest::keyClick(dash.gen_btn, Qt::Key_Enter);
        QTest::keyClick(dash.gen_btn, Qt::Key_Space);
        QCOMPARE(generated.count(), 2);
        QVERIFY(!dash.output->text().isEmpty());
        // A click with the mouse shows no mark; the mark follows the keyboard only.
        QTest::mouseClick(dash.show_btn, Qt::LeftButton);
        QVERIFY(!ui::keyboard_focus::mark_of(dash.show_btn));
    }

    // The ring goes at the next mouse press anywhere, also where the press takes no focus.
    void a_mouse_press_anywhere_hides_the_ring() {
        UnlockedHome home;
        ui::Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowActive(&dash));
        // Each round presses Tab first to bring the ring back, then presses another target at a
        // point counted from that widget's own corner. As the focus stays put, the ring can only
        // have gone because of the press.
        for (QWidget* pressed : QList<QWidget*>{dash.eq, dash.str_lbl, &dash}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(ui::keyboard_focus::mark_of(focused));
            QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(4, 4));
            QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(4, 4));
            QCOMPARE(QApplication::focusWidget(), focused); // the press moved no focus
            QVERIFY(!ui::keyboard_focus::mark_of(focused));
        }
    }
};

// Because the class with Q_OBJECT is defined in this source file, its moc output has to be
// included below, or the program does not link.
QTEST_MAIN(TestUiKeyboardAccess)
#include "test_ui_keyboard_access.moc"
