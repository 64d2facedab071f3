/*
 * Draws a turning arc while scanning and a still dot otherwise, coloured by a status string. The
 * two are set separately: set_scanning picks the shape and runs the timer, set_status changes only
 * the colour.
 */
#include "ui/widgets/scan_indicator.h"

#include "ui/kit/frame_clock.h"
#include "ui/look/colours.h"

#include <QPainter>

namespace ui {

namespace {

constexpr int frame_ms = 30;

QColor status_colour(const QString& status) {
    if (status == QLatin1String("scanning"))
        return look::accent();
    if (status == QLatin1String("ok"))
        return look::success();
    if (status == QLatin1String("warn"))
        return look::danger();
    // Any string not matched above ends up here, so a misspelt status shows as muted rather than
    // failing.
    return look::muted();
}

} // namespace

ScanIndicator::ScanIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(18, 18);
    _timer = new Animation(this, frame_ms, Pace::fast, [this] { _tick(); });
}

void ScanIndicator::set_scanning(bool on) {
    _active = on;
    if (on)
        _timer->start();
    else
        _timer->stop();
    update();
}

void ScanIndicator::set_status(const QString& status) {
    _status = status;
    update();
}

void ScanIndicator::_tick() {
    // A full turn takes 45 ticks (360 / 8); after 352 the angle wraps to 0.
    _angle = (_angle + 8) % 360;
}

void ScanIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect().adjusted(2, 2, -2, -2);
    const QColor colour = status_colour(_status);
    if (_active) {
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, hence the factor. The arc spans 270 degrees,
        // and its open quarter makes the turning visible.
        p.drawArc(r, _angle * 16, 270 * 16);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
    }
}

} // namespace ui
