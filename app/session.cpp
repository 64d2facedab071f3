#include "app/session.h"

#include "app/main_window_ahead.h"
#include "core/entries_read_ahead.h"
#include "core/error_report.h"
#include "core/export_record.h"
#include "core/folder_trust.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/dialog_run.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"

#include <QApplication>
#include <exception>
#include <memory>
#include <utility>

namespace app {

Session::Session(const QIcon& icon) : _icon(icon) {
    ui::on_stale_key([this](const QString& message) { _lock_for_stale_key(message); });
}

Session::~Session() {
    ui::on_stale_key({});
    ui::clipboard::clear_own_secret();
    delete _main.data();
    delete _login.data();
}

ui::LoginWindow* Session::login_window() const {
    return _login;
}

ui::Dashboard* Session::main_window() const {
    return _main;
}

void Session::bring_to_front() {
    QWidget* shown = _main ? static_cast<QWidget*>(_main.data()) : _login.data();
    if (!shown)
        return;
    // The top dialog, when one is open, is what the user was doing.
    QWidget* top = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : shown;
    if (shown->isMinimized())
        shown->showNormal();
    top->raise();
    top->activateWindow();
}

void Session::lock() {
    if (_main)
        _main->lock();
}

void Session::start() {
    // A crash while an export was written leaves its plaintext temporary copy; it goes first.
    try {
        core::vault::remove_leftover_export();
    } catch (const core::StoreError& error) {
        core::report_error(error.message());
    }
    _show_login();
    // A folder that others own or can write to is not used; the login says why, and every unlock
    // attempt is refused with the same words.
    if (const auto refusal = core::store::data_dir_refusal()) {
        core::report_error(*refusal);
        _login->show_error(*refusal);
        // The login's line is short; the whole reason, with how to fix it, comes over it.
        ui::tell(_login, QStringLiteral("Data folder"), *refusal);
    }
}

void Session::_show_login() {
    auto* login = new ui::LoginWindow(_icon);
    connect(login, &ui::LoginWindow::unlocked, this, &Session::_open_main);
    connect(login, &ui::LoginWindow::verifying, this, [this](bool under_way) {
        if (under_way)
            _ahead = std::make_unique<MainWindowAhead>(_icon);
        else
            _ahead.reset(); // the check failed, or the unlock took the window already
    });
    _login = login;
    login->show();
    login->activateWindow();
}

void Session::_open_main() {
    ui::LoginWindow* login = _login;
    std::unique_ptr<ui::Dashboard> main;
    try {
        const std::unique_ptr<MainWindowAhead> ahead = std::move(_ahead);
        main = ahead ? ahead->take() : std::make_unique<ui::Dashboard>(ui::Dashboard::Unopened{}, _icon);
        {
            // The entry file opens and parses on a worker while the window starts its watches;
            // the window's list then reads it from the cache.
            const core::vault::EntriesReadAhead read_ahead;
            main->open();
        }
        main->show();
    } catch (const std::exception& error) {
        // The login window stays as it was, so the user can try again.
        const QString message = QString::fromUtf8(error.what());
        core::report_error(message);
        if (login)
            login->show_error(message);
        return;
    }
    _main = main.release();
    connect(_main, &ui::Dashboard::locked, this, &Session::_lock);
    if (login) {
        login->close();       // wipes its fields
        login->deleteLater(); // it is still inside the handler that announced the unlock
    }
    if (!_notice_after_unlock.isEmpty())
        ui::tell(_main, QStringLiteral("Note Saved"), std::exchange(_notice_after_unlock, QString()));
}

void Session::_lock(const QString& notice) {
    ui::Dashboard* main = _main;
    if (!main)
        return;
    _main.clear();
    if (!notice.isEmpty())
        _notice_after_unlock = notice;
    // The lock mends the timed clear it stopped: a secret copied here does not stay behind.
    ui::clipboard::clear_own_secret();
    ui::end_open_dialogs(main);
    // Shown before the main window closes, so the program never runs out of windows.
    _show_login();
    main->close();
    main->deleteLater(); // the lock may have come from one of its own handlers
}

void Session::_lock_for_stale_key(const QString& message) {
    if (_main)
        _main->lock(); // the login window shows before this returns
    if (_login)
        ui::tell(_login, QStringLiteral("Password Changed"), message);
}

} // namespace app
