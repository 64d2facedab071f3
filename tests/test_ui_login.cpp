/*
 * Drives the login window through its two modes, creating a master password on a first run and
 * unlocking an existing vault. Tests prepare the stored settings before they build the window,
 * because it picks its mode from what it finds then. In first-run mode a click has its result at
 * once; in unlock mode the password is checked off the window's thread, so tests wait with
 * check_done before they read the status, the signal or the storage key. LoginTestAccess reaches
 * the window's private state and can swap the check for one that the test holds back.
 */
#include "core/store.h"
#include "core/vault_settings.h"
#include "support/login_test_access.h"
#include "support/modal_answer.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/login/login.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <atomic>

using ui::LoginTestAccess;
using ui::LoginWindow;

namespace {

const QString MASTER = QStringLiteral("correct horse");

// Clicks `button` of the wipe question once it is shown.
[[nodiscard]] testing_support::ModalAnswer answer_wipe_question(const QString& button) {
    // The question is recognised by its title, so a changed title must be changed here too. The
    // caller has to keep the returned object and wait on it, which is why the result may not be
    // dropped.
    return testing_support::answer_question(QStringLiteral("Wipe Vault"), button);
}

// Sends the press straight to the window, so no child widget under the point can take it first.
// Only y matters to the callers; x is a fixed point within the 390 px width. No release follows.
void press(QWidget& window, int y) {
    const QPointF pos(150, y);
    QMouseEvent event(QEvent::MouseButtonPress, pos, window.mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

// The mode's size, taller only where the fonts need more room than it gives.
QSize mode_size(const LoginWindow& login, int height) {
    // The width is fixed. For a height of 430, a layout that needs 400 gives 430 and one that
    // needs 455 gives 455, so the size tests hold whatever fonts the machine has.
    return QSize(390, qMax(height, login.layout()->totalMinimumSize().height()));
}

// The store's check, held until the test releases `gate`; `checks` counts the checks started.
std::function<core::vault::VerifyResult(const QString&)> held_check(QSemaphore& gate,
                                                                    std::atomic<int>& checks) {
    // Both are captured by reference, so they must outlive the check. It runs on a worker thread,
    // hence the atomic counter. The callers' semaphore starts empty, so acquire blocks until
    // release, and one release lets one check through.
    return [&gate, &checks](const QString& password) {
        ++checks;
        gate.acquire();
        return core::vault::verify_master_password(password);
    };
}

} // namespace

// Every test opens with its own TestHome and builds the window after it, so one test's password
// does not reach the next and the window goes before its home. The slots run in the order declared
// here, not in the order of the bodies below.
class TestLogin : public QObject {
    Q_OBJECT

private slots:
    void first_run_checks_in_order_data();
    void first_run_checks_in_order();
    void return_in_confirm_runs_the_action();
    void create_announces_the_unlock();
    void first_field_has_the_focus_when_shown_data();
    void first_field_has_the_focus_when_shown();
    void wrong_password_empties_only_pwd();
    void lockout_messages_follow_the_clock();
    void unlock_keeps_the_window_answering();
    void closing_mid_check_drops_the_result_data();
    void closing_mid_check_drops_the_result();
    void wipe_switches_to_first_run();
    void cancelled_wipe_changes_nothing();
    void unreadable_settings_open_in_unlock_mode_data();
    void unreadable_settings_open_in_unlock_mode();
    void drag_strip_is_60_px_data();
    void drag_strip_is_60_px();
    void typewriter_types_the_mode_subtitle();
};

// The checks run as empty, then mismatch, then length. Rows that break two rules at once fix that
// order: "ab" with "abc" is both different and too short, and the mismatch must be the one
// reported.
void TestLogin::first_run_checks_in_order_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("status");
    QTest::newRow("both empty") << ""
                                << ""
                                << "Password cannot be empty.";
    QTest::newRow("empty before mismatch") << ""
                                           << "abcd"
                                           << "Password cannot be empty.";
    QTest::newRow("mismatch before length") << "ab"
                                            << "abc"
                                            << "Passwords do not match.";
    // Both are eight characters long and differ only in the last, so length cannot be the cause
    // and the whole text has to be compared.
    QTest::newRow("long mismatch") << "abcdefgh"
                                   << "abcdefgi"
                                   << "Passwords do not match.";
    QTest::newRow("three characters") << "abc"
                                      << "abc"
                                      << "Minimum 4 characters.";
    // Each emoji takes two UTF-16 units, so QString::size() gives 6, which would pass a minimum of
    // 4. Counted as code points there are 3, and the password is refused.
    QTest::newRow("three code points, six UTF-16 units") << "😀😀😀"
                                                         << "😀😀😀"
                                                         << "Minimum 4 characters.";
    // Trimmed, this would be empty and give the first message; the length message shows that the
    // three spaces were counted as typed.
    QTest::newRow("spaces count, not trimmed") << "   "
                                               << "   "
                                               << "Minimum 4 characters.";
}

void TestLogin::first_run_checks_in_order() {
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, status);
    testing_support::TestHome home;
    LoginWindow login;
    QVERIFY(LoginTestAccess::first_run(login));
    QCOMPARE(login.size(), mode_size(login, 430));
    QSignalSpy unlocked(&login, &LoginWindow::unlocked);
    login.pwd->setText(password);
    login.confirm->setText(confirmation);
    login.btn->click();
    QCOMPARE(LoginTestAccess::status(login), status);
    // A refused password must leave no trace: nothing is stored and no unlock is announced, so the
    // window stays in first-run mode.
    QVERIFY(!core::vault::has_master_password());
    QCOMPARE(unlocked.count(), 0);
}

// The two texts differ on purpose: the mismatch message proves that Return ran the same action as
// the button, without creating a vault.
void TestLogin::return_in_confirm_runs_the_action() {
    testing_support::TestHome home;
    LoginWindow login;
    login.pwd->setText(QStringLiteral("abcd"));
    login.confirm->setText(QStringLiteral("abce"));
    QTest::keyClick(login.confirm, Qt::Key_Return);
    QCOMPARE(LoginTestAccess::status(login), QStringLiteral("Passwords do not match."));
}

void TestLogin::create_announces_the_unlock() {
    testing_support::TestHome home;
    LoginWindow login;
    QCOMPARE(login.btn->text(), QStringLiteral("Create Vault"));
    login.show();
    QSignalSpy unlocked(&login, &LoginWindow::unlocked);
    login.pwd->setText(MASTER);
    login.confirm->setText(MASTER);
    login.btn->click();
    QVERIFY(core::vault::has_master_password());
    // Read straight after the click, with no check_done, because creating a vault finishes within
    // the click.
    QCOMPARE(unlocked.count(), 1);
    // Closing it (as the session does once the main window is up) empties both fields.
    login.close();
    QVERIFY(login.pwd->text().isEmpty());
    QVERIFY(login.confirm->text().isEmpty());
}

void TestLogin::first_field_has_the_focus_when_shown_data() {
    QTest::addColumn<bool>("first_run");
    QTest::newRow("first run") << true;
    QTest::newRow("unlock") << false;
}

void TestLogin::first_field_has_the_focus_when_shown() {
    QFETCH(bool, first_run);
    testing_support::TestHome home;
    // With a password already stored the window opens in unlock mode; without one it is a first
    // run. This has to happen before the window is built.
    if (!first_run)
        core::vault::set_master_password(MASTER);
    LoginWindow login;
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    QCOMPARE(login.focusWidget(), login.pwd);
    // The keys go to whatever has the application's focus, not to pwd directly, so the text
    // arrives in pwd only if the user's typing would.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QCOMPARE(login.pwd->text(), QStringLiteral("typed"));
}

void TestLogin::wrong_password_empties_only_pwd() {
    testing_support::TestHome home;
    core::vault::set_master_password(MASTER);
    LoginWindow login;
    QVERIFY(!LoginTestAccess::first_run(login));
    QCOMPARE(login.size(), mode_size(login, 370));
    QCOMPARE(login.btn->text(), QStringLiteral("Unlock Vault"));
    // The window is never shown in this test, so isVisible() would be false for any field.
    // isVisibleTo asks whether the field would appear if the window did.
    QVERIFY(!login.confirm->isVisibleTo(&login));
    login.pwd->setText(QStringLiteral("wrong"));
    // Text planted in the hidden field shows afterwards that a failed try clears pwd and nothing
    // else.
    login.confirm->setText(QStringLiteral("untouched"));
    QSignalSpy unlocked(&login, &LoginWindow::unlocked);
    login.btn->click();
    QVERIFY(LoginTestAccess::check_done(login));
    QCOMPARE(unlocked.count(), 0);
    // Five failures bring the lockout, so the first one leaves 4.
    QCOMPARE(LoginTestAccess::status(login), QStringLiteral("Incorrect password. 4 attempt(s) left."));
    QVERIFY(login.pwd->text().isEmpty());
    QCOMPARE(login.confirm->text(), QStringLiteral("untouched"));
    // Typing does not clear the message.
    QTest::keyClicks(login.pwd, QStringLiteral("x"));
    QCOMPARE(LoginTestAccess::status(login), QStringLiteral("Incorrect password. 4 attempt(s) left."));
}

void TestLogin::lockout_messages_follow_the_clock() {
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    core::vault::set_master_password(MASTER);
    LoginWindow login;
    // Each round waits for its check to end, because the button is disabled while one runs and an
    // early click would not count as an attempt.
    for (int i = 0; i < 5; ++i) {
        login.pwd->setText(QStringLiteral("wrong"));
        login.btn->click();
        QVERIFY(LoginTestAccess::check_done(login));
    }
    QCOMPARE(LoginTestAccess::status(login), QStringLiteral("5 failed attempts. Locked for 30 seconds."));
    // The lock lasts 30 seconds. After 10.5 there are 19.5 left, and after 10 more 9.5, so both
    // tries fall inside it and the right password is still turned away. The two messages must
    // differ, as the time shown has to be worked out afresh on each try.
    clock.advance(10.5);
    login.pwd->setText(MASTER);
    login.btn->click();
    QVERIFY(LoginTestAccess::check_done(login));
    const QString first = LoginTestAccess::status(login);
    QVERIFY2(first.startsWith(QStringLiteral("Too many attempts. Try again in ")), qPrintable(first));
    clock.advance(10);
    login.pwd->setText(MASTER);
    login.btn->click();
    QVERIFY(LoginTestAccess::check_done(login));
    const QString second = LoginTestAccess::status(login);
    QVERIFY2(second.startsWith(QStringLiteral("Too many attempts. Try again in ")), qPrintable(second));
    QVERIFY(second != first);
    // The lockout refuses the attempt but does not disable the window or its button, so the user
    // can try again and see the time left.
    QVERIFY(login.isEnabled() && login.btn->isEnabled());
    QVERIFY(!core::store::has_storage_key());
}

void TestLogin::unlock_keeps_the_window_answering() {
    testing_support::TestHome home;
    core::vault::set_master_password(MASTER);
    // Drops the key first, so that the one found at the end can only have come from this unlock.
    core::vault::forget_storage_key();
    LoginWindow login;
    login.show();
    QSemaphore gate;
    std::atomic<int> checks = 0;
    // Put in place before the Return key starts the check; from then on the test decides when it
    // ends.
    LoginTestAccess::set_verifier(login, held_check(gate, checks));
    QSignalSpy unlocked(&login, &LoginWindow::unlocked);
    login.pwd->setText(MASTER);
    QTest::keyClick(login.pwd, Qt::Key_Return);
    QVERIFY(LoginTestAccess::checking(login));
    QCOMPARE(login.btn->text(), QStringLiteral("Unlocking..."));
    // Wiping is blocked along with typing, since a wipe during the check would pull the stored
    // password from under it.
    QVERIFY(!login.pwd->isEnabled() && !login.btn->isEnabled() &&
            !LoginTestAccess::wipe_btn(login)->isEnabled());
    // A second Enter while the check runs starts nothing.
    LoginTestAccess::action(login);
    // The window's events are handled while the check is held.
    bool answered = false;
    // A zero timer fires only when the event loop turns. If the check blocked the window's thread,
    // the flag would stay false and the wait would run out after a second.
    QTimer::singleShot(0, &login, [&answered] { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 1000);
    QVERIFY(LoginTestAccess::checking(login));
    QCOMPARE(unlocked.count(), 0);
    gate.release();
    QVERIFY(LoginTestAccess::check_done(login));
    // Counts the checks started, so the second action above is shown to have been ignored and not
    // merely put off until the first was done.
    QCOMPARE(checks.load(), 1);
    QCOMPARE(unlocked.count(), 1);
    QVERIFY(core::store::has_storage_key());
    QCOMPARE(login.btn->text(), QStringLiteral("Unlock Vault"));
    QVERIFY(login.pwd->isEnabled() && login.btn->isEnabled());
}

void TestLogin::closing_mid_check_drops_the_result_data() {
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
}

void TestLogin::closing_mid_check_drops_the_result() {
    QFETCH(bool, destroyed);
    testing_support::TestHome home;
    core::vault::set_master_password(MASTER);
    core::vault::forget_storage_key();
    // On the heap, so that the "destroyed" row can delete the window while its check is still
    // running.
    auto* login = new LoginWindow;
    QSemaphore gate;
    std::atomic<int> checks = 0;
    LoginTestAccess::set_verifier(*login, held_check(gate, checks));
    QSignalSpy unlocked(login, &LoginWindow::unlocked);
    login->pwd->setText(MASTER);
    login->btn->click();
    QVERIFY(LoginTestAccess::checking(*login));
    // It must come before the close or delete, which wait on this same thread: a release placed
    // after them would never be reached.
    gate.release(); // the close waits for the worker, which may be anywhere in its check
    if (destroyed) {
        delete login;
    } else {
        login->close();
        QVERIFY(!LoginTestAccess::checking(*login));
        QVERIFY(login->pwd->text().isEmpty());
    }
    QCoreApplication::processEvents(); // a result already queued arrives, and is dropped
    QCOMPARE(unlocked.count(), 0);
    // The password was the right one, so the check itself would pass. Even so, no signal and no
    // storage key may be left once the window has been closed.
    QVERIFY(!core::store::has_storage_key());
    if (!destroyed)
        delete login;
}

// Follows one window from unlock mode through a confirmed wipe into first-run mode, then compares
// it with a window that started there, so nothing of the old mode may remain in text, size or
// spacing.
void TestLogin::wipe_switches_to_first_run() {
    testing_support::TestHome home;
    core::vault::set_master_password(MASTER);
    LoginWindow login;
    login.show();
    // A failed try comes first so that there is an error message on show, which the wipe must
    // clear.
    login.pwd->setText(QStringLiteral("wrong"));
    login.btn->click();
    QVERIFY(LoginTestAccess::check_done(login));
    QVERIFY(LoginTestAccess::wipe_btn(login)->isVisible());
    // Armed before the wipe starts, because the question is modal and wipe waits inside it for the
    // answer.
    auto answer = answer_wipe_question(QStringLiteral("Yes"));
    LoginTestAccess::wipe(login);
    QVERIFY(answer.wait());
    QVERIFY(!core::vault::has_master_password());
    QVERIFY(LoginTestAccess::first_run(login));
    QCOMPARE(login.size(), mode_size(login, 430));
    QVERIFY(login.confirm->isVisible());
    QVERIFY(!LoginTestAccess::wipe_btn(login)->isVisible());
    QCOMPARE(login.btn->text(), QStringLiteral("Create Vault"));
    QCOMPARE(LoginTestAccess::sub(login), QStringLiteral("CREATE MASTER PASSWORD"));
    // Nothing types over it afterwards, whether the typewriter had started or not yet.
    QVERIFY(!LoginTestAccess::typing(login) && !LoginTestAccess::typing_due(login));
    QVERIFY(LoginTestAccess::status(login).isEmpty());
    QCOMPARE(login.focusWidget(), login.pwd);
    // The gap between the confirmation field and the button is a fresh first-run window's.
    LoginWindow fresh;
    // Built after the wipe, so it finds no password and opens as a first run by itself.
    fresh.show();
    QApplication::processEvents(); // the layouts settle
    // The top of the button less the bottom of the field: a field at y 200 that is 40 high with
    // the button at 250 gives 10. Space left over from a hidden widget between them would make it
    // larger.
    const auto gap = [](const LoginWindow& w) { return w.btn->y() - (w.confirm->y() + w.confirm->height()); };
    QCOMPARE(gap(login), gap(fresh));
    QCOMPARE(gap(login), 10);
    // And the window and its fields stand as in a fresh first-run window, not taller and lower.
    QCOMPARE(login.size(), fresh.size());
    // mapTo gives each widget's corner as seen from its window, so the positions can be compared
    // however deep the layouts are nested.
    QCOMPARE(login.pwd->mapTo(&login, QPoint()), fresh.pwd->mapTo(&fresh, QPoint()));
    QCOMPARE(login.btn->mapTo(&login, QPoint()), fresh.btn->mapTo(&fresh, QPoint()));

    // The same window must also work as a first run, creating a new vault without being built
    // again.
    QSignalSpy unlocked(&login, &LoginWindow::unlocked);
    login.pwd->setText(QStringLiteral("fresh start"));
    login.confirm->setText(QStringLiteral("fresh start"));
    login.btn->click();
    QCOMPARE(unlocked.count(), 1);
}

void TestLogin::cancelled_wipe_changes_nothing() {
    testing_support::TestHome home;
    core::vault::set_master_password(MASTER);
    // The raw bytes are kept, so even a rewrite of the file with the same settings in another
    // layout would be noticed.
    const QByteArray before = testing_support::raw_file(QStringLiteral("config.json"));
    LoginWindow login;
    auto answer = answer_wipe_question(QStringLiteral("Cancel"));
    LoginTestAccess::wipe(login);
    QVERIFY(answer.wait());
    QCOMPARE(testing_support::raw_file(QStringLiteral("config.json")), before);
    QVERIFY(!LoginTestAccess::first_run(login));
    QCOMPARE(login.size(), mode_size(login, 370));
}

// The first row is cut off inside a text and is not valid JSON; the second is valid but holds a
// number where the hash should be. Both must count as unreadable, not as having no password.
void TestLogin::unreadable_settings_open_in_unlock_mode_data() {
    QTest::addColumn<QByteArray>("damaged");
    QTest::newRow("truncated") << QByteArray("{\"password_hash\": \"trunc");
    // The salt and a sealed vault beside it: a new password here would lose every entry.
    QTest::newRow("hash not text") << "{\"password_hash\": 12345, \"salt\": \"" + QByteArray(64, 'a') + "\"}";
}

void TestLogin::unreadable_settings_open_in_unlock_mode() {
    QFETCH(QByteArray, damaged);
    testing_support::TestHome home;
    testing_support::put_raw_file(QStringLiteral("config.json"), damaged);
    // The hex escape ends at the s, which is no hex digit, so the bytes are QVS, the value 1 and
    // then the text.
    testing_support::put_raw_file(QStringLiteral("vault.json"), QByteArray("QVS\x01sealed entries"));
    LoginWindow login;
    QVERIFY(!LoginTestAccess::first_run(login));
    QCOMPARE(login.btn->text(), QStringLiteral("Unlock Vault"));
    QCOMPARE(LoginTestAccess::status(login), QStringLiteral("The settings file cannot be read."));
    // Asks isHidden because the window is not shown here: isVisible would be false even for a
    // button that is on offer.
    QVERIFY(!LoginTestAccess::wipe_btn(login)->isHidden());
    QSignalSpy unlocked(&login, &LoginWindow::unlocked);
    login.pwd->setText(MASTER);
    login.btn->click();
    QVERIFY(LoginTestAccess::check_done(login));
    // The try must report an error and not a wrong password, since nothing could be compared.
    QVERIFY(LoginTestAccess::status(login).startsWith(QStringLiteral("Error: ")));
    QCOMPARE(unlocked.count(), 0);
    // A failed unlock must not write the settings anew, or whatever could still be recovered from
    // the damaged file would be lost.
    QCOMPARE(testing_support::raw_file(QStringLiteral("config.json")), damaged);
}

// Rows count from 0, so y 0 to 59 make up the 60 px strip and 60 is the first row below it.
void TestLogin::drag_strip_is_60_px_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("drags");
    QTest::newRow("59 px") << 59 << true;
    QTest::newRow("60 px") << 60 << false;
}

void TestLogin::drag_strip_is_60_px() {
    QFETCH(int, y);
    QFETCH(bool, drags);
    testing_support::TestHome home;
    LoginWindow login;
    press(login, y);
    QCOMPARE(LoginTestAccess::dragging(login), drags);
}

// Calls the steps by hand, so no timer is waited for. Each step shows one more letter followed by
// an underscore as the cursor. "CYBER VAULT" has 11 characters: after step 10 it reads "CYBER
// VAUL_", and step 11 adds the last letter, drops the cursor and ends the typing.
void TestLogin::typewriter_types_the_mode_subtitle() {
    testing_support::TestHome home;
    core::vault::set_master_password(MASTER);
    LoginWindow login;
    QCOMPARE(LoginTestAccess::sub(login), QStringLiteral("CYBER VAULT"));
    LoginTestAccess::typewriter(login);
    QVERIFY(LoginTestAccess::sub(login).isEmpty());
    LoginTestAccess::type_step(login);
    QCOMPARE(LoginTestAccess::sub(login), QStringLiteral("C_"));
    for (int i = 2; i <= 10; ++i)
        LoginTestAccess::type_step(login);
    QCOMPARE(LoginTestAccess::sub(login), QStringLiteral("CYBER VAUL_"));
    LoginTestAccess::type_step(login);
    QCOMPARE(LoginTestAccess::sub(login), QStringLiteral("CYBER VAULT"));
    QVERIFY(!LoginTestAccess::typing(login));
}

QTEST_MAIN(TestLogin)
#include "test_ui_login.moc"
