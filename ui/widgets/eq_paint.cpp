#include "ui/widgets/eq_paint.h"

#include "ui/widgets/eq_paint_parts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr std::array<std::array<int, 3>, 6> ramp_stops{{
    {35, 8, 80},
    {70, 18, 150},
    {100, 30, 210},
    {123, 47, 255},
    {168, 85, 247},
    {210, 160, 255},
}};

} // namespace

void eq_fill_rounded(QPainter& p, const QRectF& rect, double radius, const QBrush& brush) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, brush);
}

QColor eq_ramp(double t, int alpha) {
    t = std::clamp(t, 0.0, 1.0);
    const double s = t * 5;
    const int lo = static_cast<int>(s);
    const int hi = std::min(lo + 1, 5);
    const double fr = s - lo;
    const auto mix = [&](int c) {
        return static_cast<int>(ramp_stops[lo][c] * (1 - fr) + ramp_stops[hi][c] * fr);
    };
    return QColor(mix(0), mix(1), mix(2), alpha);
}

EqFrame::EqFrame(const EqScene& scene)
    : width(scene.width), height(scene.height), a(std::max(0.18, scene.fade)),
      zone(scene.height - EQ_REFLECTION), bar_w(scene.width / double(EQ_BARS)),
      gap(std::max(1.0, bar_w * 0.1)), pw(bar_w - gap), rad(std::min(pw / 2, 5.0)),
      bloom_r(pw * 2.2), body_stops{{0.0, eq_ramp(0.0, static_cast<int>(35 * a))},
                                    {0.15, eq_ramp(0.15, static_cast<int>(70 * a))},
                                    {0.45, eq_ramp(0.45, static_cast<int>(140 * a))},
                                    {0.75, eq_ramp(0.75, static_cast<int>(200 * a))},
                                    {1.0, eq_ramp(1.0, static_cast<int>(235 * a))}} {}

EqBar::EqBar(const EqFrame& f, int i, double height) : index(i), bh(height) {
    bx = i * f.bar_w + f.gap / 2;
    bht = f.zone * bh;
    by = f.zone - bht;
    bx_i = static_cast<int>(bx);
    by_i = static_cast<int>(by);
    pw_i = static_cast<int>(f.pw);
    bht_i = static_cast<int>(std::max(4.0, bht));
}

void eq_paint_background(QPainter& p, int w, int h) {
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0.0, QColor(7, 3, 20));
    bg.setColorAt(1.0, QColor(3, 1, 10));
    p.fillRect(QRect(0, 0, w, h), bg);
}

int eq_ambient_alpha(const EqScene& scene) {
    const double breathe = 0.45 + 0.55 * std::sin(scene.idle_phase);
    const double amount = breathe * std::max(0.3, 1.0 - scene.fade);
    return static_cast<int>(45 * amount);
}

void eq_paint_ambient(QPainter& p, int w, int h, int alpha) {
    // A negative alpha means no glow at all rather than a darkening.
    if (alpha <= 0)
        return;
    QRadialGradient glow(w / 2.0, h * 1.1, w * 0.6);
    glow.setColorAt(0.0, QColor(110, 35, 220, alpha));
    glow.setColorAt(1.0, QColor(40, 10, 80, 0));
    p.fillRect(QRect(0, 0, w, h), glow);
}

QRect EqBar::body() const {
    return QRect(bx_i, by_i, pw_i, bht_i);
}

QLinearGradient eq_body_gradient(const EqFrame& f, const EqBar& b) {
    QLinearGradient body(b.bx, f.zone, b.bx, b.by);
    body.setStops(f.body_stops);
    return body;
}

void eq_paint_body(QPainter& p, const EqFrame& f, const EqBar& b) {
    eq_fill_rounded(p, b.body(), f.rad, eq_body_gradient(f, b));
}

void eq_paint_highlight(QPainter& p, const EqFrame& f, const EqBar& b) {
    const double hl_w = std::max(1.5, f.pw * 0.18);
    QLinearGradient hl(b.bx, 0, b.bx + hl_w, 0);
    hl.setColorAt(0.0, QColor(255, 240, 255, static_cast<int>(50 * f.a * b.bh)));
    hl.setColorAt(1.0, QColor(200, 150, 255, 0));
    p.setBrush(hl);
    p.drawRoundedRect(QRect(b.bx_i, b.by_i + static_cast<int>(f.rad), static_cast<int>(hl_w),
                            std::max(1, b.bht_i - static_cast<int>(f.rad * 2))),
                      1, 1);
}

void eq_paint_cap(QPainter& p, const EqFrame& f, const EqBar& b) {
    const int cap_h = std::max(4, static_cast<int>(f.pw * 0.6));
    QLinearGradient cap(b.bx, b.by_i - cap_h + 2, b.bx, b.by_i + 3);
    cap.setColorAt(0.0, QColor(248, 230, 255, static_cast<int>(255 * f.a)));
    cap.setColorAt(0.6, QColor(210, 160, 255, static_cast<int>(200 * f.a)));
    cap.setColorAt(1.0, QColor(168, 85, 247, static_cast<int>(120 * f.a)));
    eq_fill_rounded(p, QRectF(b.bx_i, b.by_i - cap_h + 3, b.pw_i, cap_h), f.rad, cap);
}

EqBloomAlphas eq_bloom_alphas(const EqFrame& f, const EqBar& b) {
    return {static_cast<int>(120 * f.a * b.bh), static_cast<int>(45 * f.a * b.bh)};
}

QRect eq_bloom_rect(const EqFrame& f, const EqBar& b) {
    const int size = static_cast<int>(f.bloom_r * 2);
    return QRect(static_cast<int>(b.bx + f.pw / 2 - f.bloom_r), static_cast<int>(b.by_i - f.bloom_r), size,
                 size);
}

void eq_paint_bloom(QPainter& p, QPointF centre, double radius, const QRect& rect, EqBloomAlphas alphas) {
    QRadialGradient bloom(centre, radius);
    bloom.setColorAt(0.0, QColor(210, 150, 255, alphas.inner));
    bloom.setColorAt(0.4, QColor(150, 60, 255, alphas.middle));
    bloom.setColorAt(1.0, QColor(80, 20, 200, 0));
    p.setBrush(bloom);
    p.drawEllipse(rect);
}

int eq_reflection_height(const EqBar& b) {
    return std::min(EQ_REFLECTION - 2, static_cast<int>(b.bht * 0.55));
}

QRect eq_reflection_rect(const EqFrame& f, const EqBar& b, int refl_h) {
    return QRect(b.bx_i, f.zone, b.pw_i, refl_h);
}

QLinearGradient eq_reflection_gradient(const EqFrame& f, const EqBar& b, int refl_h) {
    const double k = f.a * b.bh;
    QLinearGradient refl(b.bx, f.zone, b.bx, f.zone + refl_h);
    refl.setColorAt(0.0, eq_ramp(0.9, static_cast<int>(120 * k)));
    refl.setColorAt(0.3, eq_ramp(0.6, static_cast<int>(70 * k)));
    refl.setColorAt(0.7, eq_ramp(0.3, static_cast<int>(25 * k)));
    refl.setColorAt(1.0, eq_ramp(0.1, 0));
    return refl;
}

void eq_paint_reflection(QPainter& p, const EqFrame& f, const EqBar& b, int refl_h) {
    eq_fill_rounded(p, eq_reflection_rect(f, b, refl_h), EQ_REFLECTION_RADIUS,
                    eq_reflection_gradient(f, b, refl_h));
}

void eq_paint_floor(QPainter& p, const EqFrame& f) {
    QLinearGradient floor(0, f.zone - 1, 0, f.zone + 3);
    floor.setColorAt(0.0, QColor(192, 132, 252, static_cast<int>(140 * f.a)));
    floor.setColorAt(1.0, QColor(100, 40, 200, 0));
    p.fillRect(QRect(0, f.zone - 1, f.width, 4), floor);
}

void eq_paint_reflection_fade(QPainter& p, const EqFrame& f) {
    QLinearGradient fade(0, f.zone, 0, f.height);
    fade.setColorAt(0.0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.5, QColor(3, 1, 10, 100));
    fade.setColorAt(1.0, QColor(3, 1, 10, 220));
    p.fillRect(QRect(0, f.zone, f.width, EQ_REFLECTION), fade);
}

void eq_paint_trail_point(QPainter& p, const EqTrailPoint& point) {
    const double tr = 6.0 * point.strength;
    QRadialGradient glow(QPointF(point.x, point.y), tr * 2.5);
    glow.setColorAt(0.0, QColor(192, 132, 252, static_cast<int>(160 * point.strength)));
    glow.setColorAt(1.0, QColor(100, 40, 200, 0));
    p.setBrush(glow);
    p.drawEllipse(QRect(static_cast<int>(point.x - tr * 2.5), static_cast<int>(point.y - tr * 2.5),
                        static_cast<int>(tr * 5), static_cast<int>(tr * 5)));
}

void eq_paint_haze(QPainter& p, const EqFrame& f) {
    const QColor edge(110, 35, 230, static_cast<int>(50 * f.a));
    const QColor inner(60, 10, 150, 0);
    QLinearGradient left(0, 0, EQ_HAZE, 0);
    left.setColorAt(0.0, edge);
    left.setColorAt(1.0, inner);
    p.fillRect(QRect(0, 0, EQ_HAZE, f.height), left);
    QLinearGradient right(f.width, 0, f.width - EQ_HAZE, 0);
    right.setColorAt(0.0, edge);
    right.setColorAt(1.0, inner);
    p.fillRect(QRect(f.width - EQ_HAZE, 0, EQ_HAZE, f.height), right);
}

void paint_eq_literal(QPainter& p, const EqScene& scene) {
    const EqFrame f(scene);
    p.setRenderHint(QPainter::Antialiasing);
    eq_paint_background(p, f.width, f.height);
    p.setPen(Qt::NoPen);
    eq_paint_ambient(p, f.width, f.height, eq_ambient_alpha(scene));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < EQ_BARS; ++i) {
        const EqBar b(f, i, scene.heights[i]);
        eq_paint_body(p, f, b);
        eq_paint_highlight(p, f, b);
        eq_paint_cap(p, f, b);
        eq_paint_bloom(p, QPointF(b.bx + f.pw / 2, b.by_i), f.bloom_r, eq_bloom_rect(f, b),
                       eq_bloom_alphas(f, b));
        const int refl_h = eq_reflection_height(b);
        if (refl_h > 2) {
            p.save();
            p.setClipRect(QRect(0, f.zone, f.width, EQ_REFLECTION));
            eq_paint_reflection(p, f, b, refl_h);
            p.restore();
        }
    }
    eq_paint_floor(p, f);
    eq_paint_reflection_fade(p, f);
    p.setPen(Qt::NoPen);
    for (const EqTrailPoint& point : scene.trail)
        eq_paint_trail_point(p, point);
    eq_paint_haze(p, f);
}

} // namespace ui
