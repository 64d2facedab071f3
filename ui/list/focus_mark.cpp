#include "ui/list/focus_mark.h"

#include "ui/look/colours.h"

#include <QPainter>
#include <QWidget>

namespace ui::list {

void paint_focus_mark(QPainter& painter, const QWidget& widget, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The same light ring as every other control's keyboard focus.
    painter.setPen(QPen(look::focus_ring(), 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace ui::list
