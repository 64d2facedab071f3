// Windows: the session's own notices, behind the same watch as the D-Bus one elsewhere.
#include "app/lock_events/lock_watch.h"

#ifdef Q_OS_WIN

#include "app/lock_events/switches.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWindow>
#include <windows.h>
#include <wtsapi32.h>

namespace app::lock_events {

namespace {

// A hidden window of our own receives the session-change and power notices; the native filter
// takes those sent to it.
class WindowsLockWatch : public LockWatch, public QAbstractNativeEventFilter {
public:
    explicit WindowsLockWatch(QObject* parent) : LockWatch(parent) {
        _window.create();
        _hwnd = reinterpret_cast<HWND>(_window.winId());
        _registered = WTSRegisterSessionNotification(_hwnd, NOTIFY_FOR_THIS_SESSION);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~WindowsLockWatch() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        if (_registered)
            WTSUnRegisterSessionNotification(_hwnd);
    }

    QStringList screen_lock_sources() const override {
        return _registered ? QStringList{QStringLiteral("Windows session")} : QStringList{};
    }
    // Windows gives no hold on sleep to take: suspend is announced, and the lock runs then.
    void refresh() override {}
    void stop() override { _stopped = true; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const MSG* msg = static_cast<const MSG*>(message);
        if (_stopped || type != "windows_generic_MSG" || msg->hwnd != _hwnd)
            return false;
        const bool screen = msg->message == WM_WTSSESSION_CHANGE &&
                            (msg->wParam == WTS_SESSION_LOCK || msg->wParam == WTS_CONSOLE_DISCONNECT ||
                             msg->wParam == WTS_REMOTE_DISCONNECT);
        const bool sleep = msg->message == WM_POWERBROADCAST && msg->wParam == PBT_APMSUSPEND;
        if ((screen && wanted(core::vault::Switch::lock_on_screen_lock)) ||
            (sleep && wanted(core::vault::Switch::lock_before_sleep)))
            emit lock_requested();
        return false;
    }

private:
    QWindow _window;
    HWND _hwnd = nullptr;
    bool _registered = false;
    bool _stopped = false;
};

} // namespace

LockWatch* watch_lock_events(QObject* parent) {
    return new WindowsLockWatch(parent);
}

} // namespace app::lock_events

#endif
