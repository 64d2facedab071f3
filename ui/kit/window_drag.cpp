/*
 * Moves a window with the pointer by keeping the distance between the two constant from press to
 * release.
 */
#include "ui/kit/window_drag.h"

#include <QMouseEvent>
#include <QWidget>

namespace ui {

void WindowDrag::press(QWidget* window, const QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < strip_height_)
        drag_pos_ = event->globalPosition().toPoint() - window->frameGeometry().topLeft();
}

void WindowDrag::move(QWidget* window, const QMouseEvent* event) {
    // A press at (510, 310) on a window at (500, 300) stored (10, 10), so a pointer at (600, 400)
    // puts the window at (590, 390).
    if (drag_pos_ && event->buttons() == Qt::LeftButton)
        window->move(event->globalPosition().toPoint() - *drag_pos_);
}

void WindowDrag::toggle_maximised(QWidget* window, const QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || event->position().y() >= strip_height_)
        return;
    drag_pos_.reset();
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

} // namespace ui
