#include "ui/widgets/eq_paint.h"

#include "ui/widgets/banded_paint.h"
#include "ui/widgets/eq_paint_parts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// More distinct sprites than the bars and a trail produce in a steady size and mood means
// something keeps changing; start afresh rather than grow without bound.
constexpr qsizetype sprite_limit = 4096;

QRect device_rect(const QRect& r, qreal ratio) {
    return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect();
}

} // namespace

size_t qHash(const EqPaintCache::SpriteKey& key, size_t seed) {
    return qHashMulti(seed, int(key.kind), key.size.width(), key.size.height(), key.key[0], key.key[1],
                      key.key[2], key.key[3], key.key[4], key.key[5], key.bar);
}

QImage EqPaintCache::_blank(QSize size, QImage::Format format) const {
    QImage image(size * _ratio, format);
    image.setDevicePixelRatio(_ratio);
    image.fill(Qt::transparent);
    return image;
}

void EqPaintCache::_reset(QSize size, qreal ratio) {
    _size = size;
    _ratio = ratio;
    _sprites.clear();
    _bodies = _blank(size);
    _highlights = _blank(size);
    _reflections = _blank(QSize(size.width(), EQ_REFLECTION));
}

// A sprite of what `paint` draws inside `area` (widget coordinates). The drawing is done at the
// true coordinates, shifted only by the painter, so the sprite is the literal picture.
template <typename Paint>
const QImage& EqPaintCache::_sprite(const SpriteKey& key, const QRect& area, Paint&& paint) {
    auto it = _sprites.find(key);
    if (it == _sprites.end()) {
        if (_sprites.size() >= sprite_limit)
            _sprites.clear();
        // The backdrop is opaque and kept without an alpha channel, so Qt copies its rows over
        // whatever was there instead of blending them pixel by pixel.
        QImage image =
            _blank(area.size(), key.kind == EqPiece::backdrop ? QImage::Format_RGB32
                                                              : QImage::Format_ARGB32_Premultiplied);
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

const QImage& EqPaintCache::_picture(const EqPiece& piece, const EqFrame& f) {
    return _sprite({piece.kind, piece.rect.size(), piece.key, -1}, piece.rect,
                   [&](QPainter& p) { eq_paint_piece(p, f, piece); });
}

// The rounded shape of a body or reflection, as coverage. Small corners come out of the
// rasteriser a little differently at different x, so each bar has reflection masks of its own.
const QImage& EqPaintCache::_mask(const EqPiece& piece, double radius) {
    const int bar = piece.kind == EqPiece::reflection ? piece.bar : -1;
    return _sprite({piece.kind, piece.rect.size(), {-1}, bar}, piece.rect, [&](QPainter& p) {
        QPainterPath path;
        path.addRoundedRect(QRectF(piece.rect), radius, radius);
        p.fillPath(path, Qt::white);
    });
}

// Bodies, highlights and reflections of all bars into the scratch images (the columns of one kind
// never overlap): each gradient over its rectangle, then cut to the rounded shape. Their sizes and
// alphas change with every frame of a moving bar, so they are never kept as sprites.
void EqPaintCache::_fill_scratch(const std::vector<EqPiece>& pieces, const EqFrame& f) {
    QPainter bodies(&_bodies);
    QPainter highlights(&_highlights);
    QPainter reflections(&_reflections);
    reflections.translate(0, -f.zone);
    for (const EqPiece& piece : pieces) {
        if (!_in_scratch(piece.kind))
            continue;
        QPainter& scratch = piece.kind == EqPiece::body        ? bodies
                            : piece.kind == EqPiece::highlight ? highlights
                                                               : reflections;
        const double radius = piece.kind == EqPiece::body        ? f.rad
                              : piece.kind == EqPiece::highlight ? EQ_HIGHLIGHT_RADIUS
                                                                 : EQ_REFLECTION_RADIUS;
        if (piece.kind == EqPiece::body) {
            scratch.setCompositionMode(QPainter::CompositionMode_Source);
            eq_paint_piece(scratch, f, piece);
        } else {
            _fill_from_strip(scratch, piece, f);
        }
        scratch.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        _cut_corners(scratch, piece, _mask(piece, radius), radius);
    }
}

// The shape's sides lie on whole pixels, so its mask is fully opaque but for the rows of the
// rounded corners: only those rows are cut (at a whole device pixel ratio, where logical rows are
// whole device rows).
void EqPaintCache::_cut_corners(QPainter& scratch, const EqPiece& piece, const QImage& mask,
                                double radius) const {
    const QPoint at = piece.rect.topLeft();
    const int ratio = static_cast<int>(_ratio);
    const int rows = piece.rect.height();
    const int corner = static_cast<int>(std::ceil(radius));
    if (ratio != _ratio || 2 * corner >= rows) {
        banded::draw(scratch, at, mask);
        return;
    }
    banded::draw(scratch, at, mask, QRect(0, 0, mask.width(), corner * ratio));
    banded::draw(scratch, at + QPoint(0, rows - corner), mask,
                 QRect(0, (rows - corner) * ratio, mask.width(), corner * ratio));
}

// A highlight's gradient runs across it and a reflection's down it, so every row of a highlight
// (every column of a reflection) is the same: one of them, kept, is stretched over the rectangle.
// A bar that moved then needs no new gradient, whose colour table is the costliest part of a fill.
void EqPaintCache::_fill_from_strip(QPainter& scratch, const EqPiece& piece, const EqFrame& f) {
    EqPiece strip = piece;
    const QRect& r = piece.rect;
    strip.rect = piece.kind == EqPiece::highlight ? QRect(r.x(), r.y(), r.width(), 1)
                                                  : QRect(r.x(), r.y(), 1, r.height());
    const QImage& line = _sprite({strip.kind, strip.rect.size(), strip.key, -1}, strip.rect,
                                 [&](QPainter& p) { eq_paint_piece(p, f, strip); });
    // Cleared, then blended over nothing: Qt stretches an image fast only when blending it.
    scratch.setCompositionMode(QPainter::CompositionMode_Source);
    scratch.fillRect(r, Qt::transparent);
    scratch.setCompositionMode(QPainter::CompositionMode_SourceOver);
    scratch.drawImage(QRectF(r), line);
}

bool EqPaintCache::_in_scratch(EqPiece::Kind kind) {
    return kind == EqPiece::body || kind == EqPiece::highlight || kind == EqPiece::reflection;
}

void EqPaintCache::paint(QPainter& p, const EqScene& scene) {
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    if (_size != QSize(scene.width, scene.height) || _ratio != ratio)
        _reset(QSize(scene.width, scene.height), ratio);
    if (scene.width <= 0 || scene.height <= 0)
        return;

    const EqFrame f(scene);
    const std::vector<EqPiece> pieces = eq_pieces(scene);
    _fill_scratch(pieces, f);

    for (const EqPiece& piece : pieces) {
        switch (piece.kind) {
        case EqPiece::body:
            banded::draw(p, piece.rect.topLeft(), _bodies, device_rect(piece.rect, ratio));
            break;
        case EqPiece::highlight:
            banded::draw(p, piece.rect.topLeft(), _highlights, device_rect(piece.rect, ratio));
            break;
        case EqPiece::reflection:
            banded::draw(p, piece.rect.topLeft(), _reflections,
                         device_rect(piece.rect.translated(0, -f.zone), ratio));
            break;
        default:
            banded::draw(p, piece.rect.topLeft(), _picture(piece, f));
            break;
        }
    }
}

} // namespace ui
