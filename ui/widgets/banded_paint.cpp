/*
 * Cuts fills and image draws into horizontal bands, each its own QPainter call. fill and
 * blit_pieces step in logical rows of the painter's device, while draw steps in the image's own
 * pixels and turns the offset back into logical units.
 */
#include "ui/widgets/banded_paint.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <algorithm>

namespace ui::banded {

namespace {

// Logical rows per band on the painter's device.
double band_height(const QPainter& painter) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    return std::max(1.0, std::floor(BAND_ROWS / ratio));
}

} // namespace

void fill(QPainter& painter, const QRectF& rect, const QBrush& brush) {
    const double rows = band_height(painter);
    for (double top = rect.top(); top < rect.bottom(); top += rows)
        painter.fillRect(QRectF(rect.left(), top, rect.width(), std::min(rows, rect.bottom() - top)), brush);
}

void draw(QPainter& painter, QPoint at, const QImage& image, QRect source) {
    if (source.isNull())
        source = image.rect();
    const qreal ratio = image.devicePixelRatio();
    // At ratio 2 this is 45 * 2 = 90 image rows, which the division below places 45 logical rows
    // apart.
    const int rows = std::max(1, static_cast<int>(std::floor(BAND_ROWS / ratio)) * static_cast<int>(ratio));
    for (int top = source.top(); top <= source.bottom(); top += rows) {
        // bottom() is the last row itself, hence the + 1: 100 rows give bands of 90 and 10.
        const QRect band(source.left(), top, source.width(), std::min(rows, source.bottom() + 1 - top));
        painter.drawImage(QPointF(at) + QPointF(0, (top - source.top()) / ratio), image, band);
    }
}

void blit_pieces(QPainter& painter, const QImage& image, QPoint origin, const QRegion& region) {
    if (region.isEmpty())
        return;
    const int rows = static_cast<int>(band_height(painter));
    for (const QRect& piece : region) {
        for (int top = piece.top(); top <= piece.bottom(); top += rows) {
            painter.setClipRect(
                QRect(piece.left(), top, piece.width(), std::min(rows, piece.bottom() + 1 - top)));
            painter.drawImage(origin, image);
        }
    }
    // Clipping ends up off, even if the caller had set a clip; only an empty region leaves it
    // alone.
    painter.setClipping(false);
}

} // namespace ui::banded
