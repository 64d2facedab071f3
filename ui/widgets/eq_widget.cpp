/*
 * Simulates bars on damped springs and a fading pointer trail, and asks for a repaint when the
 * resulting picture differs from the last. The timer gets two callbacks: _tick() advances heights,
 * speeds, fade and trail by one fixed step, and _show() turns that state into pieces and compares
 * them with _shown. _pace() picks the timer's speed from the same state, so whatever alters the
 * state calls it or leaves it to _show().
 */
#include "ui/widgets/eq_widget.h"

#include "ui/kit/frame_clock.h"
#include "ui/widgets/eq_paint_parts.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int step_ms = 14;
constexpr double dt = 0.014; // the fixed step, in seconds
constexpr double two_pi = 2 * std::numbers::pi;
constexpr std::size_t trail_max = 18;

} // namespace

EQWidget::EQWidget(QWidget* parent)
    : QWidget(parent), _rng(std::random_device{}()), _cache(std::make_unique<EqPaintCache>()) {
    setFixedHeight(118);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    // The background gradient covers every pixel, so the parent need not paint underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _bh.fill(0.05);
    _bv.fill(0.0);
    for (double& target : _btgt)
        target = _uniform(0.05, 0.9);
    // Random countdowns keep the bars from choosing new targets in the same step.
    for (double& countdown : _bnxt)
        countdown = _uniform(0.1, 0.8);
    _timer = new Animation(
        this, step_ms, Pace::slow, [this] { _tick(); }, [this] { _show(); });
    _timer->start();
}

EQWidget::~EQWidget() = default;

void EQWidget::set_on(bool on) {
    _on = on;
    _timer->start();
    _pace();
}

// Slow is allowed once the power is off, the fade is at 0, the trail is empty and no bar is quick.
void EQWidget::_pace() {
    const bool fast = _on || _fade > 0.0 || !_trail.empty() || _bars_move_fast();
    _timer->set_pace(fast ? Pace::fast : Pace::slow);
}

// After the power goes off the bars still fall for a while when the fade has ended; shown at the
// slow pace they would jump several pixels a frame.
bool EQWidget::_bars_move_fast() const {
    // Speeds are in bar zones per second: with a zone of 118 - 28 = 90 px, a speed of 0.5 is 45 px
    // per second.
    const double zone = std::max(0, height() - EQ_REFLECTION);
    const double slow_frame_s = FrameClock::SLOW_MS / 1000.0;
    return std::any_of(_bv.begin(), _bv.end(),
                       [&](double speed) { return std::abs(speed) * zone * slow_frame_s > 1.0; });
}

void EQWidget::_show() {
    // Comes before the early return, so the pace follows the state even when the picture stays the
    // same.
    _pace();
    std::vector<EqPiece> pieces = eq_pieces(_scene());
    if (pieces == _shown)
        return;
    _shown = std::move(pieces);
    update();
}

double EQWidget::_uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(_rng);
}

void EQWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    _trail.push_back({pos.x(), pos.y(), 1.0});
    if (_trail.size() > trail_max)
        _trail.pop_front();
    _pace();
}

void EQWidget::_tick() {
    _idle_phase = std::fmod(_idle_phase + dt * 1.1, two_pi);

    // A point starts at 1.0 and loses 0.06 a step, so it is gone after 17 steps, about 240 ms.
    for (EqTrailPoint& point : _trail)
        point.strength = std::max(0.0, point.strength - 0.06);
    std::erase_if(_trail, [](const EqTrailPoint& point) { return point.strength <= 0.0; });

    if (_on) {
        _fade = std::min(1.0, _fade + dt * 5.0);
        for (int i = 0; i < BARS; ++i) {
            _bnxt[i] -= dt;
            if (_bnxt[i] <= 0) {
                _btgt[i] = _uniform(0.05, 0.97);
                _bnxt[i] = _uniform(0.1, 0.65);
            }
            const double k = 18.0 + _uniform(-3, 3);
            // Pull towards the target less damping. The damping is slightly too weak to stop
            // overshoot, so bars swing a little past their target.
            const double f = k * (_btgt[i] - _bh[i]) - 7.5 * _bv[i];
            _bv[i] += f * dt;
            _bh[i] = std::clamp(_bh[i] + _bv[i] * dt, 0.03, 0.97);
        }
    } else {
        _fade = std::max(0.0, _fade - dt * 3.0);
        for (int i = 0; i < BARS; ++i) {
            const double rest = 0.06 + 0.04 * std::sin(_idle_phase + i * 0.4);
            const double f = 8.0 * (rest - _bh[i]) - 5.0 * _bv[i];
            _bv[i] += f * dt;
            _bh[i] = std::max(0.03, _bh[i] + _bv[i] * dt);
        }
    }
}

EqScene EQWidget::_scene() const {
    return {width(), height(), _fade, _idle_phase, _bh, _trail};
}

void EQWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    _cache->paint(painter, _scene());
}

} // namespace ui
