#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
#include <deque>
#include <vector>

class QPainter;

namespace ui {

struct EqFrame;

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

// One piece of a frame: where it goes (whole pixels, widget coordinates) and a key that, with the
// widget's size, decides every one of its pixels: sub-pixel offsets (in 1/1024 pixel) and alphas.
struct EqPiece {
    enum Kind {
        backdrop,
        body,
        highlight,
        cap,
        bloom,
        reflection,
        floor_and_fade,
        trail,
        haze_left,
        haze_right
    };
    Kind kind;
    QRect rect;
    std::array<int, 6> key{};
    int bar = -1; // the bar it belongs to, or -1
    bool operator==(const EqPiece&) const = default;
};

// The pieces of a frame in drawing order; a piece that would draw nothing is left out.
std::vector<EqPiece> eq_pieces(const EqScene& scene);

// Paints a frame from pre-rendered pieces at the painter's device pixel ratio: the background
// with the ambient glow, and sprites of caps, highlights, blooms, trail points, floor and edge
// haze, each kept by its piece's key. Bar bodies and reflections are filled with their gradient
// in a scratch image and cut to shape with a cached coverage mask, which is far cheaper than
// rasterising each rounded rectangle.
class EqPaintCache {
public:
    void paint(QPainter& painter, const EqScene& scene);

private:
    struct SpriteKey {
        EqPiece::Kind kind;
        QSize size;
        std::array<int, 6> key;
        int bar;
        bool operator==(const SpriteKey&) const = default;
    };
    friend size_t qHash(const SpriteKey& key, size_t seed);

    QSize _size;
    qreal _ratio = 0.0;
    QHash<SpriteKey, QImage> _sprites;
    // Scratch images: every bar's body and highlight (widget coordinates) and reflection (from the
    // floor down).
    QImage _bodies;
    QImage _highlights;
    QImage _reflections;

    void _reset(QSize size, qreal ratio);
    QImage _blank(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied) const;
    template <typename Paint> const QImage& _sprite(const SpriteKey& key, const QRect& area, Paint&& paint);
    const QImage& _picture(const EqPiece& piece, const EqFrame& f);
    const QImage& _mask(const EqPiece& piece, double radius);
    void _fill_scratch(const std::vector<EqPiece>& pieces, const EqFrame& f);
    void _cut_corners(QPainter& scratch, const EqPiece& piece, const QImage& mask, double radius) const;
    void _fill_from_strip(QPainter& scratch, const EqPiece& piece, const EqFrame& f);
    static bool _in_scratch(EqPiece::Kind kind);
};

} // namespace ui
