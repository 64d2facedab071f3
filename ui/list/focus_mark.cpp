#include "ui/list/focus_mark.h"

#include "ui/look/colours.h"

#include <QPainter>
#include <QWidget>

namespace ui::list {

void paint_focus_mark(QPainter& painter, const QWidget& widget, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look::accent(), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace ui::list
