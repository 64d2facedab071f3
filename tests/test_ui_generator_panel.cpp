/*
 * Drives the generator panel of a real Dashboard and checks what a user sees, along with what
 * lands in the history, the audit log, the vault and the clipboard. Cases build a Fixture, act
 * through buttons, keys or DashboardTestAccess, then read the widgets and stores back. Delayed
 * effects are timers looked up by name on the window, and the cases fire them by hand instead of
 * waiting for them. A generated password therefore moves through reveal_step calls to a final
 * reveal_idle, and a copy ends with copy_return. The clipboard is shared by the whole process, so
 * cases that check it put their own text there first.
 */
#include "core/audit.h"
#include "core/vault_history.h"
#include "core/vault_settings.h"
#include "support/dashboard_test_access.h"
#include "support/pending_timers.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "support/vault_test_access.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/dialogs/save_to_vault_dialog.h"
#include "ui/kit/settings.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/copy_flash_overlay.h"
#include "ui/widgets/gen_charge_btn.h"
#include "ui/widgets/length_stepper.h"
#include "ui/widgets/power_btn.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using testing_support::fire_next;
using testing_support::pending_timers;
using ui::Dashboard;
using ui::DashboardTestAccess;

namespace {

// The sheet the field ends with after a reveal or after the copied look is over. These sheets are
// compared as whole strings, so a change to spacing or order in the panel's sheet has to be
// repeated here.
const QString IDLE = QStringLiteral(
    "QLineEdit#outputField{background:#080614;border:1.5px solid #7c3aed;border-radius:10px;padding:0 14px;"
    "color:#c084fc;font-family:'JetBrains Mono','Consolas',monospace;font-size:15px;letter-spacing:2px;}");
// Worn from the last reveal step until reveal_idle fires.
const QString FLASH = QStringLiteral(
    "QLineEdit#outputField{background:#0f0a1e;border:1.5px solid #a855f7;border-radius:10px;padding:0 14px;"
    "color:#c084fc;font-family:'JetBrains Mono','Consolas',monospace;font-size:15px;letter-spacing:2px;}");
// Worn from a copy until copy_return fires, which puts IDLE back.
const QString COPIED = QStringLiteral(
    "QLineEdit#outputField{background:#080614;border:1.5px solid #22c55e;border-radius:10px;padding:0 14px;"
    "color:#4ade80;font-family:'JetBrains Mono','Consolas',monospace;font-size:15px;letter-spacing:2px;}");
// Look of the copy button while it reports success. On its return the button's own sheet becomes
// empty, so there is no matching idle constant.
const QString CONFIRM =
    QStringLiteral("QPushButton#btnSecondary{background:#0d1f14;color:#22c55e;"
                   "border:1px solid #166534;border-radius:9px;font-size:13px;font-weight:700;}");

// A fresh installation with the storage key held, and the main window on it.
struct Fixture {
    // Declared before the window, so it is built first and destroyed last: the window exists only
    // while the test home does.
    testing_support::TestHome home;
    std::unique_ptr<Dashboard> window;
    Fixture() {
        // The key has to be held before the Dashboard is built, which is why the window is a
        // pointer filled in here and not a plain member.
        testing_support::hold_test_key();
        window = std::make_unique<Dashboard>();
    }
    // The clear timer belongs to the program, not the window: no case inherits another's.
    ~Fixture() { ui::clipboard::clear_own_secret(); }
};

// Runs the whole chain of one kind of pending call until none is left.
int drain(const QObject* owner, const QString& name) {
    // A fired step may schedule its successor, so the search starts again after each call instead
    // of walking a list taken once. The count lets a case check the chain's length; a chain that
    // kept rescheduling itself would never let this loop end.
    int fired = 0;
    while (fire_next(owner, name))
        ++fired;
    return fired;
}

// Length of the unbroken run of c at the start: "((x(" gives 2, and an empty text gives 0. Later
// occurrences are ignored, so scramble behind the revealed prefix does not count.
int leading(const QString& text, QChar c) {
    int n = 0;
    while (n < text.size() && text.at(n) == c)
        ++n;
    return n;
}

} // namespace

// QtTest runs the private slots as cases and takes the rows for a case from the slot of the same
// name ending in _data. Cases share no members; whatever they need is built in a local Fixture.
class GeneratorPanelTest : public QObject {
    Q_OBJECT
private slots:
    void panel_members_start_as_listed();
    void strength_follows_the_settings_data();
    void strength_follows_the_settings();
    void generate_records_and_shows_in_clear();
    void reveal_grows_the_prefix();
    void newer_reveal_ends_last();
    void float_particles_data();
    void float_particles();
    void copy_arms_the_clear_data();
    void copy_arms_the_clear();
    void second_copy_restarts_the_clear();
    void copy_button_returns_after_each_copy();
    void empty_field_copies_and_saves_nothing();
    void ctrl_g_from_the_search_field();
    void ctrl_c_in_a_focused_field_stays_there();
    void toggle_show_masks_and_unmasks();
    void history_pick_fills_the_field_only();
    void unreadable_history_opens_nothing();
    void save_opens_the_save_dialog();
    void copy_and_save_during_the_reveal_take_the_settling_password();
    void history_pick_during_the_reveal_is_what_the_field_settles_on();
};

void GeneratorPanelTest::panel_members_start_as_listed() {
    Fixture f;
    Dashboard& w = *f.window;
    QCOMPARE(w.output->objectName(), QStringLiteral("outputField"));
    QVERIFY(w.output->isReadOnly());
    QCOMPARE(w.output->height(), 40);
    QCOMPARE(w.output->echoMode(), QLineEdit::Normal);
    for (QCheckBox* box : {w.upper, w.numbers, w.symbols})
        QVERIFY(box->isChecked());
    QCOMPARE(w.upper->text(), QStringLiteral("Uppercase  A-Z"));
    QCOMPARE(w.gen_btn->text(), QStringLiteral("  Generate"));
    // The two lists are matched by index, so a button added to one needs its text at the same
    // place in the other.
    const QList<QPushButton*> secondary{w.copy_btn, w.save_btn, w.show_btn};
    const QStringList texts{QStringLiteral("  Copy"), QStringLiteral("  Save to Vault"),
                            QStringLiteral("  Show / Hide")};
    for (int i = 0; i < secondary.size(); ++i) {
        QCOMPARE(secondary[i]->text(), texts[i]);
        QCOMPARE(secondary[i]->objectName(), QStringLiteral("btnSecondary"));
        QCOMPARE(secondary[i]->maximumHeight(), 34);
    }
    QCOMPARE(DashboardTestAccess::history_button(w)->text(), QStringLiteral("History"));
    QCOMPARE(DashboardTestAccess::history_button(w)->maximumHeight(), 28);
    QCOMPARE(w.power->size(), QSize(64, 64));
    QCOMPARE(DashboardTestAccess::copy_flash(w)->parentWidget(), w.output);
    // The overlay for the floating characters does not exist until the first spawn, unlike the
    // copy flash, which is there from the start.
    QVERIFY(!DashboardTestAccess::float_overlay(w));
    // Exactly one frame of each name: a missing frame and a doubled one both fail.
    for (const char* name : {"ctrlCard", "cs1", "cs2", "outputFrame"})
        QCOMPARE(w.findChildren<QFrame*>(QLatin1String(name)).size(), 1);
    QVERIFY(DashboardTestAccess::clipboard_timer(w)->isSingleShot());
    QVERIFY(!DashboardTestAccess::clipboard_timer(w)->isActive());
}

// The single checked column drives all three boxes together. The start row repeats the length and
// ticks the window opens with, so it pins the labels shown before anything is changed.
void GeneratorPanelTest::strength_follows_the_settings_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("hint");
    QTest::newRow("start") << 16 << true << "Fair"
                           << "#f59e0b"
                           << "";
    // With every box off and a short length the hint lists all four improvements; the other two
    // rows expect no hint at all.
    QTest::newRow("8, none") << 8 << false << "Weak"
                             << "#ef4444"
                             << "Tip: increase length, add uppercase, add numbers, add symbols";
    QTest::newRow("46, all") << 46 << true << "Strong"
                             << "#22c55e"
                             << "";
}

void GeneratorPanelTest::strength_follows_the_settings() {
    QFETCH(int, length);
    QFETCH(bool, checked);
    QFETCH(QString, band);
    QFETCH(QString, colour);
    QFETCH(QString, hint);
    Fixture f;
    Dashboard& w = *f.window;
    QCOMPARE(w.len_sl->value(), 16);
    QVERIFY(w.output->text().isEmpty());
    QCOMPARE(w.output->placeholderText(), QStringLiteral("Click  Generate..."));
    // The field has no sheet of its own until a reveal or a copy gives it one, so IDLE is not the
    // look at opening.
    QVERIFY(w.output->styleSheet().isEmpty());
    w.len_sl->setValue(length);
    for (QCheckBox* box : {w.upper, w.numbers, w.symbols})
        box->setChecked(checked);
    QCOMPARE(w.str_val_lbl->text(), band);
    // The label's colour is the only part of its sheet that varies with the band, so it is filled
    // in from the row.
    QCOMPARE(w.str_val_lbl->styleSheet(),
             QStringLiteral("color:%1;font-size:10px;font-weight:700;").arg(colour));
    QCOMPARE(DashboardTestAccess::hint(w)->text(), hint);
}

void GeneratorPanelTest::generate_records_and_shows_in_clear() {
    Fixture f;
    Dashboard& w = *f.window;
    w.len_sl->setValue(20);
    // Masked beforehand so that the check after the click proves generating switches the field
    // back to clear text.
    w.output->setEchoMode(QLineEdit::Password);
    w.gen_btn->click();

    QCOMPARE(w.output->echoMode(), QLineEdit::Normal);
    // The chain must be run out before the text is read, because until the last step the field
    // still holds scrambled characters. Twenty characters take ten steps, as do the sixteen in
    // reveal_grows_the_prefix.
    QCOMPARE(drain(&w, QStringLiteral("reveal_step")), 10);
    const QString password = w.output->text();
    QCOMPARE(password.size(), 20);
    const core::Json history = core::vault::load_history();
    QCOMPARE(history.size(), std::size_t(1));
    // The record holds the final password and not a scrambled stage of it.
    QCOMPARE(core::json::text(history.at(0), "password"), password);
    const core::Json log = core::audit::load();
    QCOMPARE(log.size(), std::size_t(1));
    QCOMPARE(core::json::text(log.at(0), "action"), QStringLiteral("generate"));
    // The log entry carries the length alone; the password itself stays out of it.
    QCOMPARE(core::json::text(log.at(0), "detail"), QStringLiteral("length=20"));
    // The particles are only scheduled by the click. One call is pending, and it is left unfired
    // here because float_particles tests the spawning directly.
    const auto particles = pending_timers(&w, QStringLiteral("float_chars"));
    QCOMPARE(particles.size(), 1);
    QCOMPARE(particles.first()->interval(), 50);
}

void GeneratorPanelTest::reveal_grows_the_prefix() {
    Fixture f;
    Dashboard& w = *f.window;
    // "(" is not in the scramble alphabet, so the revealed prefix is exactly the leading run.
    const QString password(16, QChar(u'('));
    // Started directly and not through the button, because the case needs a password it knows.
    DashboardTestAccess::scramble(w, password);
    // Step k of ten shows k * 16 / 10 characters, rounded down: step 1 gives 1.6 and so 1, step 3
    // gives 4.8 and so 4, step 9 gives 14.4 and so 14. Firing the call after step 9 shows all 16.
    const QList<int> prefixes{0, 1, 3, 4, 6, 8, 9, 11, 12, 14};
    for (int step = 0; step < prefixes.size(); ++step) {
        // The unrevealed rest is filled with scramble, so the text has its full length from the
        // first moment.
        QCOMPARE(w.output->text().size(), 16);
        QCOMPARE(leading(w.output->text(), u'('), prefixes.at(step));
        const auto next = pending_timers(&w, QStringLiteral("reveal_step"));
        // One pending call at a time: a step schedules the next one only when it runs.
        QCOMPARE(next.size(), 1);
        QCOMPARE(next.first()->interval(), 40);
        testing_support::fire(next.first());
    }
    QCOMPARE(w.output->text(), password);
    QCOMPARE(w.output->styleSheet(), FLASH);
    // The chain ends with the full password and hands over to a single reveal_idle call, which
    // only changes the look.
    QVERIFY(pending_timers(&w, QStringLiteral("reveal_step")).isEmpty());
    const auto idle = pending_timers(&w, QStringLiteral("reveal_idle"));
    QCOMPARE(idle.size(), 1);
    QCOMPARE(idle.first()->interval(), 300);
    testing_support::fire(idle.first());
    QCOMPARE(w.output->styleSheet(), IDLE);
}

void GeneratorPanelTest::newer_reveal_ends_last() {
    Fixture f;
    Dashboard& w = *f.window;
    // Two different characters, so the final text tells which of the two reveals wrote it.
    DashboardTestAccess::scramble(w, QString(12, QChar(u'(')));
    QVERIFY(fire_next(&w, QStringLiteral("reveal_step")));
    QVERIFY(fire_next(&w, QStringLiteral("reveal_step")));
    // The second reveal starts while the first is two steps in and has a call pending. Draining
    // then runs whatever is left of either chain, and nothing from the older one may end up in the
    // field.
    DashboardTestAccess::scramble(w, QString(12, QChar(u')')));
    drain(&w, QStringLiteral("reveal_step"));
    QCOMPARE(w.output->text(), QString(12, QChar(u')')));
    drain(&w, QStringLiteral("reveal_idle"));
    QCOMPARE(w.output->styleSheet(), IDLE);
}

void GeneratorPanelTest::float_particles_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count");
    // One particle per character up to ten: 8 characters give 8, and 20 are capped at 10.
    QTest::newRow("8 characters") << 8 << 8;
    QTest::newRow("20 characters") << 20 << 10;
}

void GeneratorPanelTest::float_particles() {
    QFETCH(int, length);
    QFETCH(int, count);
    Fixture f;
    Dashboard& w = *f.window;
    // The overlay's isVisible() is true only if its parents are shown too, so the window has to be
    // on screen.
    w.show();
    QVERIFY(!DashboardTestAccess::float_overlay(w));
    DashboardTestAccess::spawn(w, QString(length, QChar(u'x')));
    ui::CopyFlashOverlay* overlay = DashboardTestAccess::float_overlay(w);
    QVERIFY(overlay);
    QCOMPARE(overlay->parentWidget(), w.output);
    QVERIFY(overlay != DashboardTestAccess::copy_flash(w));
    const int fw = w.output->width();
    const int fh = w.output->height();
    // Three field heights tall and starting one height above the field. With a height of 40 that
    // is y from -40 to 80 in the field's coordinates.
    QCOMPARE(overlay->geometry(), QRect(0, -fh, fw, 3 * fh));
    QVERIFY(overlay->isVisible());
    const auto particles = overlay->particles();
    QCOMPARE(particles.size(), count);
    for (const ui::FlashParticle& p : particles) {
        // Starting points keep 20 pixels away from both side edges.
        QVERIFY(p.x >= 20 && p.x <= fw - 20);
        // Measured inside the overlay: 2 * 40 = 80 from its top, which lies 40 above the field, so
        // particles start on the field's lower edge.
        QCOMPARE(p.y, 2.0 * fh);
        QVERIFY(p.vx >= -0.4 && p.vx <= 0.4);
        // Negative in every case, and y grows downwards in Qt, so the characters rise.
        QVERIFY(p.vy >= -3.2 && p.vy <= -1.8);
        QCOMPARE(p.r, 4.0);
        QVERIFY(p.a >= 0.7 && p.a <= 1.0);
        QCOMPARE(p.hue, 270);
    }
    DashboardTestAccess::spawn(w, QStringLiteral("abc")); // a later generation reuses the overlay
    QCOMPARE(DashboardTestAccess::float_overlay(w), overlay);
    // The new particles replace the old ones: 3, and not the earlier count plus 3.
    QCOMPARE(overlay->particles().size(), 3);
}

void GeneratorPanelTest::copy_arms_the_clear_data() {
    QTest::addColumn<bool>("auto_clear");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void GeneratorPanelTest::copy_arms_the_clear() {
    QFETCH(bool, auto_clear);
    Fixture f;
    Dashboard& w = *f.window;
    core::vault::_save_config(core::Json{{"auto_clear_clipboard", auto_clear}});
    // The saved value reaches ui::settings() with a delay, so this polls for up to 2 seconds.
    // Copying before it arrives would still follow the old setting.
    QTRY_COMPARE_WITH_TIMEOUT(ui::settings().on(core::vault::Switch::auto_clear_clipboard), auto_clear, 2000);
    w.output->setText(QStringLiteral("s3cret-Pass"));
    w.copy_pwd();

    QClipboard* clipboard = QGuiApplication::clipboard();
    QCOMPARE(clipboard->text(), QStringLiteral("s3cret-Pass"));
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // On these platforms the copy carries an extra MIME entry that asks clipboard managers which
    // honour it not to keep the text in their history.
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
             QByteArrayLiteral("secret"));
#endif
    QCOMPARE(w.copy_btn->text(), QStringLiteral("  ✓ Copied!"));
    QCOMPARE(w.copy_btn->styleSheet(), CONFIRM);
    QCOMPARE(w.output->styleSheet(), COPIED);
    // Unlike the overlay for floating characters, the flash covers exactly the field.
    QCOMPARE(DashboardTestAccess::copy_flash(w)->geometry(),
             QRect(0, 0, w.output->width(), w.output->height()));
    QCOMPARE(DashboardTestAccess::copy_flash(w)->particles().size(), 28);
    // The window is not shown in this case, so isVisible() would be false. isVisibleTo() asks
    // whether the flash would appear once its parent does.
    QVERIFY(DashboardTestAccess::copy_flash(w)->isVisibleTo(w.output));
    const core::Json log = core::audit::load();
    QCOMPARE(log.size(), std::size_t(1));
    QCOMPARE(core::json::text(log.at(0), "action"), QStringLiteral("copy"));
    // The log notes that a copy took place, with an empty detail and so without the password.
    QCOMPARE(core::json::text(log.at(0), "detail"), QString());

    QTimer* timer = DashboardTestAccess::clipboard_timer(w);
    // The setting decides only about the countdown; everything checked above holds in both rows.
    QCOMPARE(timer->isActive(), auto_clear);
    if (!auto_clear)
        return;
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 30000);
    clipboard->setText(QStringLiteral("something else")); // cleared whatever it holds by then
    testing_support::fire(timer);
    QVERIFY(clipboard->text().isEmpty());
}

void GeneratorPanelTest::second_copy_restarts_the_clear() {
    Fixture f;
    Dashboard& w = *f.window;
    // Fetched once and used for all three copies, which therefore have to work on this same timer
    // object.
    QTimer* timer = DashboardTestAccess::clipboard_timer(w);
    w.output->setText(QStringLiteral("first"));
    w.copy_pwd();
    // Stand in for the time gone by: the running countdown is somewhere else than 30 s now.
    timer->start(10000);
    w.copy_pwd();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 30000); // counted afresh from the second copy
    // The setting is looked at at each copy: switched off (in the file), a copy arms nothing new.
    timer->stop();
    core::vault::_save_config(core::Json{{"auto_clear_clipboard", false}});
    QTRY_VERIFY_WITH_TIMEOUT(!ui::settings().on(core::vault::Switch::auto_clear_clipboard), 2000);
    w.copy_pwd();
    // The timer was stopped by hand before this copy, so only a new start could have made it
    // active.
    QVERIFY(!timer->isActive());
}

void GeneratorPanelTest::copy_button_returns_after_each_copy() {
    Fixture f;
    Dashboard& w = *f.window;
    w.output->setText(QStringLiteral("pw"));
    w.copy_pwd();
    w.copy_pwd();
    const auto returns = pending_timers(&w, QStringLiteral("copy_return"));
    // Copies do not share one return: both stay pending, and both will run.
    QCOMPARE(returns.size(), 2);
    QCOMPARE(returns.first()->interval(), 1500);
    // The first return already restores the button and the field, although the second copy's
    // return is still due. That later one has to leave the same state behind.
    QVERIFY(fire_next(&w, QStringLiteral("copy_return")));
    QCOMPARE(w.copy_btn->text(), QStringLiteral("  Copy"));
    QVERIFY(w.copy_btn->styleSheet().isEmpty());
    QCOMPARE(w.output->styleSheet(), IDLE);
    QVERIFY(fire_next(&w, QStringLiteral("copy_return")));
    QCOMPARE(w.copy_btn->text(), QStringLiteral("  Copy"));
}

void GeneratorPanelTest::empty_field_copies_and_saves_nothing() {
    Fixture f;
    Dashboard& w = *f.window;
    // A known text is put there first, so that overwriting it, even with an empty one, would show.
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    w.copy_pwd();
    // No answer to a dialog is prepared, since with an empty field none may open.
    w.save_pwd();
    // The shortcut is a third way in and has to stop at the empty field as the direct call does.
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
    QVERIFY(!DashboardTestAccess::clipboard_timer(w)->isActive());
    QVERIFY(core::audit::load().empty());
    QCOMPARE(w.copy_btn->text(), QStringLiteral("  Copy"));
}

void GeneratorPanelTest::ctrl_g_from_the_search_field() {
    Fixture f;
    Dashboard& w = *f.window;
    QLineEdit* search = DashboardTestAccess::search(w);
    // With Shift added it is another shortcut and must generate nothing; both the field and the
    // history are checked.
    QTest::keyClick(search, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(w.output->text().isEmpty());
    QVERIFY(core::vault::load_history().empty());
    QTest::keyClick(search, Qt::Key_G, Qt::ControlModifier);
    // Not empty straight after the key, because the reveal begins with a full-length scramble. No
    // timer has to be fired for this.
    QVERIFY(!w.output->text().isEmpty());
    QCOMPARE(core::vault::load_history().size(), std::size_t(1));
}

void GeneratorPanelTest::ctrl_c_in_a_focused_field_stays_there() {
    Fixture f;
    Dashboard& w = *f.window;
    w.output->setText(QStringLiteral("abcdef"));
    // Only part of the text is selected, so the clipboard shows who handled the key: "abc" means
    // the field itself, "abcdef" the window's own copy.
    w.output->setSelection(0, 3);
    QTest::keyClick(w.output, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    // The field's own copy bypasses copy_pwd, so neither the countdown nor the log is touched.
    QVERIFY(!DashboardTestAccess::clipboard_timer(w)->isActive());
    QVERIFY(core::audit::load().empty());
    QTest::keyClick(w.copy_btn, Qt::Key_C, Qt::ControlModifier); // a button lets it through
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abcdef"));
}

void GeneratorPanelTest::toggle_show_masks_and_unmasks() {
    Fixture f;
    Dashboard& w = *f.window;
    // The same button works both ways: the first click masks the text and the second shows it
    // again.
    w.show_btn->click();
    QCOMPARE(w.output->echoMode(), QLineEdit::Password);
    w.show_btn->click();
    QCOMPARE(w.output->echoMode(), QLineEdit::Normal);
}

void GeneratorPanelTest::history_pick_fills_the_field_only() {
    Fixture f;
    Dashboard& w = *f.window;
    core::vault::add_to_history(QStringLiteral("from-history"));
    // Masked first, so the later check proves that a pick also makes the field readable.
    w.output->setEchoMode(QLineEdit::Password);
    // Prepared before the click, because the dialog has to be answered while it is open.
    auto answer = testing_support::when_modal<ui::HistoryDialog>([](ui::HistoryDialog* dialog) {
        testing_support::button_with_text(dialog, QStringLiteral("Use This Password"))->click();
    });
    DashboardTestAccess::history_button(w)->click();
    QVERIFY(answer.wait());
    QCOMPARE(w.output->text(), QStringLiteral("from-history"));
    QCOMPARE(w.output->echoMode(), QLineEdit::Normal);
    // From here on the checks rule out the side effects of generating: no reveal, no particles, no
    // log entry and no second history record.
    QVERIFY(w.output->styleSheet().isEmpty());
    QVERIFY(pending_timers(&w, QStringLiteral("reveal_step")).isEmpty());
    QVERIFY(pending_timers(&w, QStringLiteral("float_chars")).isEmpty());
    QVERIFY(core::audit::load().empty());
    QCOMPARE(core::vault::load_history().size(), std::size_t(1));
}

void GeneratorPanelTest::unreadable_history_opens_nothing() {
    Fixture f;
    Dashboard& w = *f.window;
    w.output->setText(QStringLiteral("kept"));
    // The literal is split because a hex escape takes every hex digit after it: written in one
    // piece, the "da" of "damaged" would be read as part of \x01.
    testing_support::put_raw_file(QStringLiteral("history.json"), QByteArrayLiteral("QVS\x01"
                                                                                    "damaged"));
    DashboardTestAccess::history_button(w)->click();
    QVERIFY(w.findChildren<ui::HistoryDialog*>().isEmpty()); // the error's message box only
    QCOMPARE(w.output->text(), QStringLiteral("kept"));
}

void GeneratorPanelTest::save_opens_the_save_dialog() {
    Fixture f;
    Dashboard& w = *f.window;
    // Some text is needed, as an empty field would open no dialog.
    w.output->setText(QStringLiteral("to-file"));
    auto answer = testing_support::when_modal<ui::SaveToVaultDialog>(
        [](ui::SaveToVaultDialog* dialog) { dialog->reject(); });
    // Sent to a button and not to the window, so it also shows that the button passes the shortcut
    // on. The dialog is simply rejected, since only its opening matters here.
    QTest::keyClick(w.copy_btn, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(answer.wait());
}

void GeneratorPanelTest::copy_and_save_during_the_reveal_take_the_settling_password() {
    Fixture f;
    Dashboard& w = *f.window;
    w.show();
    w.gen_btn->click();
    QVERIFY(fire_next(&w, QStringLiteral("reveal_step"))); // a few characters scrambled still
    // The history has the final password as soon as generating starts, so it can tell what the
    // field will settle on.
    const QString settling = core::json::text(core::vault::load_history().at(0), "password");
    // Makes sure the field still differs from the final password; if they were equal, the checks
    // below would prove nothing.
    QVERIFY(w.output->text() != settling);

    w.copy_btn->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), settling);

    auto answer = testing_support::when_modal<ui::SaveToVaultDialog>([](ui::SaveToVaultDialog* dialog) {
        ui::VaultTestAccess::site(*dialog)->setText(QStringLiteral("example.org"));
        testing_support::button_with_text(dialog, QStringLiteral("Save Password"))->click();
    });
    w.save_btn->click();
    QVERIFY(answer.wait());
    // Read back from the vault, not from the dialog, so the check covers what was really stored.
    const core::Json entries = w.vault.load();
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE(core::json::text(entries.at(0), "password"), settling);
}

void GeneratorPanelTest::history_pick_during_the_reveal_is_what_the_field_settles_on() {
    Fixture f;
    Dashboard& w = *f.window;
    core::vault::add_to_history(QStringLiteral("from-history"));
    // A reveal of some other text is under way when the pick is made.
    DashboardTestAccess::scramble(w, QStringLiteral("being-revealed"));
    auto answer = testing_support::when_modal<ui::HistoryDialog>([](ui::HistoryDialog* dialog) {
        testing_support::button_with_text(dialog, QStringLiteral("Use This Password"))->click();
    });
    DashboardTestAccess::history_button(w)->click();
    QVERIFY(answer.wait());
    // Runs any steps the interrupted reveal left behind. If one of them still wrote to the field,
    // the picked password would be lost.
    drain(&w, QStringLiteral("reveal_step"));
    QCOMPARE(w.output->text(), QStringLiteral("from-history"));
    // Copying takes the picked password too, not the one whose reveal was interrupted.
    w.copy_btn->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("from-history"));
}

// Supplies main() with an application object and runs the cases. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(GeneratorPanelTest)
#include "test_ui_generator_panel.moc"
