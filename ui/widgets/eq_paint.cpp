/*
 * Splits an equaliser frame into pieces and paints them one at a time. eq_pieces() turns a scene
 * into rectangles with integer keys, in drawing order, and eq_paint_piece() draws one of them
 * using the EqFrame measures of the same scene. EqPaintCache keeps pictures by kind, size and key,
 * so whatever changes a piece's pixels at a fixed widget size has to be in its key. That is why
 * the painting side reads alphas from the key and does not use the frame's fade-dependent a.
 */
#include "ui/widgets/eq_paint.h"

#include "ui/look/colours.h"
#include "ui/widgets/banded_paint.h"
#include "ui/widgets/eq_paint_parts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Evenly spaced, 0.2 of the ramp apart; eq_ramp() has the last index, 5, written into its
// arithmetic.
constexpr std::array<QColor, 6> ramp_stops{
    QColor(35, 8, 80), QColor(70, 18, 150), QColor(100, 30, 210),
    look::violet(),    look::accent(),      QColor(210, 160, 255),
};

int truncated(double v) {
    return static_cast<int>(v);
}

// Rounding to whole steps lets nearly equal offsets share a key, and so a sprite: at 1024 steps
// per pixel, 0.25 becomes 256.
int subpixel(double offset) {
    return static_cast<int>(std::lround(offset * EQ_SUBPIXEL));
}

double offset_of(int key) {
    return key / EQ_SUBPIXEL;
}

void fill_rounded(QPainter& p, const QRectF& rect, double radius, const QBrush& brush) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, brush);
}

// A radial glow filling the piece's ellipse, centred at the sub-pixel offsets of its first two keys.
void fill_glow(QPainter& p, const EqPiece& piece, double radius, const QGradientStops& stops) {
    const QRect& r = piece.rect;
    QRadialGradient glow(QPointF(r.x() + offset_of(piece.key[0]), r.y() + offset_of(piece.key[1])), radius);
    glow.setStops(stops);
    p.setBrush(glow);
    // Needs a painter without a pen, as the cache sets up, or the ellipse would get an outline.
    p.drawEllipse(r);
}

void paint_backdrop(QPainter& p, const EqFrame& f, int ambient_alpha) {
    QLinearGradient bg(0, 0, 0, f.height);
    bg.setColorAt(0.0, QColor(7, 3, 20));
    bg.setColorAt(1.0, QColor(3, 1, 10));
    p.fillRect(QRect(0, 0, f.width, f.height), bg);
    if (ambient_alpha <= 0)
        return;
    // The centre lies below the bottom edge, so only the upper part of the glow shows: in a 300 ×
    // 100 widget it is at (150, 110) with radius 180.
    QRadialGradient glow(f.width / 2.0, f.height * 1.1, f.width * 0.6);
    glow.setColorAt(0.0, QColor(110, 35, 220, ambient_alpha));
    glow.setColorAt(1.0, QColor(40, 10, 80, 0));
    p.fillRect(QRect(0, 0, f.width, f.height), glow);
}

// Body and reflection: vertical gradients whose stops are the piece's alphas.
QLinearGradient vertical_gradient(const EqFrame& f, const EqPiece& piece) {
    const auto& k = piece.key;
    if (piece.kind == EqPiece::body) {
        // Runs upward from the floor to the bar's exact top, so the ramp's dark end sits at the
        // floor and its bright end at the top, however tall the bar is.
        QLinearGradient body(piece.rect.x(), f.zone, piece.rect.x(), piece.rect.y() + offset_of(k[0]));
        body.setColorAt(0.0, eq_ramp(0.0, k[1]));
        body.setColorAt(0.15, eq_ramp(0.15, k[2]));
        body.setColorAt(0.45, eq_ramp(0.45, k[3]));
        body.setColorAt(0.75, eq_ramp(0.75, k[4]));
        body.setColorAt(1.0, eq_ramp(1.0, k[5]));
        return body;
    }
    // Runs the other way, bright at the floor and fading out downward. The end is top plus height
    // because QRect::bottom() is one pixel short of it.
    QLinearGradient refl(piece.rect.x(), piece.rect.top(), piece.rect.x(),
                         piece.rect.top() + piece.rect.height());
    refl.setColorAt(0.0, eq_ramp(0.9, k[0]));
    refl.setColorAt(0.3, eq_ramp(0.6, k[1]));
    refl.setColorAt(0.7, eq_ramp(0.3, k[2]));
    refl.setColorAt(1.0, eq_ramp(0.1, 0));
    return refl;
}

void paint_haze(QPainter& p, const EqFrame& f, const EqPiece& piece) {
    const bool left = piece.kind == EqPiece::haze_left;
    const double edge_x = left ? 0 : f.width;
    QLinearGradient haze(edge_x, 0, left ? EQ_HAZE : f.width - EQ_HAZE, 0);
    haze.setColorAt(0.0, QColor(110, 35, 230, piece.key[0]));
    haze.setColorAt(1.0, QColor(60, 10, 150, 0));
    p.fillRect(piece.rect, haze);
}

void paint_floor_and_fade(QPainter& p, const EqFrame& f, int floor_alpha) {
    QLinearGradient floor(0, f.zone - 1, 0, f.zone + 3);
    floor.setColorAt(0.0, look::accent_light(floor_alpha));
    floor.setColorAt(1.0, QColor(100, 40, 200, 0));
    p.fillRect(QRect(0, f.zone - 1, f.width, 4), floor);
    // Lies over the reflections and sinks them into the colour the backdrop has at its bottom
    // edge.
    QLinearGradient fade(0, f.zone, 0, f.height);
    fade.setColorAt(0.0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.5, QColor(3, 1, 10, 100));
    fade.setColorAt(1.0, QColor(3, 1, 10, 220));
    p.fillRect(QRect(0, f.zone, f.width, EQ_REFLECTION), fade);
}

} // namespace

// Mixes the two neighbouring stops and truncates each channel. For t = 0.1, s is 0.5, halfway
// between the first two stops, which gives (52, 13, 115). At t = 1, lo is already 5, so hi is
// capped there to stay inside the array.
QColor eq_ramp(double t, int alpha) {
    t = std::clamp(t, 0.0, 1.0);
    const double s = t * 5;
    const int lo = static_cast<int>(s);
    const int hi = std::min(lo + 1, 5);
    const double fr = s - lo;
    const QColor& from = ramp_stops[lo];
    const QColor& to = ramp_stops[hi];
    const auto mix = [fr](int x, int y) { return static_cast<int>(x * (1 - fr) + y * fr); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  alpha);
}

// Later members are computed from earlier ones, so they must be declared in this order too. A
// width of 520 gives bar_w 20, gap 2, pw 18, rad 5, bloom_r 39.6, hl_w 3.24 and cap_h 10. The
// floor of 0.18 on a keeps the bars faintly visible when the scene has faded to 0.
EqFrame::EqFrame(const EqScene& scene)
    : width(scene.width), height(scene.height), a(std::max(0.18, scene.fade)),
      zone(scene.height - EQ_REFLECTION), bar_w(scene.width / double(EQ_BARS)),
      gap(std::max(1.0, bar_w * 0.1)), pw(bar_w - gap), pw_i(truncated(pw)), rad(std::min(pw / 2, 5.0)),
      bloom_r(pw * 2.2), hl_w(std::max(1.5, pw * 0.18)), cap_h(std::max(4, truncated(pw * 0.6))) {}

std::vector<EqPiece> eq_pieces(const EqScene& scene) {
    const EqFrame f(scene);
    const double a = f.a;
    std::vector<EqPiece> pieces;
    pieces.reserve(6 + EQ_BARS * 5 + scene.trail.size());

    // Swings between -0.1 and 1. The ambient alpha therefore peaks at 45 when fade is 0 and at 13
    // when fade is 1, and dips below 0 at the bottom of the swing.
    const double breathe = 0.45 + 0.55 * std::sin(scene.idle_phase);
    const int ambient = truncated(45 * breathe * std::max(0.3, 1.0 - scene.fade));
    // A negative alpha means no glow at all rather than a darkening.
    pieces.push_back({EqPiece::backdrop, QRect(0, 0, f.width, f.height), {std::max(0, ambient)}});

    for (int i = 0; i < EQ_BARS; ++i) {
        const double bh = scene.heights[i];
        const double bx = i * f.bar_w + f.gap / 2;
        // Heights are shares of the space above the floor, and y grows downward. With zone 90 and
        // height 0.25, bht is 22.5 and by 67.5; the rectangle starts at 67, is 22 tall, and the
        // key keeps the lost half pixel as 512.
        const double bht = f.zone * bh;
        const double by = f.zone - bht;
        const int bx_i = truncated(bx);
        const int by_i = truncated(by);
        // A bar under 4 pixels is drawn 4 pixels tall from its top.
        const int bht_i = truncated(std::max(4.0, bht));

        pieces.push_back({EqPiece::body,
                          QRect(bx_i, by_i, f.pw_i, bht_i),
                          {subpixel(by - by_i), truncated(35 * a), truncated(70 * a), truncated(140 * a),
                           truncated(200 * a), truncated(235 * a)},
                          i});

        const int hl_alpha = truncated(50 * a * bh);
        // Starts and ends one corner radius inside the bar, clear of its rounding. An alpha that
        // truncates to 0 drops the piece.
        if (hl_alpha > 0)
            pieces.push_back({EqPiece::highlight,
                              QRect(bx_i, by_i + truncated(f.rad), truncated(f.hl_w),
                                    std::max(1, bht_i - truncated(f.rad * 2))),
                              {subpixel(bx - bx_i), hl_alpha},
                              i});

        // Overlaps the bar's top by 3 pixels. Size and key are the same for all bars of a frame,
        // so one cached sprite serves them all.
        pieces.push_back({EqPiece::cap,
                          QRect(bx_i, by_i - f.cap_h + 3, f.pw_i, f.cap_h),
                          {truncated(255 * a), truncated(200 * a), truncated(120 * a)},
                          i});

        const int inner = truncated(120 * a * bh);
        const int middle = truncated(45 * a * bh);
        if (inner > 0 || middle > 0) {
            // The bloom is wider than its bar: it covers part of the bars to the left, while bars
            // to the right are drawn over it later.
            const double cx = bx + f.pw / 2;
            const int size = truncated(f.bloom_r * 2);
            const QRect rect(truncated(cx - f.bloom_r), truncated(by_i - f.bloom_r), size, size);
            pieces.push_back({EqPiece::bloom,
                              rect,
                              {subpixel(cx - rect.x()), subpixel(by_i - rect.y()), inner, middle},
                              i});
        }

        // Uses the true height, not the 4 pixel minimum: a 5 pixel bar would get 2 rows and is
        // skipped, a 6 pixel bar gets 3.
        const int refl_h = std::min(EQ_REFLECTION - 2, truncated(bht * 0.55));
        if (refl_h > 2) {
            const double k = a * bh;
            pieces.push_back({EqPiece::reflection,
                              QRect(bx_i, f.zone, f.pw_i, refl_h),
                              {truncated(120 * k), truncated(70 * k), truncated(25 * k)},
                              i});
        }
    }

    // Has to follow all the bars, since its fade darkens their reflections.
    pieces.push_back({EqPiece::floor_and_fade,
                      QRect(0, f.zone - 1, f.width, f.height - f.zone + 1),
                      {truncated(140 * a)}});

    for (const EqTrailPoint& point : scene.trail) {
        const double tr = 6.0 * point.strength;
        const int size = truncated(tr * 5);
        if (size <= 0)
            continue;
        // Truncation goes toward zero, so the corner may shift either way; taking the offsets from
        // the truncated corner keeps the glow centred on the point. At x = 10 and strength 1, the
        // left edge is -5, the size 30 and the offset 15.
        const QRect rect(truncated(point.x - tr * 2.5), truncated(point.y - tr * 2.5), size, size);
        pieces.push_back({EqPiece::trail,
                          rect,
                          {subpixel(point.x - rect.x()), subpixel(point.y - rect.y()),
                           subpixel(point.strength), truncated(160 * point.strength)}});
    }

    const int haze = truncated(50 * a);
    pieces.push_back({EqPiece::haze_left, QRect(0, 0, EQ_HAZE, f.height), {haze}});
    pieces.push_back({EqPiece::haze_right, QRect(f.width - EQ_HAZE, 0, EQ_HAZE, f.height), {haze}});
    return pieces;
}

void eq_paint_piece(QPainter& p, const EqFrame& f, const EqPiece& piece) {
    const QRect& r = piece.rect;
    const auto& k = piece.key;
    switch (piece.kind) {
    case EqPiece::backdrop:
        paint_backdrop(p, f, k[0]);
        break;
    case EqPiece::body:
    case EqPiece::reflection:
        // Filled as plain rectangles; EqPaintCache cuts the rounded corners afterwards.
        banded::fill(p, r, vertical_gradient(f, piece));
        break;
    case EqPiece::highlight: {
        // The gradient starts at the bar's exact left edge and keeps the fractional width,
        // although the rectangle has whole pixels.
        const double x = r.x() + offset_of(k[0]);
        QLinearGradient hl(x, 0, x + f.hl_w, 0);
        hl.setColorAt(0.0, QColor(255, 240, 255, k[1]));
        hl.setColorAt(1.0, QColor(200, 150, 255, 0));
        banded::fill(p, r, hl);
        break;
    }
    case EqPiece::cap: {
        // From a pixel above the cap to the bar's top + 3, where the cap ends.
        QLinearGradient cap(r.x(), r.y() - 1, r.x(), r.y() + r.height());
        cap.setColorAt(0.0, QColor(248, 230, 255, k[0]));
        cap.setColorAt(0.6, QColor(210, 160, 255, k[1]));
        cap.setColorAt(1.0, look::accent(k[2]));
        fill_rounded(p, r, f.rad, cap);
        break;
    }
    case EqPiece::bloom:
        fill_glow(p, piece, f.bloom_r,
                  {{0.0, QColor(210, 150, 255, k[2])},
                   {0.4, QColor(150, 60, 255, k[3])},
                   {1.0, QColor(80, 20, 200, 0)}});
        break;
    case EqPiece::floor_and_fade:
        paint_floor_and_fade(p, f, k[0]);
        break;
    case EqPiece::trail:
        // Rebuilds the radius from the strength in the key; the factors 6 and 2.5 must match those
        // in eq_pieces(), or the glow no longer fits its rectangle.
        fill_glow(p, piece, 6.0 * offset_of(k[2]) * 2.5,
                  {{0.0, look::accent_light(k[3])}, {1.0, QColor(100, 40, 200, 0)}});
        break;
    case EqPiece::haze_left:
    case EqPiece::haze_right:
        paint_haze(p, f, piece);
        break;
    }
}

} // namespace ui
