/*
 * Paints a padlock by hand in a fixed square button, in a colour chosen by a hover flag. The enter
 * and leave handlers set the flag, ask for a repaint and pass the event on to QPushButton.
 */
#include "ui/widgets/lock_button.h"

#include "ui/look/colours.h"
#include "ui/look/styles/widgets.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

LockButton::LockButton(QWidget* parent) : QPushButton(parent) {
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Lock (Ctrl+L)"));
    setAccessibleName(QStringLiteral("Lock"));
    setStyleSheet(look::widgets::PAINTED_BUTTON);
}

void LockButton::enterEvent(QEnterEvent* event) {
    _hover = true;
    update();
    QPushButton::enterEvent(event);
}

void LockButton::leaveEvent(QEvent* event) {
    _hover = false;
    update();
    QPushButton::leaveEvent(event);
}

void LockButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = _hover ? look::accent() : look::dim();
    p.translate(width() / 2.0, height() / 2.0);

    // The shackle: an arch over the body, drawn as a thick line so it stays sharp at any scale.
    QPainterPath shackle;
    shackle.moveTo(-5.0, -1.0);
    shackle.lineTo(-5.0, -5.0);
    // From 180 degrees, the left end (-5, -5), a sweep of -180 runs clockwise over the top to (5,
    // -5), so the arch meets both legs without a gap.
    shackle.arcTo(QRectF(-5.0, -10.0, 10.0, 10.0), 180.0, -180.0);
    shackle.lineTo(5.0, -1.0);
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shackle);

    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The body starts at y = -2, above the legs' ends at -1, and so covers their flat caps.
    p.drawRoundedRect(QRectF(-8.0, -2.0, 16.0, 12.0), 2.5, 2.5);

    // The keyhole, in the title bar's own dark.
    p.setBrush(QColor(_hover ? "#120d1e" : "#09070f"));
    p.drawEllipse(QPointF(0.0, 2.8), 1.8, 1.8);
    p.drawRect(QRectF(-0.8, 3.5, 1.6, 3.5));
}

} // namespace ui
