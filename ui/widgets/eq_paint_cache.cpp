#include "ui/widgets/eq_paint.h"

#include "ui/widgets/eq_paint_parts.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// Sprites are keyed by sub-pixel offsets in 1/1024 pixel; closer than that is the same picture.
int quantised(double v) {
    return static_cast<int>(std::lround(v * 1024.0));
}

// More distinct sprites than the bars and a trail produce in a steady size and mood means
// something keeps changing; start afresh rather than grow without bound.
constexpr qsizetype sprite_limit = 4096;

enum SpriteKind {
    body_mask,
    reflection_mask,
    reflection_fill,
    highlight_sprite,
    cap_sprite,
    bloom_sprite,
    trail_sprite,
    haze_left,
    haze_right,
    floor_and_fade,
};

QImage transparent_image(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Replaces `area` of the scratch image with `fill` and keeps only what `mask` covers.
void cut(QPainter& scratch, QPoint at, const QImage& fill, const QImage& mask) {
    scratch.setCompositionMode(QPainter::CompositionMode_Source);
    scratch.drawImage(at, fill);
    scratch.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    scratch.drawImage(at, mask);
}

} // namespace

size_t qHash(const EqSpriteKey& key, size_t seed) {
    return qHashMulti(seed, key.kind, key.values[0], key.values[1], key.values[2], key.values[3],
                      key.values[4]);
}

void EqPaintCache::_reset(QSize size) {
    _size = size;
    _backdrops.clear();
    _sprites.clear();
    _bodies = transparent_image(size);
    _reflections = transparent_image(QSize(size.width(), EQ_REFLECTION));
}

QImage EqPaintCache::_backdrop(int width, int height, int ambient_alpha) {
    const int key = std::max(0, ambient_alpha);
    auto it = _backdrops.find(key);
    if (it == _backdrops.end()) {
        QImage image(width, height, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        eq_paint_background(p, width, height);
        p.setPen(Qt::NoPen);
        eq_paint_ambient(p, width, height, key);
        p.end();
        it = _backdrops.insert(key, image);
    }
    return *it;
}

// A sprite of what `paint` draws inside `area` (widget coordinates). The drawing is done at
// the true coordinates, shifted only by the painter, so the sprite is the literal picture.
template <typename Paint>
QImage EqPaintCache::_sprite(const EqSpriteKey& key, const QRect& area, Paint&& paint) {
    auto it = _sprites.find(key);
    if (it == _sprites.end()) {
        if (_sprites.size() >= sprite_limit)
            _sprites.clear();
        QImage image = transparent_image(area.size());
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.translate(-area.x(), -area.y());
        paint(p);
        p.end();
        it = _sprites.insert(key, image);
    }
    return *it;
}

void EqPaintCache::paint(QPainter& p, const EqScene& scene) {
    const EqFrame f(scene);
    if (_size != QSize(f.width, f.height))
        _reset(QSize(f.width, f.height));
    if (f.width <= 0 || f.height <= 0)
        return;

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The backdrop is opaque and kept without an alpha channel, so Qt copies its rows over whatever
    // was there instead of blending them pixel by pixel.
    p.drawImage(0, 0, _backdrop(f.width, f.height, eq_ambient_alpha(scene)));

    std::vector<EqBar> bars;
    bars.reserve(EQ_BARS);
    for (int i = 0; i < EQ_BARS; ++i)
        bars.emplace_back(f, i, scene.heights[i]);

    // Bodies and reflections of all bars into the scratch images: the columns never overlap.
    QPainter bodies(&_bodies);
    QPainter reflections(&_reflections);
    reflections.translate(0, -f.zone);
    for (const EqBar& b : bars) {
        const QRect body = b.body();
        bodies.setCompositionMode(QPainter::CompositionMode_Source);
        bodies.fillRect(body, eq_body_gradient(f, b));
        bodies.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        bodies.drawImage(body.topLeft(), _sprite({body_mask, {b.bht_i, 0, 0, 0, 0}}, body, [&](QPainter& sp) {
                             eq_fill_rounded(sp, body, f.rad, Qt::white);
                         }));
        const int refl_h = eq_reflection_height(b);
        if (refl_h > 2) {
            const QRect refl = eq_reflection_rect(f, b, refl_h);
            const double k = f.a * b.bh;
            const QImage fill = _sprite(
                {reflection_fill,
                 {refl_h, static_cast<int>(120 * k), static_cast<int>(70 * k), static_cast<int>(25 * k), 0}},
                refl, [&](QPainter& sp) { sp.fillRect(refl, eq_reflection_gradient(f, b, refl_h)); });
            // Small corners come out of the rasteriser a little differently at different x,
            // so each bar has masks of its own.
            const QImage mask =
                _sprite({reflection_mask, {b.index, refl_h, 0, 0, 0}}, refl,
                        [&](QPainter& sp) { eq_fill_rounded(sp, refl, EQ_REFLECTION_RADIUS, Qt::white); });
            cut(reflections, refl.topLeft(), fill, mask);
        }
    }
    bodies.end();
    reflections.end();

    const int cap_h = std::max(4, static_cast<int>(f.pw * 0.6));
    const int hl_w = static_cast<int>(std::max(1.5, f.pw * 0.18));
    for (const EqBar& b : bars) {
        p.drawImage(b.body().topLeft(), _bodies, b.body());

        const int hl_alpha = static_cast<int>(50 * f.a * b.bh);
        if (hl_alpha > 0) {
            const QRect hl(b.bx_i, b.by_i + static_cast<int>(f.rad), hl_w,
                           std::max(1, b.bht_i - static_cast<int>(f.rad * 2)));
            p.drawImage(hl.topLeft(),
                        _sprite({highlight_sprite, {quantised(b.bx - b.bx_i), hl.height(), hl_alpha, 0, 0}},
                                hl, [&](QPainter& sp) { eq_paint_highlight(sp, f, b); }));
        }

        const QRect cap(b.bx_i, b.by_i - cap_h + 3, b.pw_i, cap_h);
        p.drawImage(cap.topLeft(), _sprite({cap_sprite,
                                            {static_cast<int>(255 * f.a), static_cast<int>(200 * f.a),
                                             static_cast<int>(120 * f.a), 0, 0}},
                                           cap, [&](QPainter& sp) { eq_paint_cap(sp, f, b); }));

        const EqBloomAlphas alphas = eq_bloom_alphas(f, b);
        if (alphas.inner > 0 || alphas.middle > 0) {
            const QRect bloom = eq_bloom_rect(f, b);
            const QPointF centre(b.bx + f.pw / 2, b.by_i);
            p.drawImage(bloom.topLeft(),
                        _sprite({bloom_sprite,
                                 {quantised(centre.x() - bloom.x()), quantised(centre.y() - bloom.y()),
                                  alphas.inner, alphas.middle, bloom.width()}},
                                bloom,
                                [&](QPainter& sp) { eq_paint_bloom(sp, centre, f.bloom_r, bloom, alphas); }));
        }

        const int refl_h = eq_reflection_height(b);
        if (refl_h > 2) {
            const QRect refl = eq_reflection_rect(f, b, refl_h);
            p.drawImage(refl.topLeft(), _reflections, refl.translated(0, -f.zone));
        }
    }

    const QRect floor(0, f.zone - 1, f.width, f.height - f.zone + 1);
    p.drawImage(floor.topLeft(), _sprite({floor_and_fade, {static_cast<int>(140 * f.a), 0, 0, 0, 0}}, floor,
                                         [&](QPainter& sp) {
                                             eq_paint_floor(sp, f);
                                             eq_paint_reflection_fade(sp, f);
                                         }));

    for (const EqTrailPoint& point : scene.trail) {
        const double tr = 6.0 * point.strength;
        const int size = static_cast<int>(tr * 5);
        if (size <= 0)
            continue;
        const QRect area(static_cast<int>(point.x - tr * 2.5), static_cast<int>(point.y - tr * 2.5), size,
                         size);
        p.drawImage(area.topLeft(), _sprite({trail_sprite,
                                             {quantised(point.x - area.x()), quantised(point.y - area.y()),
                                              quantised(point.strength), size, 0}},
                                            area, [&](QPainter& sp) { eq_paint_trail_point(sp, point); }));
    }

    const int haze_alpha = static_cast<int>(50 * f.a);
    const QRect left(0, 0, EQ_HAZE, f.height);
    const QRect right(f.width - EQ_HAZE, 0, EQ_HAZE, f.height);
    const auto haze = [&](QPainter& sp) { eq_paint_haze(sp, f); };
    p.drawImage(left.topLeft(), _sprite({haze_left, {haze_alpha, 0, 0, 0, 0}}, left, haze));
    p.drawImage(right.topLeft(), _sprite({haze_right, {haze_alpha, 0, 0, 0, 0}}, right, haze));
}

} // namespace ui
