/*
 * Emits timed_out after the set minutes without input, using a single-shot timer that an
 * application-wide event filter restarts on each press, touch, key or wheel event.
 */
#include "phone/idle_lock.h"

#include "core/vault_settings.h"
#include "phone/store_action.h"

#include <QCoreApplication>
#include <QEvent>

namespace phone {

IdleLock::IdleLock(QObject* parent) : QObject(parent) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &IdleLock::expire);
}

void IdleLock::start() {
    stop();
    int minutes = 0;
    run_store_action([&] { minutes = core::vault::get_auto_lock_minutes(); }, nullptr);
    if (minutes <= 0)
        return;
    // 5 minutes give 300000 ms. The timer keeps this interval, so eventFilter can restart it
    // without reading the setting again.
    _timer.start(minutes * 60 * 1000);
    QCoreApplication::instance()->installEventFilter(this);
}

void IdleLock::stop() {
    _timer.stop();
    // If the filter stayed, the next touch would start the timer again after a stop.
    QCoreApplication::instance()->removeEventFilter(this);
}

void IdleLock::expire() {
    stop();
    emit timed_out();
}

bool IdleLock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        _timer.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace phone
