#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>

namespace testing_support {

// The active timers named `name` among `owner`'s descendants, oldest first (the one-off calls
// that ui::one_shot schedules are such timers).
inline QList<QTimer*> pending_timers(const QObject* owner, const QString& name) {
    QList<QTimer*> pending;
    for (QTimer* timer : owner->findChildren<QTimer*>(name))
        if (timer->isActive())
            pending.append(timer);
    return pending;
}

// Fires a timer now, as if its interval had passed.
inline void fire(QTimer* timer) {
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// Fires the oldest pending timer named `name`; false when there is none.
inline bool fire_next(const QObject* owner, const QString& name) {
    const QList<QTimer*> pending = pending_timers(owner, name);
    if (pending.isEmpty())
        return false;
    fire(pending.first());
    return true;
}

} // namespace testing_support
