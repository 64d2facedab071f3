/*
 * Drives the settings dialog against a real config.json and checks both sides of an action: what
 * the widgets show and what the store then holds. SettingsDialogTestAccess reaches into the
 * dialog's widgets and handlers, so a test can act on them directly. Every test makes its TestHome
 * before the dialog, because the dialog fills its widgets from the stored values of that home.
 * Where an action opens a modal box, the answer must be armed first, since the call does not come
 * back until the box is closed.
 */
#include "core/vault_settings.h"
#include "support/modal_answer.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/dialogs/audit_log_dialog.h"
#include "ui/dialogs/settings_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace ui {

// The widgets handed out here are the dialog's own, so use them only while that dialog lives.
class SettingsDialogTestAccess {
public:
    static QComboBox* lock_combo(SettingsDialog& d) { return d._lock_combo; }
    static QPushButton* clip_tog(SettingsDialog& d) { return d._clip_tog; }
    // The switch has no default, which lets the compiler warn when a new Switch value gets no
    // case. The nullptr at the end covers a number cast to Switch that matches no case; callers
    // check for it.
    static QPushButton* switch_tog(SettingsDialog& d, core::vault::Switch which) {
        switch (which) {
        case core::vault::Switch::lock_on_screen_lock:
            return d._screen_lock_tog;
        case core::vault::Switch::lock_before_sleep:
            return d._sleep_tog;
        case core::vault::Switch::check_for_updates:
            return d._update_tog;
        case core::vault::Switch::auto_clear_clipboard:
            return d._clip_tog;
        }
        return nullptr;
    }
    // Sets the texts without any key events, so nothing runs until chpw() or a key press starts
    // the change.
    static void fill(SettingsDialog& d, const QString& current, const QString& first, const QString& second) {
        d._cur->setText(current);
        d._new1->setText(first);
        d._new2->setText(second);
    }
    // Gives the texts in the order that fill() takes them, so a test can compare the result with
    // the three strings it put in.
    static QStringList fields(SettingsDialog& d) {
        return {d._cur->text(), d._new1->text(), d._new2->text()};
    }
    static QLabel* pmsg(SettingsDialog& d) { return d._pmsg; }
    // The position in this list is the "field" number of the Enter test: 0 current, 1 new, 2
    // confirm.
    static QList<QLineEdit*> field_widgets(SettingsDialog& d) { return {d._cur, d._new1, d._new2}; }
    static void chpw(SettingsDialog& d) { d._chpw(); }
    static void wipe(SettingsDialog& d) { d._wipe(); }
    static void open_audit(SettingsDialog& d) { d._open_audit_from_settings(); }
    // A held drag position means that a press has started a drag and no release has ended it yet.
    static bool dragging(SettingsDialog& d) { return d._drag.drag_pos().has_value(); }
};

} // namespace ui

using ui::SettingsDialog;
using Access = ui::SettingsDialogTestAccess;

namespace {

// Shared by the data rows and the tests that store it, so the rows meant to give the right current
// password cannot drift from the stored one.
const QString MASTER = QStringLiteral("correct horse");

// Arms a click on the button named by answer, to be made once a MessageDialog is open. It first
// checks that Cancel is the default button, so that a bare Enter in the box can never confirm a
// wipe. Keep the returned object until the box has been answered; its wait() tells whether that
// happened.
[[nodiscard]] testing_support::ModalAnswer answer_box(const QString& answer) {
    return testing_support::when_modal<ui::MessageDialog>([answer](ui::MessageDialog* box) {
        QVERIFY(testing_support::button_with_text(box, QStringLiteral("Cancel"))->isDefault());
        testing_support::button_with_text(box, answer)->click();
    });
}

// Searches the whole widget tree below the given widget, not just its direct children. Tests only
// ask whether a text is among the results, so the order does not matter.
QStringList label_texts(QWidget& widget) {
    QStringList texts;
    for (QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

// Qt Test runs the private slots one after another. A slot whose name ends in _data is no test
// itself: it fills the table for the slot it is named after, which then runs once per row with a
// new home and dialog.
class TestUiSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void unknown_stored_minutes_show_disabled_and_stay() {
        testing_support::TestHome home;
        // 15 is not among the choices offered (1, 5, 10 and 30), so the combo has no entry for it
        // and shows the first one instead.
        core::vault::set_auto_lock_minutes(15);
        const QByteArray before = testing_support::raw_file(QStringLiteral("config.json"));
        SettingsDialog dialog;
        QCOMPARE(Access::lock_combo(dialog)->currentText(), QStringLiteral("Disabled"));
        // Merely opening the dialog must not replace the stored 15 by the "Disabled" it shows.
        // Comparing raw bytes also catches a rewrite that keeps the values but changes the layout.
        QCOMPARE(testing_support::raw_file(QStringLiteral("config.json")), before);

        Access::lock_combo(dialog)->setCurrentIndex(2); // "5 min", stored at once
        QCOMPARE(core::vault::get_auto_lock_minutes(), 5);
        // Rejecting undoes nothing, because the choice was stored when it was made and not when
        // the dialog closes.
        dialog.reject();
        QCOMPARE(core::vault::get_auto_lock_minutes(), 5);
    }

    void stored_minutes_select_their_choice() {
        testing_support::TestHome home;
        core::vault::set_auto_lock_minutes(10);
        SettingsDialog dialog;
        QCOMPARE(Access::lock_combo(dialog)->currentText(), QStringLiteral("10 min"));
        QStringList texts;
        for (int i = 0; i < Access::lock_combo(dialog)->count(); ++i)
            texts << Access::lock_combo(dialog)->itemText(i);
        // The order counts too, since another test picks "5 min" by its index 2. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(texts, (QStringList{"Disabled", "1 min", "5 min", "10 min", "30 min"}));
    }

    // A change made in another window shows in an open dialog, and showing it writes nothing.
    void a_change_made_elsewhere_shows_at_once() {
        testing_support::TestHome home;
        core::vault::set_auto_lock_minutes(1);
        SettingsDialog dialog;
        QCOMPARE(Access::lock_combo(dialog)->currentText(), QStringLiteral("1 min"));
        // Writes through the store and not through the dialog, as a second window would. Both keys
        // go out in one save, so one refresh has to bring both.
        core::Json settings = core::vault::_load_config();
        settings["auto_lock_minutes"] = 30;
        settings["auto_clear_clipboard"] = false;
        core::vault::_save_config(settings);
        // Taken after the outside write. If setting the combo from code were mistaken for a user's
        // choice and stored again, the comparison at the end would show it.
        const QByteArray written = testing_support::raw_file(QStringLiteral("config.json"));
        // The change comes in through the event loop, so this waits up to 2 seconds. The button
        // below is compared without a wait, as it belongs to the same refresh.
        QTRY_COMPARE_WITH_TIMEOUT(Access::lock_combo(dialog)->currentText(), QStringLiteral("30 min"), 2000);
        QCOMPARE(Access::clip_tog(dialog)->text(), QStringLiteral("OFF"));
        QCOMPARE(testing_support::raw_file(QStringLiteral("config.json")), written);
    }

    void clipboard_switch_flips_the_stored_value() {
        testing_support::TestHome home;
        SettingsDialog dialog;
        QPushButton* toggle = Access::clip_tog(dialog);
        // The new home has no stored value for this switch, so ON is the default.
        QCOMPARE(toggle->text(), QStringLiteral("ON"));
        toggle->click();
        QCOMPARE(toggle->text(), QStringLiteral("OFF"));
        QVERIFY(
            toggle->styleSheet().startsWith(QStringLiteral("QPushButton{background:#110e20;color:#3d2a55;")));
        // at() needs the key to be present, so this shows that false was really written and not
        // just assumed.
        QCOMPARE(core::vault::_load_config().at("auto_clear_clipboard"), core::Json(false));

        // The stored value decides, not the look: changed elsewhere to true, a click stores false.
        core::Json settings = core::vault::_load_config();
        settings["auto_clear_clipboard"] = true;
        core::vault::_save_config(settings);
        // No events are handled between the save and this click, so the button still reads OFF
        // while the file says true. Flipping the stored true gives false; flipping the shown OFF
        // would have stored true.
        toggle->click();
        QCOMPARE(core::vault::_load_config().at("auto_clear_clipboard"), core::Json(false));
        QCOMPARE(toggle->text(), QStringLiteral("OFF"));
    }

    // The enum travels through the table as an int and is cast back in the test. The third column
    // is true for the two switches about locking, which must announce themselves by
    // lock_switch_changed; the update switch must stay silent. The clipboard switch has its own
    // test above.
    void event_and_update_switches_flip_their_own_key_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("tells_the_lock_watch");
        QTest::newRow("screen lock") << int(core::vault::Switch::lock_on_screen_lock)
                                     << "Lock when the screen locks" << true;
        QTest::newRow("sleep") << int(core::vault::Switch::lock_before_sleep) << "Lock before sleep" << true;
        QTest::newRow("updates") << int(core::vault::Switch::check_for_updates) << "Check for updates"
                                 << false;
    }
    void event_and_update_switches_flip_their_own_key() {
        QFETCH(int, which);
        QFETCH(QString, title);
        QFETCH(bool, tells_the_lock_watch);
        const auto the_switch = static_cast<core::vault::Switch>(which);
        testing_support::TestHome home;
        SettingsDialog dialog;
        QSignalSpy told(&dialog, &SettingsDialog::lock_switch_changed);
        QPushButton* toggle = Access::switch_tog(dialog, the_switch);
        // Stops here if switch_tog() knows no button for the value, before the pointer is used.
        QVERIFY(toggle);
        QVERIFY(label_texts(dialog).contains(title));
        QCOMPARE(toggle->text(), QStringLiteral("ON"));
        toggle->click();
        QCOMPARE(toggle->text(), QStringLiteral("OFF"));
        // Compares the whole configuration, not one key. The home started empty, so after one
        // click on the sleep switch the file must be exactly {"lock_before_sleep": false}, with no
        // defaults of other switches written along.
        QCOMPARE(core::vault::_load_config(),
                 core::Json::parse("{\"" + std::string(core::vault::switch_key(the_switch)) + "\": false}"));
        QCOMPARE(told.count(), tells_the_lock_watch ? 1 : 0);

        SettingsDialog reopened; // reads the stored value
        QCOMPARE(Access::switch_tog(reopened, the_switch)->text(), QStringLiteral("OFF"));
        Access::switch_tog(reopened, the_switch)->click();
        // The second click, made in the other dialog, turns the stored false back to true, so the
        // switch works in both directions.
        QVERIFY(core::vault::get_switch(the_switch));
    }

    // The names are joined by a comma and a space in the order given; an empty list turns into
    // "not available".
    void screen_lock_row_names_what_was_found_data() {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing") << QStringList() << "Screen lock: not available";
        QTest::newRow("login manager") << QStringList{"login manager"} << "Screen lock: login manager";
        QTest::newRow("two") << QStringList{"login manager", "GNOME screen saver"}
                             << "Screen lock: login manager, GNOME screen saver";
    }
    void screen_lock_row_names_what_was_found() {
        QFETCH(QStringList, sources);
        QFETCH(QString, line);
        testing_support::TestHome home;
        // The found sources are passed in by the constructor, so the row can be tested without any
        // real screen lock service.
        SettingsDialog dialog(nullptr, sources);
        QVERIFY(label_texts(dialog).contains(line));
    }

    // The rows fix the order of the checks: current password, empty, match, length. Each refusal
    // row that breaks two rules expects the message of the earlier one.
    void password_change_checks_in_order_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("failed_attempts");

        QTest::newRow("wrong current, valid new") << "wrong"
                                                  << "new pass"
                                                  << "new pass"
                                                  << "Incorrect password. 4 attempt(s) left." << 1;
        // An empty new password is wrong as well, yet the current password is judged first and the
        // attempt is counted. One failure leaves 4, so five are allowed in all.
        QTest::newRow("wrong current, empty new") << "wrong"
                                                  << ""
                                                  << ""
                                                  << "Incorrect password. 4 attempt(s) left." << 1;
        QTest::newRow("empty new") << MASTER << ""
                                   << ""
                                   << "New password cannot be empty." << 0;
        // "abc" and "abd" differ and are also shorter than 4; the mismatch has to be reported.
        QTest::newRow("match before length") << MASTER << "abc"
                                             << "abd"
                                             << "Passwords do not match." << 0;
        QTest::newRow("too short") << MASTER << "abc"
                                   << "abc"
                                   << "Minimum 4 characters." << 0;
        // The letters a, b, c and the emoji make 4 code points, held in 5 QChars. That is exactly
        // the minimum when counted by code points.
        QTest::newRow("four code points") << MASTER << "ab😀c"
                                          << "ab😀c"
                                          << "Password updated." << 0;
        QTest::newRow("changed") << MASTER << "new pass"
                                 << "new pass"
                                 << "Password updated." << 0;
    }
    void password_change_checks_in_order() {
        QFETCH(QString, current);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(int, failed_attempts);
        testing_support::TestHome home;
        core::vault::set_master_password(MASTER);
        SettingsDialog dialog;
        Access::fill(dialog, current, first, second);
        Access::chpw(dialog);

        QCOMPARE(Access::pmsg(dialog)->text(), message);
        // The message alone decides what else is expected below: the colour, the fields and which
        // password opens the vault.
        const bool changed = message == QLatin1String("Password updated.");
        QCOMPARE(
            Access::pmsg(dialog)->styleSheet(),
            QStringLiteral("color:%1;font-size:11px;background:transparent;border:none;padding-left:2px;")
                .arg(changed ? "#9b40f0" : "#f87171"));
        // A successful change empties all three fields; a refusal leaves the typed texts so that
        // they can be corrected.
        const QStringList expected_fields =
            changed ? QStringList(3, QString()) : QStringList{current, first, second};
        QCOMPARE(Access::fields(dialog), expected_fields);
        // Read before the verification below, which is an attempt of its own. A missing key counts
        // as 0.
        QCOMPARE(core::vault::_load_config().value("failed_attempts", 0), failed_attempts);
        // After a refusal the old password must still be accepted, so a half-done change would
        // show here.
        QCOMPARE(core::vault::verify_master_password(changed ? first : MASTER).ok, true);
    }

    void enter_in_a_password_field_runs_the_change_data() {
        QTest::addColumn<int>("field");
        QTest::newRow("current") << 0;
        QTest::newRow("new") << 1;
        QTest::newRow("confirm") << 2;
    }

    void enter_in_a_password_field_runs_the_change() {
        QFETCH(int, field);
        testing_support::TestHome home;
        core::vault::set_master_password(MASTER);
        SettingsDialog dialog;
        // The dialog has to be shown, or the check for isVisible() at the end would mean nothing.
        dialog.show();
        Access::fill(dialog, MASTER, QStringLiteral("new pass"), QStringLiteral("new pass"));
        QTest::keyClick(Access::field_widgets(dialog).at(field), Qt::Key_Return);
        QCOMPARE(Access::pmsg(dialog)->text(), QStringLiteral("Password updated."));
        // In a QDialog, Return can press a default button and so close the window. Here it must
        // only run the change.
        QVERIFY(dialog.isVisible());
        QVERIFY(core::vault::verify_master_password(QStringLiteral("new pass")).ok);
    }

    void wipe_cancelled_keeps_everything_open() {
        testing_support::TestHome home;
        core::vault::set_master_password(MASTER);
        SettingsDialog dialog;
        auto answer = answer_box(QStringLiteral("Cancel"));
        Access::wipe(dialog);
        QVERIFY(answer.wait());
        QVERIFY(core::vault::has_master_password());
        // A result of 0 means that the cancelled wipe did not end the dialog with the WIPED code.
        QCOMPARE(dialog.result(), 0);
    }

    void confirmed_wipe_ends_with_result_2() {
        testing_support::TestHome home;
        core::vault::set_master_password(MASTER);
        SettingsDialog dialog;
        // exec() blocks, so the wipe is queued to run inside its event loop. The confirmation box
        // then opens a further loop within that one, and the lambda keeps the armed answer alive
        // until _wipe() returns.
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto answer = answer_box(QStringLiteral("Yes"));
            Access::wipe(dialog);
        });
        // The caller learns of the wipe only by this return code, which must therefore be passed
        // on when the dialog ends itself.
        QCOMPARE(dialog.exec(), SettingsDialog::WIPED);
        QVERIFY(!core::vault::has_master_password());
        // The file itself must be gone, not just the password in it.
        QVERIFY(!QFile::exists(home.data_file(QStringLiteral("config.json"))));
    }

    void activity_log_opens_over_the_settings() {
        testing_support::TestHome home;
        SettingsDialog dialog;
        // A QPointer turns null if the widget is destroyed, so the comparison after the modal has
        // closed never touches a dead parent.
        QPointer<QWidget> seen_parent;
        auto answer =
            testing_support::when_modal<ui::AuditLogDialog>([&seen_parent](ui::AuditLogDialog* modal) {
                seen_parent = modal->parentWidget();
                // Closing the log ends its modal loop, without which open_audit() below would not
                // return.
                modal->close();
            });
        Access::open_audit(dialog);
        QVERIFY(answer.wait());
        QCOMPARE(seen_parent.data(), &dialog);
    }

    void looks_of_the_frame() {
        testing_support::TestHome home;
        SettingsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
        // Equal minimum and maximum fix the width at 460.
        QCOMPARE(dialog.minimumWidth(), 460);
        QCOMPARE(dialog.maximumWidth(), 460);
        QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
        const QList<QFrame*> cards =
            dialog.findChildren<QFrame*>(QRegularExpression(QStringLiteral("^icard_")));
        QCOMPARE(cards.size(), 2);
        for (QFrame* card : cards) {
            // The names end in a five-digit number from 10000 to 99999, without a leading zero.
            QVERIFY(QRegularExpression(QStringLiteral("^icard_[1-9][0-9]{4}$"))
                        .match(card->objectName())
                        .hasMatch());
            // The style selects its card by object name. If name and selector differed, the rule
            // would match nothing and the card would lose its look.
            QVERIFY(card->styleSheet().startsWith(
                QStringLiteral("QFrame#%1{background:#0e0b1c;").arg(card->objectName())));
        }
        QVERIFY(dialog.findChild<QFrame*>(QStringLiteral("dzCard")));
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("settingsCard")));
    }

    // The header covers y from 0 to 75, which makes 76 rows: 75 is the last that drags and 76 the
    // first that does not.
    void drags_only_from_the_top_76_px_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("drags");
        QTest::newRow("header") << 75 << true;
        QTest::newRow("below the header") << 76 << false;
    }
    void drags_only_from_the_top_76_px() {
        QFETCH(int, y);
        QFETCH(bool, drags);
        testing_support::TestHome home;
        SettingsDialog dialog;
        // The press goes straight to the dialog and not to whichever child lies at that point, so
        // only the dialog's own height rule is tested.
        QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(200, y));
        QCOMPARE(Access::dragging(dialog), drags);
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(200, y));
        // Holds for both rows: a release ends a running drag, and it must not start one.
        QVERIFY(!Access::dragging(dialog));
    }
};

// Makes the QApplication that widgets need before running the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUiSettingsDialog)
#include "test_ui_settings_dialog.moc"
