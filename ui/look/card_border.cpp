/*
 * Steps a hue around a six-colour ring and turns the blended colour into a card look or style
 * text; the caller holds the hue, as nothing here remembers it.
 */
#include "ui/look/card_border.h"

#include <array>

namespace ui {

namespace {

struct Rgba {
    int r, g, b, a;
};

constexpr std::array<Rgba, 6> PALETTE{{
    {123, 47, 255, 140},
    {168, 85, 247, 150},
    {99, 28, 200, 130},
    {192, 132, 252, 155},
    {109, 40, 217, 140},
    {176, 96, 255, 148},
}};

int mix(int from, int to, double t) {
    return static_cast<int>(from * (1.0 - t) + to * t);
}

} // namespace

double next_border_hue(double hue) {
    const double next = hue + BORDER_HUE_STEP;
    return next >= 6.0 ? 0.0 : next;
}

QColor border_colour(double hue) {
    // The whole part picks the colour, the fraction the blend toward the next: at 5.5, index 5
    // mixes half-way into index 0, which closes the ring.
    const int idx = static_cast<int>(hue);
    const int nxt = (idx + 1) % 6;
    const double t = hue - idx;
    const Rgba& a = PALETTE[idx];
    const Rgba& b = PALETTE[nxt];
    return QColor(mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t));
}

CardLook border_look(const QColor& colour) {
    return {QColor(0x06, 0x04, 0x10), colour, 1.0, 18};
}

QString border_style(const QColor& colour) {
    return card_style_text(border_look(colour));
}

} // namespace ui
