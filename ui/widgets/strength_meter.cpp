/*
 * Paints a horizontal bar that moves to a new score over a run of timer ticks. Setting a score
 * stores the target, restarts the ripple and starts the timer. Each tick then moves the shown
 * value and fades the ripple, and painting uses that shown value, not the target. The timer stops
 * once both have settled.
 */
#include "ui/widgets/strength_meter.h"

#include "ui/kit/frame_clock.h"
#include "ui/look/colours.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int frame_ms = 14;

// The tip colour by the value shown: these are the meter's own bands.
QColor tip_colour(double shown) {
    if (shown < 35)
        return look::danger();
    if (shown < 70)
        return look::warning();
    return look::accent();
}

} // namespace

StrengthMeter::StrengthMeter(int height, QWidget* parent) : QWidget(parent) {
    setFixedHeight(height);
    _timer = new Animation(this, frame_ms, Pace::fast, [this] { _tick(); });
}

void StrengthMeter::set_value(int score) {
    const int target = std::clamp(score, 0, 100);
    if (target == _val)
        return;
    _wobble = 1.0;
    _wobble_decay = 1.0;
    _val = target;
    _timer->start();
}

void StrengthMeter::_tick() {
    // Each tick covers 18% of the remaining gap, up or down: from 0 toward 50 the bar goes to 9,
    // then 16.38.
    const double diff = _val - _display;
    _display += diff * 0.18;
    _wobble_decay = std::max(0.0, _wobble_decay - 0.04);
    _wobble = _wobble_decay;
    // Easing only approaches the target, so the last gap under 0.2 is snapped shut, but not before
    // the ripple has faded, after about 25 ticks.
    if (std::abs(diff) < 0.2 && _wobble_decay <= 0) {
        _display = _val;
        _timer->stop();
    }
}

void StrengthMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int w_all = width();
    const int h = height();
    const int radius = h / 2;

    p.setBrush(look::track());
    p.drawRoundedRect(QRect(0, 0, w_all, h), radius, radius);
    if (_display <= 0)
        return;

    const int w = static_cast<int>(w_all * _display / 100);
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, look::accent_deep());
    fill.setColorAt(1, tip_colour(_display));
    p.setBrush(fill);

    if (_wobble_decay > 0.01 && w > 4) {
        // Only the part below a wavy mid-line is filled while the ripple lasts.
        const double mid = h / 2.0;
        QPainterPath wave;
        wave.moveTo(0, mid);
        // Two sine periods span the filled width; the fading value both shrinks the swing, at most
        // 2 pixels, and shifts the phase.
        for (int x = 0; x <= w; ++x)
            wave.lineTo(x,
                        mid + _wobble_decay * 2.0 *
                                  std::sin(double(x) / std::max(w, 1) * std::numbers::pi * 4 + _wobble * 8));
        wave.lineTo(w, h);
        wave.lineTo(0, h);
        wave.closeSubpath();
        p.drawPath(wave);
    } else {
        p.drawRoundedRect(QRect(0, 0, w, h), radius, radius);
    }
}

} // namespace ui
