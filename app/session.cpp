#include "app/session.h"

#include "ui/action_guard.h"
#include "ui/clipboard.h"
#include "ui/dashboard.h"
#include "ui/login.h"

#include <QDialog>
#include <QList>
#include <algorithm>
#include <exception>
#include <memory>

namespace app {

namespace {

// Every dialog and message box opened from `window` that is still open ends as if cancelled,
// innermost first, so a dialog opened from another returns before its opener. Returns them.
QList<QPointer<QDialog>> close_open_dialogs(QWidget* window) {
    QList<QPointer<QDialog>> open;
    for (QDialog* dialog : window->findChildren<QDialog*>())
        if (dialog->isVisible())
            open.append(dialog);
    const auto depth = [window](const QObject* object) {
        int levels = 0;
        for (; object && object != window; object = object->parent())
            ++levels;
        return levels;
    };
    std::stable_sort(open.begin(), open.end(), [&](const QPointer<QDialog>& a, const QPointer<QDialog>& b) {
        return depth(a) > depth(b);
    });
    for (const QPointer<QDialog>& dialog : open) {
        if (!dialog)
            continue;
        // close() answers a message box with its escape button (Cancel) and rejects a dialog.
        dialog->close();
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
    return open;
}

// Deletes a closed window once the dialogs it closed are gone. A dialog is made for one use, so
// it goes when the code that ran it has returned from running it: deleting the window earlier
// would pull the window from under that code. The deletion itself waits for the event loop.
void discard_after(QWidget* window, const QList<QPointer<QDialog>>& dialogs) {
    auto pending = std::make_shared<QList<const QObject*>>();
    for (const QPointer<QDialog>& dialog : dialogs)
        if (dialog)
            pending->append(dialog.data());
    if (pending->isEmpty()) {
        window->deleteLater();
        return;
    }
    for (const QObject* dialog : std::as_const(*pending))
        QObject::connect(dialog, &QObject::destroyed, window, [window, pending](QObject* gone) {
            pending->removeAll(gone);
            if (pending->isEmpty())
                window->deleteLater();
        });
}

} // namespace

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
    const QList<QPointer<QDialog>> closed = close_open_dialogs(main);
    // Shown before the main window closes, so the program never runs out of windows.
    _show_login();
    main->close();
    discard_after(main, closed);
}

} // namespace app
