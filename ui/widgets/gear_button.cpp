/*
 * Paints a toothed disc with a hole and turns it under the pointer: entering starts the timer,
 * whose steps advance _angle, and paintEvent() draws the gear rotated by it.
 */
#include "ui/widgets/gear_button.h"

#include "ui/kit/frame_clock.h"
#include "ui/look/colours.h"
#include "ui/look/styles/widgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace ui {

namespace {

constexpr int frame_ms = 16;
constexpr int vertices = 16;
constexpr double outer_r = 9.0;
constexpr double tooth_h = 3.0;

} // namespace

GearButton::GearButton(QWidget* parent) : QPushButton(parent) {
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Settings"));
    setStyleSheet(look::widgets::PAINTED_BUTTON);
    _timer = new Animation(this, frame_ms, Pace::fast, [this] { _tick(); });
}

void GearButton::enterEvent(QEnterEvent* event) {
    _hover = true;
    _timer->start();
    QPushButton::enterEvent(event);
}

void GearButton::leaveEvent(QEvent* event) {
    _hover = false;
    _timer->stop();
    // No more steps follow the stop, so the return to the dim colour asks for its own repaint.
    update();
    QPushButton::leaveEvent(event);
}

void GearButton::_tick() {
    // 3 degrees every 16 ms make a full turn in 120 steps, about 1.9 s. Leaving keeps the angle,
    // so the next hover goes on from there.
    _angle = std::fmod(_angle + 3, 360.0);
}

void GearButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = _hover ? look::accent() : look::dim();
    // The origin moves to the centre first, so the rotation turns the gear in place.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(_angle);

    QPainterPath teeth;
    for (int k = 0; k < vertices; ++k) {
        const double angle = qDegreesToRadians(k * 22.5);
        // Even vertices lie at 12 and odd ones at 9, which gives eight pointed teeth.
        const double radius = k % 2 == 0 ? outer_r + tooth_h : outer_r;
        const QPointF vertex(radius * std::cos(angle), radius * std::sin(angle));
        if (k == 0)
            teeth.moveTo(vertex);
        else
            teeth.lineTo(vertex);
    }
    teeth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(teeth);
    p.drawEllipse(QRect(-9, -9, 18, 18));

    // The inner radius 5.5 and its double, each truncated: the hole sits half a pixel off centre.
    p.setBrush(QColor(_hover ? "#120d1e" : "#09070f"));
    p.drawEllipse(QRect(-5, -5, 11, 11));
}

} // namespace ui
