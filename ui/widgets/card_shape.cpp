/*
 * Works out the geometry of a card with rounded corners and keeps a mask that can be recoloured
 * cheaply. The region functions use whole pixels, while distance_outside gives an exact distance
 * for soft edges. A TintedMask is used in order: reset sets the size, cover or cover_from collects
 * the pixels with their levels, and tint colours them as often as needed.
 */
#include "ui/widgets/card_shape.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ui::card_shape {

namespace {

// The circle of radius R that rounds corner `i`, as its bounding box.
QRect corner_circle(const QRect& r, int radius, int i) {
    // right() is the last column, hence the + 1: for a card 100 wide at 0 and a radius of 10, x is
    // 99 + 1 - 20 = 80.
    const int x = (i % 2 == 0) ? r.left() : r.right() + 1 - 2 * radius;
    const int y = (i < 2) ? r.top() : r.bottom() + 1 - 2 * radius;
    return QRect(x, y, 2 * radius, 2 * radius);
}

} // namespace

std::array<QRect, 4> corner_squares(const QRect& r, int radius) {
    return {QRect(r.left(), r.top(), radius, radius), QRect(r.right() + 1 - radius, r.top(), radius, radius),
            QRect(r.left(), r.bottom() + 1 - radius, radius, radius),
            QRect(r.right() + 1 - radius, r.bottom() + 1 - radius, radius, radius)};
}

QRegion rounded_region(const QRect& r, int radius) {
    QRegion region = QRegion(r.adjusted(radius, 0, -radius, 0)) + QRegion(r.adjusted(0, radius, 0, -radius));
    for (int i = 0; i < 4; ++i)
        region += QRegion(corner_circle(r, radius, i), QRegion::Ellipse);
    return region;
}

QRegion edge_region(const QRect& r, int radius) {
    // Columns from the side that row y of a corner needs: those outside the inner circle.
    const int inner = radius - EDGE_BAND;
    // The root is rounded down, so the column count is rounded up and no needed pixel is missed.
    const auto needed = [&](int y) {
        const int dy = radius - y;
        return dy >= inner ? radius : radius - static_cast<int>(std::sqrt(double(inner * inner - dy * dy)));
    };
    // Rows [0, k) of a corner need at most R columns, rows [k, R) at most k: two rectangles per corner.
    int k = EDGE_BAND;
    // With a radius of 12 and a band of 2, inner is 10 and needed gives 12, 8, 6 and 5 for rows 2
    // to 5, so k stops at 5.
    while (k < radius && needed(k) > k)
        ++k;
    QRegion region = QRegion(r) - QRegion(r.adjusted(EDGE_BAND, EDGE_BAND, -EDGE_BAND, -EDGE_BAND));
    for (const QRect& square : corner_squares(r, radius)) {
        const bool left = square.left() == r.left(), top = square.top() == r.top();
        const int x = left ? square.left() : square.right() + 1 - k;
        const int y = top ? square.top() : square.bottom() + 1 - k;
        region += QRect(square.left(), y, radius, k);
        region += QRect(x, square.top(), k, radius);
    }
    return region;
}

// Negative inside, zero on the outline, positive outside. For a 100 by 60 rectangle with radius
// 10, the centre has qx -40 and qy -20, which gives -20 - 10 = -30, the way to the nearest edge.
double distance_outside(const QRectF& rect, double radius, double x, double y) {
    const double qx = std::abs(x - rect.center().x()) - (rect.width() / 2 - radius);
    const double qy = std::abs(y - rect.center().y()) - (rect.height() / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

void update_in_pieces(QWidget* widget, const QRegion& region) {
    for (const QRect& piece : region)
        widget->update(piece);
}

void TintedMask::reset(const QSize& size, qreal ratio) {
    _device_size = size * ratio;
    _pixels.assign(static_cast<std::size_t>(_device_size.width()) * _device_size.height(), 0);
    // The image uses the memory of _pixels without copying it, so what tint writes shows at once;
    // it must be made anew after assign, which may move that memory.
    _image = QImage(reinterpret_cast<uchar*>(_pixels.data()), _device_size.width(), _device_size.height(),
                    _device_size.width() * 4, QImage::Format_ARGB32_Premultiplied);
    _image.setDevicePixelRatio(ratio);
    _covered.clear();
}

void TintedMask::cover_from(const QImage& alpha) {
    for (int y = 0; y < alpha.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            cover(x, y, qAlpha(line[x]));
    }
}

// The offset is tied to the width set by reset, so x and y must lie inside that size. Levels of
// zero or less are left out.
void TintedMask::cover(int x, int y, int level) {
    if (level > 0)
        _covered.emplace_back(y * _device_size.width() + x, static_cast<quint8>(std::min(level, 255)));
}

void TintedMask::tint(const QColor& colour, float alpha_scale) {
    std::array<QRgb, 256> table;
    const float full = colour.alphaF() * alpha_scale;
    // The colours are premultiplied, as the image format demands: an opaque red of 200 at scale
    // 0.5 and level 255 becomes red 100, alpha 127.
    for (int level = 0; level < 256; ++level) {
        const float a = full * level / 255.0f;
        table[level] = qRgba(static_cast<int>(colour.red() * a), static_cast<int>(colour.green() * a),
                             static_cast<int>(colour.blue() * a), static_cast<int>(255 * a));
    }
    QRgb* pixels = _pixels.data();
    // Pixels are overwritten, not blended, so a new tint leaves nothing of the last one.
    for (const auto& [offset, level] : _covered)
        pixels[offset] = table[level];
}

} // namespace ui::card_shape
