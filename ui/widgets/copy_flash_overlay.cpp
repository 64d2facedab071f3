/*
 * Animates a burst of short-lived dots on a click-through overlay. trigger() rolls random dots and
 * hands them to launch(), which stores them, shows the widget and starts the timer. From then on
 * _tick() moves and fades the dots, and paintEvent() draws those still visible. Once no dot has
 * opacity left, _tick() stops the timer and hides the widget until the next launch.
 */
#include "ui/widgets/copy_flash_overlay.h"

#include "ui/kit/frame_clock.h"

#include "ui/look/colour.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int frame_ms = 14;
constexpr int burst_size = 28;
constexpr int burst_hues[] = {270, 280, 290, 260, 300};

} // namespace

CopyFlashOverlay::CopyFlashOverlay(QWidget* parent) : QWidget(parent), _rng(std::random_device{}()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    _timer = new Animation(this, frame_ms, Pace::fast, [this] { _tick(); });
    // Qt shows a child together with its parent unless it was hidden explicitly, so this keeps the
    // overlay out of sight until launch().
    hide();
}

double CopyFlashOverlay::_uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(_rng);
}

void CopyFlashOverlay::trigger() {
    QList<FlashParticle> burst;
    burst.reserve(burst_size);
    std::uniform_int_distribution<int> pick_hue(0, static_cast<int>(std::size(burst_hues)) - 1);
    for (int i = 0; i < burst_size; ++i) {
        const double angle = _uniform(0, 2 * std::numbers::pi);
        const double speed = _uniform(1.2, 4.5);
        FlashParticle particle;
        particle.x = width() / 2.0 + _uniform(-60, 60);
        particle.y = height() / 2.0 + _uniform(-8, 8);
        particle.vx = std::cos(angle) * speed;
        particle.vy = std::sin(angle) * speed - _uniform(0.5, 2.0);
        particle.r = _uniform(2.5, 5.5);
        particle.a = 1.0;
        particle.hue = burst_hues[pick_hue(_rng)];
        burst.append(particle);
    }
    launch(burst);
}

void CopyFlashOverlay::launch(const QList<FlashParticle>& particles) {
    _particles = particles;
    show();
    raise();
    _timer->start();
}

// A dot that starts at opacity 1 is at 0.02 after 28 ticks and below 0 after the 29th, which ends
// a burst from trigger(). An empty list ends at the first tick.
void CopyFlashOverlay::_tick() {
    for (FlashParticle& particle : _particles) {
        particle.x += particle.vx;
        particle.y += particle.vy;
        particle.vy += 0.12;
        particle.a -= 0.035;
    }
    const bool alive = std::any_of(_particles.cbegin(), _particles.cend(),
                                   [](const FlashParticle& particle) { return particle.a > 0; });
    if (!alive) {
        _timer->stop();
        hide();
    }
}

void CopyFlashOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const FlashParticle& particle : _particles) {
        // Dots passed to launch() may start at different opacities, so some can be spent while
        // others still fly.
        if (particle.a <= 0)
            continue;
        p.setBrush(hls_to_rgb(particle.hue / 360.0, 0.65, 1.0, static_cast<int>(particle.a * 220)));
        p.drawEllipse(QRect(static_cast<int>(particle.x - particle.r),
                            static_cast<int>(particle.y - particle.r), static_cast<int>(particle.r * 2),
                            static_cast<int>(particle.r * 2)));
    }
}

} // namespace ui
