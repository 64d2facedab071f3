#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <utility>

namespace ui {

// Runs `action` once, `ms` milliseconds from now, unless `owner` is gone by then. Unlike
// QTimer::singleShot the timer is a named child of `owner`: it ends with its owner, and a test
// can find the pending calls of one kind (active timers with that object name) and fire them
// in order instead of waiting.
template <typename Action> QTimer* one_shot(QObject* owner, int ms, const QString& name, Action&& action) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, owner,
                     [timer, action = std::forward<Action>(action)]() mutable {
                         timer->stop();
                         timer->deleteLater();
                         action();
                     });
    timer->start(ms);
    return timer;
}

} // namespace ui
