#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <array>
#include <utility>
#include <vector>

class QBrush;
class QImage;
class QPainter;
class QWidget;

// Geometry and painting helpers of the main card and its glow, shared by GlowCard and GlowHalo.
namespace ui::card_shape {

// The border and its antialiasing, measured in from the card's edge.
inline constexpr int EDGE_BAND = 3;

// The four R × R corner squares of a rectangle: top-left, top-right, bottom-left, bottom-right.
std::array<QRect, 4> corner_squares(const QRect& rect, int radius);

// A rounded rectangle to whole pixels (corner pixels cut by the curve count as inside).
QRegion rounded_region(const QRect& rect, int radius);

// Where a change of border colour shows: a band along the sides and, in each corner, every pixel
// outside the circle the band's inner edge follows, covered by two rectangles (few rectangles keep
// a repaint cheap; each costs Qt a pass of its own).
QRegion edge_region(const QRect& rect, int radius);

// Signed distance from the point to the rounded rectangle's outline (negative inside).
double distance_outside(const QRectF& rect, double radius, double x, double y);

// Qt widens the update of a region made of many rectangles to their bounding rectangle (here the
// whole window), so the thin pieces along the edge are updated one rectangle at a time.
void update_in_pieces(QWidget* widget, const QRegion& region);

// A shape's coverage, one level from 1 to 255 per device pixel it touches, turned into the
// premultiplied pixels of one colour. A new colour costs a table of 256 entries and one store per
// covered pixel, which is what lets the border and the glow change colour at every frame.
class TintedMask {
public:
    // An empty mask of `size` logical pixels.
    void reset(const QSize& size, qreal ratio);
    // Coverage from the alpha of an image of the same size.
    void cover_from(const QImage& alpha);
    void cover(int x, int y, int level);
    void tint(const QColor& colour, float alpha_scale = 1.0f);

    const QImage& image() const { return _image; }
    QSize device_size() const { return _device_size; }

private:
    QSize _device_size;
    // Our own buffer: writing through QImage::bits() would copy the image whenever a paint shared it.
    std::vector<QRgb> _pixels;
    QImage _image;
    std::vector<std::pair<int, quint8>> _covered; // pixel offset, coverage level
};

} // namespace ui::card_shape
