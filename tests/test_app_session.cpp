#include "app/session.h"
#include "app/single_instance.h"
#include "app/update_check.h"
#include "core/folder_trust.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "core/vault_settings.h"
#include "support/dashboard_test_access.h"
#include "support/e2e_steps.h"
#include "support/login_test_access.h"
#include "support/modal_answer.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/dialogs/audit_log_dialog.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/note_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/keyboard_focus.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"
#include "ui/widgets/gear_button.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>
#include <optional>
#include <unistd.h>

using Access = ui::DashboardTestAccess;
using testing_support::type_and_unlock;
using testing_support::when_modal;

namespace {

const QString MASTER = QStringLiteral("session master");

// A session over a store with a master password, unlocked through its login window.
struct Unlocked {
    testing_support::TestHome home;
    app::Session session;
    QPointer<ui::Dashboard> main;

    Unlocked() {
        core::vault::set_master_password(MASTER);
        core::vault::forget_storage_key();
        session.start();
        type_and_unlock(*session.login_window(), MASTER);
        main = session.main_window();
    }
};

// The main windows there are, shown or not.
QList<ui::Dashboard*> main_windows() {
    QList<ui::Dashboard*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<ui::Dashboard*>(window))
            found.append(main);
    return found;
}

// Remembers whether a login window was already showing when the main window closed.
class CloseWatch : public QObject {
public:
    CloseWatch(app::Session& session, ui::Dashboard* main) : _session(session), _main(main) {
        main->installEventFilter(this);
    }
    std::optional<bool> login_shown_at_close;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _main && event->type() == QEvent::Close)
            login_shown_at_close = _session.login_window() && _session.login_window()->isVisible();
        return false;
    }

private:
    app::Session& _session;
    QObject* _main;
};

} // namespace

class TestAppSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::update::set_feed_url(QUrl()); }

    void unlock_opens_the_main_window_and_discards_the_login() {
        testing_support::TestHome home;
        app::Session session;
        session.start();
        QPointer<ui::LoginWindow> login = session.login_window();
        QVERIFY(login && login->isVisible());
        QVERIFY(!session.main_window());
        QTest::keyClicks(login->pwd, MASTER);
        QTest::keyClicks(login->confirm, MASTER);
        QTest::keyClick(login->confirm, Qt::Key_Return);
        QVERIFY(session.main_window() && session.main_window()->isVisible());
        QVERIFY(login->pwd->text().isEmpty() && login->confirm->text().isEmpty());
        QVERIFY(!login->isVisible());
        QTRY_VERIFY(login.isNull()); // no hidden login window is kept
        QVERIFY(!session.login_window());
    }

    // While the master password is checked, the main window is built, hidden and reading nothing
    // of the store (there is no key yet); the unlock opens and shows that very window, and a
    // refused password leaves none behind.
    void the_main_window_is_built_while_the_password_is_checked_data() {
        QTest::addColumn<bool>("right");
        QTest::newRow("right password") << true;
        QTest::newRow("wrong password") << false;
    }

    void the_main_window_is_built_while_the_password_is_checked() {
        QFETCH(bool, right);
        testing_support::TestHome home;
        core::vault::set_master_password(MASTER);
        core::vault::Vault().save_entry(QStringLiteral("kept.com"), QStringLiteral("u"), QStringLiteral("p"));
        core::vault::forget_storage_key();
        app::Session session;
        session.start();
        ui::LoginWindow* login = session.login_window();
        QSemaphore gate;
        ui::LoginTestAccess::set_verifier(*login, [&gate](const QString& password) {
            gate.acquire();
            return core::vault::verify_master_password(password);
        });
        login->pwd->setText(right ? MASTER : QStringLiteral("not the master password"));
        QTest::keyClick(login->pwd, Qt::Key_Return);
        QTRY_COMPARE(main_windows().size(), 1);
        const QPointer<ui::Dashboard> ahead = main_windows().first();
        QVERIFY(ui::LoginTestAccess::checking(*login));
        QVERIFY(!ahead->isVisible());
        QVERIFY(!Access::auto_lock_timer(*ahead)->isActive()); // no idle lock before the unlock
        gate.release();
        QVERIFY(ui::LoginTestAccess::check_done(*login));
        if (right) {
            QCOMPARE(session.main_window(), ahead.data());
            QVERIFY(ahead->isVisible());
            QVERIFY(Access::auto_lock_timer(*ahead)->isActive());
            QCOMPARE(Access::count(*ahead), QStringLiteral("1 entry"));
        } else {
            QVERIFY(ahead.isNull());
            QVERIFY(!session.main_window());
            QVERIFY(login->isVisible());
        }
        QCOMPARE(main_windows().size(), right ? 1 : 0);
    }

    // A keyboard unlock leaves no control focused, so a second Enter in haste presses nothing
    // (it used to open the notes) and no focus ring stands anywhere.
    void a_second_enter_after_unlocking_presses_nothing() {
        ui::keyboard_focus::install(*qApp);
        Unlocked unlocked;
        QVERIFY(unlocked.main);
        QVERIFY(QTest::qWaitForWindowActive(unlocked.main));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(!qobject_cast<QAbstractButton*>(focused));
        QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClick(focused, Qt::Key_Enter);
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(unlocked.main->output->text().isEmpty());
        for (QWidget* widget : unlocked.main->findChildren<QWidget*>())
            QVERIFY(!ui::keyboard_focus::mark_of(widget));
        // Tab still starts the walk at the first control.
        QTest::keyClick(focused, Qt::Key_Tab);
        QVERIFY(ui::keyboard_focus::mark_of(QApplication::focusWidget()));
    }

    // The master password was changed in another window: the first sealed write here finds its
    // key stale, writes nothing, locks, and the login says why.
    void a_key_gone_stale_locks_and_says_so_data() {
        QTest::addColumn<bool>("by_scan");
        QTest::newRow("sealed write") << false;
        QTest::newRow("scan") << true; // not "Tamper detected!": the files are sound
    }
    void a_key_gone_stale_locks_and_says_so() {
        QFETCH(bool, by_scan);
        Unlocked window;
        window.main->generate(); // a history file sealed under the key held now
        const QByteArray history = testing_support::raw_file(QStringLiteral("history.json"));
        core::Json settings = core::vault::_load_config();
        settings["salt"] = std::string(64, 'b'); // what a change elsewhere writes
        core::vault::_save_config(settings);

        auto told = when_modal<ui::MessageDialog>(
            [](ui::MessageDialog* message) {
                QVERIFY(message->text().contains(QLatin1String("changed in another window")));
                QVERIFY(qobject_cast<ui::LoginWindow*>(message->parentWidget()));
                testing_support::button_with_text(message, QStringLiteral("OK"))->click();
            },
            QStringLiteral("Password Changed"));
        testing_support::StderrCapture errors;
        if (by_scan)
            Access::toggle_power(*window.main); // the scan's first check runs at once
        else
            window.main->generate();
        QVERIFY(told.wait());
        QCOMPARE(testing_support::raw_file(QStringLiteral("history.json")), history);
        QVERIFY(!window.session.main_window());
        QTRY_VERIFY(window.main.isNull());
        QVERIFY(window.session.login_window() && window.session.login_window()->isVisible());
        QVERIFY(!core::store::has_storage_key());
    }

    // A second start asks for the window: a minimised one comes back, locked or not.
    void bring_to_front_restores_the_window_showing() {
        Unlocked window;
        window.main->showMinimized();
        QTRY_VERIFY(window.main->isMinimized());
        window.session.bring_to_front();
        QTRY_VERIFY(!window.main->isMinimized());
        QVERIFY(window.main->isVisible());
        Access::logout(*window.main);
        ui::LoginWindow* login = window.session.login_window();
        login->showMinimized();
        QTRY_VERIFY(login->isMinimized());
        window.session.bring_to_front();
        QTRY_VERIFY(!login->isMinimized());
    }

    // `QuillVane --lock` from outside, over the channel of the running program, locks the main
    // window as Ctrl+L does; asked again while locked, the login window stays as it is.
    void a_lock_asked_over_the_channel_locks_the_main_window() {
        Unlocked window;
        QTemporaryDir runtime;
        app::SingleInstance instance(core::store::data_dir(), runtime.path());
        connect(&instance, &app::SingleInstance::lock_requested, &window.session, &app::Session::lock);
        QVERIFY(app::SingleInstance::ask(core::store::data_dir(), app::SingleInstance::Request::Lock,
                                         runtime.path()));
        QTRY_VERIFY(!window.session.main_window());
        QTRY_VERIFY(window.main.isNull());
        QPointer<ui::LoginWindow> login = window.session.login_window();
        QVERIFY(login && login->isVisible());
        QVERIFY(!core::store::has_storage_key());

        QSignalSpy asked(&instance, &app::SingleInstance::lock_requested);
        QVERIFY(app::SingleInstance::ask(core::store::data_dir(), app::SingleInstance::Request::Lock,
                                         runtime.path()));
        QVERIFY(asked.wait(2000));
        QCOMPARE(window.session.login_window(), login.data());
        QVERIFY(login->isVisible());
    }

    void a_folder_of_another_user_is_refused_at_start_and_a_left_export_copy_goes() {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        testing_support::TestHome home;
        core::vault::set_master_password(MASTER);
        core::vault::forget_storage_key();
        const QString copy = QDir(home.path()).filePath(QStringLiteral("backup.json.tmp-Ab12Cd"));
        testing_support::write_raw(copy, "every password in clear");
        testing_support::put_raw_file("export-in-progress.json",
                                      "{\"temporary\": \"" + copy.toUtf8() + "\"}");
        QCOMPARE(::chown(QFile::encodeName(home.data_dir()).constData(), 4242, 4242), 0);
        const QString reason = *core::store::data_dir_refusal();
        testing_support::StderrCapture errors;
        app::Session session;
        auto told = testing_support::expect_message(QStringLiteral("Data folder"), reason);
        session.start();
        QVERIFY(told.wait());
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(reason.contains(QStringLiteral("belongs to another user")));
        QCOMPARE(ui::LoginTestAccess::status(*session.login_window()), "Error: " + reason.left(60));
        type_and_unlock(*session.login_window(), MASTER);
        QVERIFY(!session.main_window());
    }

    // The list of vaults, or the entries themselves (read ahead on a worker while the window builds).
    void failure_opening_the_main_window_stays_on_the_login_data() {
        QTest::addColumn<QString>("damaged");
        QTest::newRow("vaults") << QStringLiteral("vaultgroups.json");
        QTest::newRow("entries") << QStringLiteral("vault.json");
    }

    void failure_opening_the_main_window_stays_on_the_login() {
        QFETCH(QString, damaged);
        testing_support::TestHome home;
        core::vault::set_master_password(MASTER);
        core::vault::forget_storage_key();
        testing_support::put_raw_file(
            damaged, QByteArray("{ this is not JSON at all, and the main window cannot open it ") +
                         QByteArray(80, 'x'));
        app::Session session;
        session.start();
        ui::LoginWindow* login = session.login_window();
        testing_support::StderrCapture errors;
        type_and_unlock(*login, MASTER);
        const QString status = ui::LoginTestAccess::status(*login);
        QVERIFY2(status.startsWith(QStringLiteral("Error: ")), qPrintable(status));
        QVERIFY(status.size() <= 7 + 60);
        QCOMPARE(errors.text().count("QuillVane: "), 1); // one report, from the one reporter
        QVERIFY(login->isVisible());
        QCOMPARE(session.login_window(), login);
        QVERIFY(!session.main_window());
        QCOMPARE(login->pwd->text(), MASTER); // the fields stay, to try again
    }

    void lock_closes_an_open_dialog_and_shows_the_login_first() {
        Unlocked window;
        CloseWatch watch(window.session, window.main);
        QPointer<QWidget> dialog;
        auto answer = when_modal<ui::SettingsDialog>([&](ui::SettingsDialog* modal) {
            dialog = modal;
            Access::logout(*window.main); // as the idle tick does, inside the dialog
        });
        Access::open_settings(*window.main);
        QVERIFY(answer.wait());

        QVERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(watch.login_shown_at_close, std::optional<bool>(true));
        QVERIFY(!window.main || !window.main->isVisible());
        QVERIFY(!window.session.main_window());
        QPointer<ui::LoginWindow> login = window.session.login_window();
        QVERIFY(login && login->isVisible());
        QVERIFY(!core::store::has_storage_key());
        // The closed window goes at the event loop's next turn; the login window stays.
        QTRY_VERIFY(window.main.isNull());
        QVERIFY(login && login->isVisible());
        QCOMPARE(login->focusWidget(), login->pwd);
    }

    // The idle lock strikes while a note is being written: the text is saved as that note, the
    // notes window goes without a question, and the next unlock says what was kept.
    void a_lock_keeps_the_note_being_written_and_says_so() {
        Unlocked window;
        auto typing = when_modal<ui::NoteDialog>([&](ui::NoteDialog* notes) {
            QVERIFY(QTest::qWaitForWindowActive(notes));
            testing_support::type_text(notes->focusWidget(), QStringLiteral("Router 📶"));
            QTest::keyClick(notes->focusWidget(), Qt::Key_Return);
            QTest::keyClicks(notes->focusWidget(), QStringLiteral("admin / s3cret"));
            QVERIFY(notes->isVisible());
            Access::logout(*window.main);
        });
        QTest::mouseClick(Access::notes_button(*window.main), Qt::LeftButton);
        QVERIFY(typing.wait());
        QVERIFY(!QApplication::activeModalWidget()); // no discard question held up the lock
        QTRY_VERIFY(window.main.isNull());

        auto told = when_modal<ui::MessageDialog>(
            [](ui::MessageDialog* message) {
                QVERIFY(message->text().contains(QStringLiteral("\u201cRouter 📶\u201d")));
                testing_support::button_with_text(message, QStringLiteral("OK"))->click();
            },
            QStringLiteral("Note Saved"));
        type_and_unlock(*window.session.login_window(), MASTER);
        QVERIFY(told.wait());
        const core::Json notes = core::notes::get_notes();
        QCOMPARE(notes.size(), std::size_t(1));
        QCOMPARE(core::json::text(notes[0], "title"), QStringLiteral("Router 📶"));
        QCOMPARE(core::json::text(notes[0], "body"), QStringLiteral("admin / s3cret"));

        // Said once: the unlock after the next lock has nothing to tell.
        Access::logout(*window.session.main_window());
        QTRY_VERIFY(window.session.login_window());
        type_and_unlock(*window.session.login_window(), MASTER);
        QTest::qWait(50);
        QVERIFY(!window.session.main_window()->findChild<ui::MessageDialog*>());
    }

    void lock_inside_nested_dialogs_closes_them_all() {
        Unlocked window;
        QStringList opened; // the dialogs' classes, outer first
        auto answer = when_modal<ui::SettingsDialog>([&](ui::SettingsDialog* modal) {
            opened << QString::fromLatin1(modal->metaObject()->className());
            auto inner_answer = when_modal<ui::AuditLogDialog>([&](ui::AuditLogDialog* inner) {
                opened << QString::fromLatin1(inner->metaObject()->className());
                Access::logout(*window.main);
            });
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text() == QLatin1String("View"))
                    button->click(); // the activity log, over the settings
        });
        Access::open_settings(*window.main);
        QVERIFY(answer.wait());
        QVERIFY(!QApplication::activeModalWidget()); // both dialogs were closed
        QCOMPARE(opened, (QStringList{"ui::SettingsDialog", "ui::AuditLogDialog"}));
        QVERIFY(window.session.login_window() && window.session.login_window()->isVisible());
        QTRY_VERIFY(window.main.isNull());
    }

    // The wipe question still open when the idle lock strikes: nobody answered it, so nothing is
    // wiped, and the window goes with its dialogs.
    void a_question_left_open_at_a_lock_runs_no_action() {
        Unlocked window;
        const QByteArray config = testing_support::raw_file(QStringLiteral("config.json"));
        auto question = when_modal<ui::MessageDialog>(
            [&](ui::MessageDialog*) { Access::logout(*window.main); }, QStringLiteral("Wipe Vault"));
        auto settings = when_modal<ui::SettingsDialog>([](ui::SettingsDialog* dialog) {
            testing_support::button_with_text(dialog, QStringLiteral("Wipe Vault and Reset Everything"))
                ->click();
        });
        Access::open_settings(*window.main);
        QVERIFY(settings.wait());
        QVERIFY(question.wait());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(core::vault::has_master_password());
        QCOMPARE(testing_support::raw_file(QStringLiteral("config.json")), config);
        ui::LoginWindow* login = window.session.login_window();
        QVERIFY(login && login->isVisible());
        QVERIFY(!ui::LoginTestAccess::first_run(*login));
        QTRY_VERIFY(window.main.isNull());
    }

    void a_wipe_in_the_settings_locks_into_first_run() {
        Unlocked window;
        auto answer = when_modal<ui::SettingsDialog>(
            [](ui::SettingsDialog* dialog) { dialog->done(ui::SettingsDialog::WIPED); });
        QTest::mouseClick(Access::settings_button(*window.main), Qt::LeftButton);
        QVERIFY(answer.wait());
        ui::LoginWindow* login = window.session.login_window();
        QVERIFY(login && login->isVisible());
        QTRY_VERIFY(window.main.isNull());
    }

    void lock_empties_the_clipboard_only_of_our_secret_data() {
        QTest::addColumn<bool>("copied_elsewhere");
        QTest::newRow("still our secret") << false;
        QTest::newRow("something else copied since") << true;
    }
    void lock_empties_the_clipboard_only_of_our_secret() {
        QFETCH(bool, copied_elsewhere);
        Unlocked window;
        window.main->generate();
        const QString secret = window.main->output->text();
        ui::clipboard::copy_secret(secret);
        if (copied_elsewhere)
            QGuiApplication::clipboard()->setText(QStringLiteral("a shopping list"));
        Access::logout(*window.main);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 copied_elsewhere ? QStringLiteral("a shopping list") : QString());
    }

    void end_of_the_session_empties_our_clipboard() {
        {
            Unlocked window;
            window.main->generate();
            ui::clipboard::copy_secret(QStringLiteral("entry password 1"));
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("entry password 1"));
        }
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    // The main window's "X" ends the event loop, and nothing is left running that the program's
    // end would wait for: no thread, and no timer of a window.
    void closing_the_main_window_leaves_nothing_to_wait_for() {
        Unlocked window;
        QTimer::singleShot(0, window.main, [&] {
            for (QPushButton* button : window.main->findChildren<QPushButton*>())
                if (button->text() == QLatin1String("X"))
                    return button->click();
            QFAIL("no close button");
        });
        QTimer stop; // a failing close must not hang the test
        QObject::connect(&stop, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        stop.start(20000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!window.main || !window.main->isVisible());
        // Qt's painting hands large fills to the global pool and waits for them; such a task may
        // still be returning now. What the program's end waits for (as here) must end at once.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(2000));
        for (QWidget* widget : QApplication::topLevelWidgets())
            for (QTimer* timer : widget->findChildren<QTimer*>())
                QVERIFY2(!timer->isActive() || !widget->isVisible(), qPrintable(timer->objectName()));
    }
};

QTEST_MAIN(TestAppSession)
#include "test_app_session.moc"
