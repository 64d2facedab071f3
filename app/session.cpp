#include "app/session.h"

#include "ui/action_guard.h"
#include "ui/clipboard.h"
#include "ui/dashboard.h"
#include "ui/dialog_run.h"
#include "ui/login.h"

#include <exception>
#include <memory>

namespace app {

Session::Session(const QIcon& icon) : _icon(icon) {}

Session::~Session() {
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

void Session::start() {
    _show_login();
}

void Session::_show_login() {
    auto* login = new ui::LoginWindow(_icon);
    connect(login, &ui::LoginWindow::unlocked, this, &Session::_open_main);
    _login = login;
    login->show();
    login->activateWindow();
}

void Session::_open_main() {
    ui::LoginWindow* login = _login;
    std::unique_ptr<ui::Dashboard> main;
    try {
        main = std::make_unique<ui::Dashboard>(_icon);
        main->show();
    } catch (const std::exception& error) {
        // The login window stays as it was, so the user can try again.
        const QString message = QString::fromUtf8(error.what());
        ui::report_error(message);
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
}

void Session::_lock() {
    ui::Dashboard* main = _main;
    if (!main)
        return;
    _main.clear();
    // The lock mends the timed clear it stopped: a secret copied here does not stay behind.
    ui::clipboard::clear_own_secret();
    ui::end_open_dialogs(main);
    // Shown before the main window closes, so the program never runs out of windows.
    _show_login();
    main->close();
    main->deleteLater(); // the lock may have come from one of its own handlers
}

} // namespace app
