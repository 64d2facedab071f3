/*
 * Makes a window resizable through eight child widgets along its edges and corners. EdgeGrips
 * creates them and lays them out again whenever the window changes size or state. An EdgeGrip
 * first offers the drag to the window system and, if that is refused, resizes the window itself
 * from the mouse moves. Such a resize comes back through the event filter, so the grips follow the
 * edges during the drag.
 */
#include "ui/kit/edge_grips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

namespace ui {
namespace {

Qt::CursorShape cursor_for(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // SizeFDiagCursor points from top left to bottom right, so it fits those two corners; the
    // other two take SizeBDiagCursor.
    if (horizontal && vertical)
        return (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
                   ? Qt::SizeFDiagCursor
                   : Qt::SizeBDiagCursor;
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

EdgeGrip::EdgeGrip(QWidget* window, Qt::Edges edges) : QWidget(window), _edges(edges) {
    setCursor(cursor_for(edges));
    setAttribute(Qt::WA_NoSystemBackground);
}

void EdgeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    QWidget* top = window();
    // With no native window, or when startSystemResize() returns false, the moves that follow are
    // handled here.
    _by_hand = !(top->windowHandle() && top->windowHandle()->startSystemResize(_edges));
    // Global coordinates, because the grip itself moves with the window during the drag.
    _press_global = event->globalPosition().toPoint();
    _press_geometry = top->geometry();
}

void EdgeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!_by_hand || !(event->buttons() & Qt::LeftButton))
        return;
    QWidget* top = window();
    const QPoint delta = event->globalPosition().toPoint() - _press_global;
    // Each move starts again from the geometry at the press, so rounding and limits do not add up
    // over a drag.
    QRect rect = _press_geometry;
    const QSize least = top->minimumSize();
    // Stops the left edge where the width reaches its minimum, so the right edge stays put.
    // QRect's right() is left + width - 1, hence the + 1: with right 499 and a minimum of 200,
    // left goes no further than 300.
    if (_edges & Qt::LeftEdge)
        rect.setLeft(std::min(rect.left() + delta.x(), rect.right() - least.width() + 1));
    if (_edges & Qt::RightEdge)
        rect.setRight(rect.right() + delta.x());
    if (_edges & Qt::TopEdge)
        rect.setTop(std::min(rect.top() + delta.y(), rect.bottom() - least.height() + 1));
    if (_edges & Qt::BottomEdge)
        rect.setBottom(rect.bottom() + delta.y());
    // Resizes from the top left corner, which is what holds a right or bottom drag to the limits.
    rect.setSize(rect.size().expandedTo(least).boundedTo(top->maximumSize()));
    top->setGeometry(rect);
}

void EdgeGrip::mouseReleaseEvent(QMouseEvent*) {
    _by_hand = false;
}

EdgeGrips::EdgeGrips(QWidget* window, int thickness)
    : QObject(window), _window(window), _thickness(thickness) {
    const Qt::Edges all[] = {Qt::LeftEdge,
                             Qt::RightEdge,
                             Qt::TopEdge,
                             Qt::BottomEdge,
                             Qt::TopEdge | Qt::LeftEdge,
                             Qt::TopEdge | Qt::RightEdge,
                             Qt::BottomEdge | Qt::LeftEdge,
                             Qt::BottomEdge | Qt::RightEdge};
    for (const Qt::Edges edges : all)
        _grips.append(new EdgeGrip(window, edges));
    // The filter reports later changes only, so the first layout is done by hand right after.
    window->installEventFilter(this);
    _place();
}

void EdgeGrips::_place() {
    const int w = _window->width();
    const int h = _window->height();
    const int t = _thickness;
    // Longer than deep: the rounded corner of a cut window leaves only its inner part to hit.
    const int corner = 2 * t + 4;
    // A maximized or full screen window has no edges to drag, so its grips are hidden.
    const bool shown = !_window->isMaximized() && !_window->isFullScreen();
    for (QWidget* grip : _grips) {
        const Qt::Edges edges = static_cast<EdgeGrip*>(grip)->edges();
        const int x = (edges & Qt::LeftEdge) ? 0 : (edges & Qt::RightEdge) ? w - t : corner;
        const int y = (edges & Qt::TopEdge) ? 0 : (edges & Qt::BottomEdge) ? h - t : corner;
        const bool along_x = !(edges & (Qt::LeftEdge | Qt::RightEdge));
        const bool along_y = !(edges & (Qt::TopEdge | Qt::BottomEdge));
        const bool is_corner = !along_x && !along_y;
        // The edge grips fill the space between the corners: with a thickness of 6 a corner is 16,
        // and the top grip of a window 400 wide starts at 16 and is 368 wide.
        QRect rect(x, y, along_x ? w - 2 * corner : t, along_y ? h - 2 * corner : t);
        if (is_corner) // a corner reaches further along both edges, so it is easy to hit
            rect = QRect((edges & Qt::LeftEdge) ? 0 : w - corner, (edges & Qt::TopEdge) ? 0 : h - corner,
                         corner, corner);
        grip->setGeometry(rect);
        grip->setVisible(shown);
        // Keeps the grips above sibling widgets, which would otherwise take the press.
        grip->raise();
    }
}

bool EdgeGrips::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        _place();
    // The event is passed on, not consumed, so the window still handles its own resize.
    return QObject::eventFilter(watched, event);
}

} // namespace ui
