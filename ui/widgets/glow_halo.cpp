#include "ui/widgets/glow_halo.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace ui {

namespace {

// A drop shadow of blur radius 45 falls off outside the shape as 0.5 × exp(−d / 8.9) of its
// colour's alpha (measured on Qt's own drop-shadow effect); the window margin shows its first 8 px.
constexpr double GLOW_DECAY = 8.9;
constexpr float GLOW_EDGE = 0.5f;

} // namespace

GlowHalo::GlowHalo(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void GlowHalo::set_shape(const QRect& card, int radius) {
    if (card == _card && radius == _radius && _glow.device_size() == size() * devicePixelRatioF())
        return;
    _card = card;
    _radius = radius;
    _layout();
    _glow.tint(_colour, GLOW_EDGE);
    update();
}

void GlowHalo::set_colour(const QColor& colour) {
    if (colour == _colour)
        return;
    _colour = colour;
    _glow.tint(_colour, GLOW_EDGE);
    card_shape::update_in_pieces(this, _glow_region());
}

QRegion GlowHalo::_glow_region() const {
    return QRegion(rect()) - QRegion(_card) + card_shape::edge_region(_card, _radius);
}

// The device pixels that carry glow: those outside the card's rectangle and those in its edge
// band, where the rounded corners let the glow through. Coverage 255 is the strength at the edge.
void GlowHalo::_layout() {
    const qreal ratio = devicePixelRatioF();
    _glow.reset(size(), ratio);
    const QRect bounds(QPoint(0, 0), _glow.device_size());
    for (const QRect& piece : _glow_region()) {
        const QRect device =
            QRectF(piece.x() * ratio, piece.y() * ratio, piece.width() * ratio, piece.height() * ratio)
                .toAlignedRect() &
            bounds;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                const double d = card_shape::distance_outside(QRectF(_card), _radius, (x + 0.5) / ratio,
                                                              (y + 0.5) / ratio);
                _glow.cover(x, y,
                            static_cast<int>(std::lround(255 * std::exp(-std::max(0.0, d) / GLOW_DECAY))));
            }
        }
    }
}

void GlowHalo::paintEvent(QPaintEvent* event) {
    if (!_colour.isValid())
        return;
    QPainter painter(this);
    card_shape::blit_in_bands(painter, _glow.image(), event->region());
}

} // namespace ui
