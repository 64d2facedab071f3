/*
 * Filters events at the application object, so one callback hears input for all windows. One press
 * can pass through several objects on its way, so the callback may run more than once for it and
 * should be cheap to repeat.
 */
#include "ui/kit/input_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace ui {

namespace {

bool is_input(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

} // namespace

InputWatch::InputWatch(QObject* owner, std::function<void()> on_input)
    : QObject(owner), _on_input(std::move(on_input)) {
    QCoreApplication::instance()->installEventFilter(this);
}

InputWatch::~InputWatch() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputWatch::eventFilter(QObject*, QEvent* event) {
    if (is_input(event))
        _on_input();
    // Input is only observed and still reaches its target.
    return false;
}

} // namespace ui
