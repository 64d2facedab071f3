#pragma once

// The equaliser's frame geometry and the drawing of one piece, shared by the piece list and the
// cache that pre-renders the pieces.

#include "ui/widgets/eq_paint.h"

class QPainter;

namespace ui {

inline constexpr int EQ_REFLECTION = 28; // height of the reflection strip under the floor
inline constexpr int EQ_HAZE = 26;       // width of the violet haze at each side
inline constexpr double EQ_REFLECTION_RADIUS = 1.0;
inline constexpr double EQ_HIGHLIGHT_RADIUS = 1.0;
inline constexpr double EQ_SUBPIXEL = 1024.0; // sub-pixel offsets in keys are in 1/1024 pixel

// Values that follow from the widget's size and the fade, the same for every bar of a frame.
struct EqFrame {
    explicit EqFrame(const EqScene& scene);
    int width;
    int height;
    double a;     // brightness of bars, floor and edges
    int zone;     // bar zone height, also the floor's y
    double bar_w; // pitch
    double gap;
    double pw; // bar width
    int pw_i;
    double rad;
    double bloom_r;
    double hl_w;
    int cap_h;
};

// Draws what the piece shows at its place, from its rectangle and key alone (with the frame's
// size-given values); the cache draws it once into a sprite and copies it from then on. Bodies,
// highlights and reflections get their gradient over the whole rectangle: the cache cuts it to the
// rounded shape.
void eq_paint_piece(QPainter& painter, const EqFrame& f, const EqPiece& piece);

} // namespace ui
