/*
 * Paints one equaliser frame from an EqScene, back to front: background and ambient glow, then 26
 * bars, then the floor line, the fade over the reflections, the trail and the tinted side edges.
 * Most layers are translucent, so changing their order changes the pixels. The painter comes back
 * with antialiasing on, no pen and a changed brush; only the clip set for a reflection is undone.
 */
#include "support/eq_literal.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace testing_support {

namespace {

using ui::eq_ramp;

// Fills through fillPath, which neither uses nor changes the painter's pen and current brush.
void fill_rounded(QPainter& p, const QRectF& rect, double radius, const QBrush& brush) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, brush);
}

} // namespace

// Every step as the equaliser's drawing order gives it, each gradient built afresh and every
// coordinate worked out here from the widget's size and state.
void paint_eq_literal(QPainter& p, const ui::EqScene& scene) {
    const int W = scene.width;
    const int H = scene.height;
    // The floor of 0.18 keeps the bars faintly visible at fade 0: the top of a body then has alpha
    // 42 instead of 235.
    const double a = std::max(0.18, scene.fade);
    // The baseline the bars stand on; the 28 pixels below it hold the reflections. A height of 148
    // puts it at y = 120.
    const int zone = H - 28;
    const double bar_w = W / 26.0;
    // At least one pixel stays between bars: a width of 520 gives slots of 20, gap 2 and bars of
    // 18, while 130 gives slots of 5, gap 1 and bars of 4.
    const double gap = std::max(1.0, bar_w * 0.1);
    const double pw = bar_w - gap;
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient bg(0, 0, 0, H);
    bg.setColorAt(0.0, QColor(7, 3, 20));
    bg.setColorAt(1.0, QColor(3, 1, 10));
    p.fillRect(QRect(0, 0, W, H), bg);

    p.setPen(Qt::NoPen);
    // Swings from -0.1 to 1.0, so the glow's alpha can drop to zero or below; the check on ambient
    // skips those frames.
    const double breathe = 0.45 + 0.55 * std::sin(scene.idle_phase);
    const int ambient = static_cast<int>(45 * breathe * std::max(0.3, 1.0 - scene.fade));
    if (ambient > 0) {
        QRadialGradient glow(W / 2.0, H * 1.1, W * 0.6);
        glow.setColorAt(0.0, QColor(110, 35, 220, ambient));
        glow.setColorAt(1.0, QColor(40, 10, 80, 0));
        p.fillRect(QRect(0, 0, W, H), glow);
    }

    for (int i = 0; i < 26; ++i) {
        const double bh = scene.heights[i];
        const double bx = i * bar_w + gap / 2;
        const double bht = zone * bh;
        const double by = zone - bht;
        // Shapes use coordinates cut to whole pixels while most gradients keep the fractions;
        // rounding instead would shift edges by a pixel.
        const int bx_i = static_cast<int>(bx);
        const int by_i = static_cast<int>(by);
        const int pw_i = static_cast<int>(pw);
        // A bar of height 0 still gets 4 pixels, which then lie just below the baseline.
        const int bht_i = static_cast<int>(std::max(4.0, bht));
        const double rad = std::min(pw / 2, 5.0);

        // Runs from the baseline up to the bar's top, so even a short bar spans the whole colour
        // ramp.
        QLinearGradient body(bx, zone, bx, by);
        body.setColorAt(0.0, eq_ramp(0.0, static_cast<int>(35 * a)));
        body.setColorAt(0.15, eq_ramp(0.15, static_cast<int>(70 * a)));
        body.setColorAt(0.45, eq_ramp(0.45, static_cast<int>(140 * a)));
        body.setColorAt(0.75, eq_ramp(0.75, static_cast<int>(200 * a)));
        body.setColorAt(1.0, eq_ramp(1.0, static_cast<int>(235 * a)));
        fill_rounded(p, QRectF(bx_i, by_i, pw_i, bht_i), rad, body);

        const double hl_w = std::max(1.5, pw * 0.18);
        QLinearGradient hl(bx, 0, bx + hl_w, 0);
        hl.setColorAt(0.0, QColor(255, 240, 255, static_cast<int>(50 * a * bh)));
        hl.setColorAt(1.0, QColor(200, 150, 255, 0));
        // drawRoundedRect and drawEllipse use the painter's brush and pen, so they rely on NoPen
        // to stay without an outline.
        p.setBrush(hl);
        p.drawRoundedRect(QRect(bx_i, by_i + static_cast<int>(rad), static_cast<int>(hl_w),
                                std::max(1, bht_i - static_cast<int>(rad * 2))),
                          1, 1);

        // With bars 18 wide the cap is 10 high, from 7 pixels above the bar's top to 3 below it.
        const int cap_h = std::max(4, static_cast<int>(pw * 0.6));
        QLinearGradient cap(bx, by_i - cap_h + 2, bx, by_i + 3);
        cap.setColorAt(0.0, QColor(248, 230, 255, static_cast<int>(255 * a)));
        cap.setColorAt(0.6, QColor(210, 160, 255, static_cast<int>(200 * a)));
        cap.setColorAt(1.0, QColor(168, 85, 247, static_cast<int>(120 * a)));
        fill_rounded(p, QRectF(bx_i, by_i - cap_h + 3, pw_i, cap_h), rad, cap);

        // Wider than the bar (39.6 for a bar of 18), so it spills over the neighbours, and the
        // next bar is painted over it.
        const double bloom_r = pw * 2.2;
        QRadialGradient bloom(bx + pw / 2, by_i, bloom_r);
        bloom.setColorAt(0.0, QColor(210, 150, 255, static_cast<int>(120 * a * bh)));
        bloom.setColorAt(0.4, QColor(150, 60, 255, static_cast<int>(45 * a * bh)));
        bloom.setColorAt(1.0, QColor(80, 20, 200, 0));
        p.setBrush(bloom);
        p.drawEllipse(QRect(static_cast<int>(bx + pw / 2 - bloom_r), static_cast<int>(by_i - bloom_r),
                            static_cast<int>(bloom_r * 2), static_cast<int>(bloom_r * 2)));

        // A bar 60 high would give 33 and is held to 26, inside the strip; one 5 high gives 2 and
        // is skipped.
        const int refl_h = std::min(26, static_cast<int>(bht * 0.55));
        if (refl_h > 2) {
            // Without save and restore the clip would cut off the bars that follow.
            p.save();
            p.setClipRect(QRect(0, zone, W, 28));
            QLinearGradient refl(bx, zone, bx, zone + refl_h);
            refl.setColorAt(0.0, eq_ramp(0.9, static_cast<int>(120 * a * bh)));
            refl.setColorAt(0.3, eq_ramp(0.6, static_cast<int>(70 * a * bh)));
            refl.setColorAt(0.7, eq_ramp(0.3, static_cast<int>(25 * a * bh)));
            refl.setColorAt(1.0, eq_ramp(0.1, 0));
            fill_rounded(p, QRectF(bx_i, zone, pw_i, refl_h), 1.0, refl);
            p.restore();
        }
    }

    QLinearGradient floor(0, zone - 1, 0, zone + 3);
    floor.setColorAt(0.0, QColor(192, 132, 252, static_cast<int>(140 * a)));
    floor.setColorAt(1.0, QColor(100, 40, 200, 0));
    p.fillRect(QRect(0, zone - 1, W, 4), floor);

    QLinearGradient fade(0, zone, 0, H);
    fade.setColorAt(0.0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.5, QColor(3, 1, 10, 100));
    fade.setColorAt(1.0, QColor(3, 1, 10, 220));
    p.fillRect(QRect(0, zone, W, 28), fade);

    p.setPen(Qt::NoPen);
    for (const ui::EqTrailPoint& point : scene.trail) {
        // Strength sets both size and alpha: at 0.5 the glow has radius 7.5 and alpha 80.
        const double tr = 6.0 * point.strength;
        QRadialGradient glow(QPointF(point.x, point.y), tr * 2.5);
        glow.setColorAt(0.0, QColor(192, 132, 252, static_cast<int>(160 * point.strength)));
        glow.setColorAt(1.0, QColor(100, 40, 200, 0));
        p.setBrush(glow);
        p.drawEllipse(QRect(static_cast<int>(point.x - tr * 2.5), static_cast<int>(point.y - tr * 2.5),
                            static_cast<int>(tr * 5), static_cast<int>(tr * 5)));
    }

    const QColor edge(110, 35, 230, static_cast<int>(50 * a));
    const QColor inner(60, 10, 150, 0);
    QLinearGradient left(0, 0, 26, 0);
    left.setColorAt(0.0, edge);
    left.setColorAt(1.0, inner);
    p.fillRect(QRect(0, 0, 26, H), left);
    // Runs from right to left, so the strong colour sits on the outer edge as on the left side.
    QLinearGradient right(W, 0, W - 26, 0);
    right.setColorAt(0.0, edge);
    right.setColorAt(1.0, inner);
    p.fillRect(QRect(W - 26, 0, 26, H), right);
}

} // namespace testing_support
