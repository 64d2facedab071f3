#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class QBrush;
class QPainter;
class QRegion;

// Painting in bands of under 96 device rows. Qt's raster engine hands a fill or a blit of 96 scan
// lines or more to its thread pool; for the small pieces an animation repaints every frame, waking
// the pool costs many times the painting itself.
namespace ui::banded {

inline constexpr int BAND_ROWS = 90; // device rows

// Fills `rect` (logical coordinates) with the brush.
void fill(QPainter& painter, const QRectF& rect, const QBrush& brush);
// Draws `source` (device pixels of `image`; all of it when empty) with its top left at `at`.
void draw(QPainter& painter, QPoint at, const QImage& image, QRect source = {});
// Draws the parts of `image`, placed with its top left at `origin`, that lie in `region`, each
// piece under a clip of its own rectangle: under the many-rectangle clip of a repaint, Qt would
// blend the pixels span by span rather than row by row.
void blit_pieces(QPainter& painter, const QImage& image, QPoint origin, const QRegion& region);

} // namespace ui::banded
