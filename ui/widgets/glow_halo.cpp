#include "ui/widgets/glow_halo.h"

#include "ui/widgets/banded_paint.h"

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
    const qreal ratio = devicePixelRatioF();
    if (card == _card && radius == _radius && !_pieces.empty() &&
        _pieces.front().glow.device_size() == _pieces.front().area.size() * ratio)
        return;
    _card = card;
    _radius = radius;
    _layout();
    _tint();
    update();
}

void GlowHalo::set_colour(const QColor& colour) {
    if (colour == _colour)
        return;
    _colour = colour;
    _tint();
    card_shape::update_in_pieces(this, _region);
}

void GlowHalo::_tint() {
    for (Piece& piece : _pieces)
        piece.glow.tint(_colour, GLOW_EDGE);
}

// The pixels that carry glow: those outside the card's rectangle and, in its corners, those of
// its edge band, where the rounded corners let the glow through (along the straight edges the
// opaque card covers it). Coverage 255 is the strength at the edge.
void GlowHalo::_layout() {
    const qreal ratio = devicePixelRatioF();
    QRegion corners;
    for (const QRect& square : card_shape::corner_squares(_card, _radius))
        corners += square;
    _region = QRegion(rect()) - QRegion(_card) + (card_shape::edge_region(_card, _radius) & corners);
    _pieces.clear();
    for (const QRect& area : _region) {
        Piece& piece = _pieces.emplace_back(Piece{area, {}});
        piece.glow.reset(area.size(), ratio);
        const QSize device = piece.glow.device_size();
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                const double d = card_shape::distance_outside(
                    QRectF(_card), _radius, area.x() + (x + 0.5) / ratio, area.y() + (y + 0.5) / ratio);
                piece.glow.cover(
                    x, y, static_cast<int>(std::lround(255 * std::exp(-std::max(0.0, d) / GLOW_DECAY))));
            }
        }
    }
}

void GlowHalo::paintEvent(QPaintEvent* event) {
    if (!_colour.isValid())
        return;
    QPainter painter(this);
    for (const Piece& piece : _pieces)
        banded::blit_pieces(painter, piece.glow.image(), piece.area.topLeft(), event->region() & piece.area);
}

} // namespace ui
