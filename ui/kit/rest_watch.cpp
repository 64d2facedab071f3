#include "ui/kit/rest_watch.h"

#include "core/clock.h"

#include <QCoreApplication>
#include <QEvent>

namespace ui {

namespace {

// Unlike the idle lock's input, a pointer merely moving over a window counts here: the user is
// looking at it.
bool shows_the_user(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        return true;
    default:
        return false;
    }
}

} // namespace

RestWatch& RestWatch::instance() {
    static RestWatch* watch = new RestWatch; // lives as long as the application
    return *watch;
}

RestWatch::RestWatch() : QObject(QCoreApplication::instance()), _last_seen(core::clock::now()) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool RestWatch::rest_due() const {
    return core::clock::now() - _last_seen >= REST_AFTER_S;
}

bool RestWatch::eventFilter(QObject*, QEvent* event) {
    if (shows_the_user(event)) {
        const bool was_due = rest_due();
        _last_seen = core::clock::now();
        if (was_due)
            emit woke();
    }
    return false;
}

} // namespace ui
