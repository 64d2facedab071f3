#pragma once

class QPainter;
class QWidget;

namespace ui::list {

// The keyboard focus mark of the vault list: a violet ring just inside the widget's edge.
void paint_focus_mark(QPainter& painter, const QWidget& widget, double radius);

} // namespace ui::list
