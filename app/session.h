#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <memory>

namespace ui {
class Dashboard;
class LoginWindow;
} // namespace ui

namespace app {

// Owns the lock and unlock cycle of the desktop program. It shows a login window; an unlock opens
// the main window and discards the login window; a lock ends the main window's dialogs, shows a
// new login window and then closes and discards the main window. The windows never make each
// other. The clipboard is emptied at a lock and at the end when it still holds a secret copied
// here.
class MainWindowAhead;

class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(const QIcon& icon = QIcon());
    ~Session() override;

    // Shows the first login window.
    void start();

    ui::LoginWindow* login_window() const;
    ui::Dashboard* main_window() const;

    // Brings the window showing now (the login or the main window) to the front, restored
    // when it was minimised: a second start of the program asks for it.
    void bring_to_front();
    // Locks the main window, when one is open, as Ctrl+L does: `QuillVane --lock` asks for it.
    void lock();

private:
    QIcon _icon;
    QPointer<ui::LoginWindow> _login;
    QPointer<ui::Dashboard> _main;
    // The main window being built while the master password is checked.
    std::unique_ptr<MainWindowAhead> _ahead;
    // What the last lock kept of the user's unsaved work, told after the next unlock.
    QString _notice_after_unlock;

    void _show_login();
    void _open_main();
    void _lock(const QString& notice);
    // The master password was changed elsewhere: lock, and say why over the login window.
    void _lock_for_stale_key(const QString& message);
};

} // namespace app
