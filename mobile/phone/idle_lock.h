#pragma once

#include <QObject>
#include <QTimer>

namespace phone {

// Locks after the settings' auto_lock_minutes without a touch or a key press, as the desktop
// window does; 0 minutes (the default) never locks.
class IdleLock : public QObject {
    Q_OBJECT

public:
    explicit IdleLock(QObject* parent = nullptr);

    // Reads the minutes afresh and starts counting from now; stop() ends the count.
    void start();
    void stop();
    bool running() const { return _timer.isActive(); }
    int interval_ms() const { return _timer.interval(); }
    // What the timer does when it runs out (a test calls it rather than wait).
    void expire();

signals:
    void timed_out();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer _timer;
};

} // namespace phone
