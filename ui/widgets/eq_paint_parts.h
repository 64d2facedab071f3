#pragma once

// The equaliser's drawing steps, shared by the literal painting and the cache that
// pre-renders the parts that repeat from frame to frame.

#include "ui/widgets/eq_paint.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPointF>
#include <QRect>

class QPainter;

namespace ui {

inline constexpr int EQ_REFLECTION = 28; // height of the reflection strip under the floor
inline constexpr int EQ_HAZE = 26;       // width of the violet haze at each side
inline constexpr double EQ_REFLECTION_RADIUS = 1.0;

// Values derived once per frame from the size and the fade.
struct EqFrame {
    explicit EqFrame(const EqScene& scene);
    int width;
    int height;
    double a;     // brightness of bars, floor and edges
    int zone;     // bar zone height, also the floor's y
    double bar_w; // pitch
    double gap;
    double pw; // bar width
    double rad;
    double bloom_r;
    QGradientStops body_stops; // the same for every bar of a frame
};

// One bar's geometry, with the whole-number forms the painting uses.
struct EqBar {
    EqBar(const EqFrame& f, int i, double height);
    int index;
    double bh;
    double bx;
    double bht;
    double by;
    int bx_i;
    int by_i;
    int pw_i;
    int bht_i;
    // The body's rectangle; a bar under 4 pixels is drawn 4 pixels tall from its top.
    QRect body() const;
};

struct EqBloomAlphas {
    int inner;
    int middle;
    bool operator==(const EqBloomAlphas&) const = default;
};

// Fills the rounded rectangle (both radii `radius`) with the brush, no outline.
void eq_fill_rounded(QPainter& p, const QRectF& rect, double radius, const QBrush& brush);
void eq_paint_background(QPainter& p, int w, int h);
int eq_ambient_alpha(const EqScene& scene);
void eq_paint_ambient(QPainter& p, int w, int h, int alpha);
QLinearGradient eq_body_gradient(const EqFrame& f, const EqBar& b);
void eq_paint_body(QPainter& p, const EqFrame& f, const EqBar& b);
void eq_paint_highlight(QPainter& p, const EqFrame& f, const EqBar& b);
void eq_paint_cap(QPainter& p, const EqFrame& f, const EqBar& b);
EqBloomAlphas eq_bloom_alphas(const EqFrame& f, const EqBar& b);
QRect eq_bloom_rect(const EqFrame& f, const EqBar& b);
void eq_paint_bloom(QPainter& p, QPointF centre, double radius, const QRect& rect, EqBloomAlphas alphas);
int eq_reflection_height(const EqBar& b);
QRect eq_reflection_rect(const EqFrame& f, const EqBar& b, int refl_h);
QLinearGradient eq_reflection_gradient(const EqFrame& f, const EqBar& b, int refl_h);
void eq_paint_reflection(QPainter& p, const EqFrame& f, const EqBar& b, int refl_h);
void eq_paint_floor(QPainter& p, const EqFrame& f);
void eq_paint_reflection_fade(QPainter& p, const EqFrame& f);
void eq_paint_trail_point(QPainter& p, const EqTrailPoint& point);
void eq_paint_haze(QPainter& p, const EqFrame& f);

} // namespace ui
