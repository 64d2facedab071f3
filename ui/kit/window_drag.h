#pragma once

#include <QPoint>
#include <optional>

class QMouseEvent;
class QWidget;

namespace ui {

// Dragging a frameless window by its top strip: a left press less than `strip_height` px below
// the window's top edge records the offset; moves with exactly the left button held follow it;
// any release forgets it. The window forwards its three mouse handlers here.
class WindowDrag {
public:
    explicit WindowDrag(int strip_height) : strip_height_(strip_height) {}

    void press(QWidget* window, const QMouseEvent* event);
    void move(QWidget* window, const QMouseEvent* event);
    void release() { drag_pos_.reset(); }
    // A double click on the strip maximises the window, or gives it back its size.
    void toggle_maximised(QWidget* window, const QMouseEvent* event);

    const std::optional<QPoint>& drag_pos() const { return drag_pos_; }

private:
    int strip_height_;
    std::optional<QPoint> drag_pos_;
};

} // namespace ui
