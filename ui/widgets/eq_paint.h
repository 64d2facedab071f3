#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSize>
#include <array>
#include <deque>

class QPainter;

namespace ui {

inline constexpr int EQ_BARS = 26;

struct EqTrailPoint {
    double x;
    double y;
    double strength;
};

// Everything one frame of the equaliser shows.
struct EqScene {
    int width;
    int height;
    double fade;
    double idle_phase;
    const std::array<double, EQ_BARS>& heights;
    const std::deque<EqTrailPoint>& trail;
};

// The equaliser's six-stop violet ramp at t (clamped into 0 ... 1).
QColor eq_ramp(double t, int alpha = 255);

// Paints the frame with every gradient built afresh.
void paint_eq_literal(QPainter& painter, const EqScene& scene);

struct EqSpriteKey {
    int kind;
    std::array<int, 5> values;
    bool operator==(const EqSpriteKey&) const = default;
};
size_t qHash(const EqSpriteKey& key, size_t seed = 0);

// Paints the same frame as paint_eq_literal from pre-rendered pieces: the background with
// the ambient glow (by the glow's alpha), and sprites of caps, highlights, blooms, trail
// points and edge haze, each keyed by everything that decides its pixels. Bar bodies and
// reflections are filled with their gradient in a scratch image and cut to shape with a
// cached coverage mask, which is far cheaper than rasterising each rounded rectangle.
class EqPaintCache {
public:
    void paint(QPainter& painter, const EqScene& scene);

private:
    QSize _size;
    QHash<int, QImage> _backdrops;
    QHash<EqSpriteKey, QImage> _sprites;
    // Scratch images: every bar's body (widget coordinates) and reflection (from the floor down).
    QImage _bodies;
    QImage _reflections;

    void _reset(QSize size);
    QImage _backdrop(int width, int height, int ambient_alpha);
    template <typename Paint> QImage _sprite(const EqSpriteKey& key, const QRect& area, Paint&& paint);
};

} // namespace ui
