/*
 * Draws the card from cached pixels and passes its shape and glow colour to a sibling halo.
 * set_look() works out how much a change affects and asks for a repaint of either the edge band or
 * the whole card. paintEvent() then has _ensure_base() and _ensure_arcs() rebuild whatever no
 * longer fits its key, and copies the results. The edge band is cached separately because border
 * changes repaint it alone.
 */
#include "ui/widgets/glow_card.h"

#include <cstring>

#include "ui/widgets/banded_paint.h"
#include "ui/widgets/card_shape.h"
#include "ui/widgets/glow_halo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <algorithm>
#include <cstring>

namespace ui {

using banded::blit_pieces;

namespace {

constexpr int SHEET_RADIUS = 18;

} // namespace

GlowCard::GlowCard(QWidget* window) : QWidget(window), _halo(new GlowHalo(window)) {
    // The halo is created after the card and would otherwise lie on top of it.
    _halo->lower();
}

// The returned reference is to a member that the next call after a change of size or radius
// overwrites.
const QRegion& GlowCard::_edge_region() {
    if (_edge_size != size() || _edge_radius != radius()) {
        _edge_size = size();
        _edge_radius = radius();
        _edge = card_shape::edge_region(rect(), _edge_radius);
    }
    return _edge;
}

void GlowCard::set_card_style(const QString& style) {
    if (style == _style_text)
        return;
    set_look(parse_card_style(style));
    // Has to follow set_look(), which clears the stored text.
    _style_text = style;
}

QString GlowCard::card_style() const {
    if (_style_text)
        return *_style_text;
    return _look ? card_style_text(*_look) : QString();
}

// A new radius repaints everything and reshapes the halo. A new background, or gaining or losing
// the look, raises the revision and may still spare the inside. Any other change, such as the
// border colour, repaints the edge band and leaves the revision alone.
void GlowCard::set_look(const std::optional<CardLook>& look) {
    // Cleared even when the look is equal, so that card_style() describes the look last set and
    // not an older text.
    _style_text.reset();
    if (look == _look)
        return;
    const int old_radius = radius();
    const bool had_look = _look.has_value();
    const QColor old_background = had_look ? _look->background : QColor();
    _look = look;
    if (radius() != old_radius) {
        ++_revision;
        _follow_geometry();
        update();
    } else if (had_look != _look.has_value() || (_look && _look->background != old_background)) {
        ++_revision;
        // The sheet's look handed over to the same look painted here (the border's first step)
        // leaves the inside as it was: repainting the whole window for it would stall a frame.
        if (_inside_unchanged())
            card_shape::update_in_pieces(this, _edge_region());
        else
            update();
    } else {
        card_shape::update_in_pieces(this, _edge_region());
    }
}

void GlowCard::set_glow_colour(const QColor& colour) {
    _halo->set_colour(colour);
}

QColor GlowCard::glow_colour() const {
    return _halo->colour();
}

void GlowCard::set_scan_lines(bool on) {
    _scan_lines = on;
    ++_revision;
    update();
}

int GlowCard::radius() const {
    return _look ? _look->radius : SHEET_RADIUS;
}

void GlowCard::_follow_geometry() {
    // The halo fills the window from its origin, so the card's geometry, which is in window
    // coordinates, holds in the halo unchanged. The card must have a parent here.
    _halo->setGeometry(QRect(QPoint(0, 0), parentWidget()->size()));
    _halo->set_shape(geometry(), radius());
}

void GlowCard::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    _follow_geometry();
}

void GlowCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _follow_geometry();
}

bool GlowCard::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        // The card paints the style sheet's look itself, from a cache; Qt painting it as well, in
        // one piece under every repaint, would cost more than the rest of the window.
        setAttribute(Qt::WA_StyledBackground, false);
        // The key records that the style sheet is in use, not what it says, so a new sheet could
        // look different under an equal key. Dropping the key forces a redraw.
        _base_key.reset();
        ++_revision;
    }
    return handled;
}

void GlowCard::_paint_scan_lines(QPainter& painter) const {
    if (!_scan_lines)
        return;
    QImage tile(1, 4, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    tile.setPixelColor(0, 3, QColor(0, 0, 0, 15));
    // Without the clip the lines would also darken the transparent corners outside the rounded
    // shape.
    painter.setClipRegion(card_shape::rounded_region(rect(), radius()));
    painter.fillRect(rect(), QBrush(tile));
}

void GlowCard::_ensure_base() {
    const qreal ratio = devicePixelRatioF();
    const BaseKey key{size(), ratio, !_look, _look ? _look->background.rgba() : 0u, radius(), _scan_lines};
    if (_base_key == key)
        return;
    _paint_base(key);
    _edge_base.clear();
    for (const QRect& area : _edge_region()) {
        // Rounded outwards to whole device pixels, so no partly covered pixel is lost: at ratio
        // 1.25 an area from x = 3 with width 5 spans 3.75 to 10 and copies pixels 3 to 9.
        const QRect device =
            QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio)
                .toAlignedRect();
        QImage pixels = _base.copy(device);
        pixels.setDevicePixelRatio(ratio);
        _edge_base.push_back({area, pixels});
    }
}

// Renders the new base at once and compares it with the old one outside the edge band. With no
// earlier base there is nothing to compare, so the answer is no and the caller repaints
// everything.
bool GlowCard::_inside_unchanged() {
    if (!_base_key)
        return false;
    // Keeps the old pixels without a deep copy, since _paint_base() assigns a new image instead of
    // drawing into this one.
    const QImage before = _base;
    _ensure_base();
    if (_base.size() != before.size())
        return false;
    const qreal ratio = _base.devicePixelRatio();
    for (const QRect& area : QRegion(rect()).subtracted(_edge_region())) {
        const QRect device =
            QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio)
                .toAlignedRect()
                .intersected(_base.rect());
        // Four bytes per pixel in this format. Rows are compared one by one because the area may
        // span just part of each line.
        const auto bytes = static_cast<std::size_t>(device.width()) * 4;
        for (int y = device.top(); y <= device.bottom(); ++y)
            if (std::memcmp(before.constScanLine(y) + device.left() * 4,
                            _base.constScanLine(y) + device.left() * 4, bytes) != 0)
                return false;
    }
    return true;
}

void GlowCard::_paint_base(const BaseKey& key) {
    const qreal ratio = key.ratio;
    _base_key = key;
    _base = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    _base.setDevicePixelRatio(ratio);
    _base.fill(Qt::transparent);
    QPainter painter(&_base);
    if (_look) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), _look->radius, _look->radius);
        painter.fillPath(shape, _look->background);
    } else {
        QStyleOption option;
        option.initFrom(this);
        // Called directly because event() switches off Qt's own styled background for this widget.
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    _paint_scan_lines(painter);
}

// Works in two stages: a new radius, width or pixel ratio redraws the masks, while a new colour
// merely tints them again.
void GlowCard::_ensure_arcs() {
    const ArcKey shape{radius(), _look->border_width, devicePixelRatioF()};
    if (_arcs_shape != shape) {
        _arcs_shape = shape;
        // An invalid colour makes the check below tint the fresh masks, even if the border colour
        // is the same as before.
        _arcs_colour = QColor();
        const int r = shape.radius;
        const double w = shape.width;
        // Each r by r image shows one quarter of a circle 2r wide, shifted so that the wanted
        // quarter falls inside: top left, top right, bottom left, bottom right. paintEvent() pairs
        // them by index with the corner squares, so both orders must agree.
        const QPointF circle_origins[4] = {{0, 0}, {-1.0 * r, 0}, {0, -1.0 * r}, {-1.0 * r, -1.0 * r}};
        for (int i = 0; i < 4; ++i) {
            QImage arc(QSize(r, r) * shape.ratio, QImage::Format_ARGB32_Premultiplied);
            arc.setDevicePixelRatio(shape.ratio);
            arc.fill(Qt::transparent);
            QPainter painter(&arc);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::white, w));
            // Moved inwards by half the pen width, so a 2 px stroke covers the outermost 2 px of
            // the card and is not cut off at the image's edge.
            painter.drawEllipse(
                QRectF(circle_origins[i], QSizeF(2.0 * r, 2.0 * r)).adjusted(w / 2, w / 2, -w / 2, -w / 2));
            painter.end();
            _arcs[i].reset(QSize(r, r), shape.ratio);
            _arcs[i].cover_from(arc);
        }
    }
    if (_arcs_colour != _look->border) {
        _arcs_colour = _look->border;
        for (auto& arc : _arcs)
            arc.tint(_arcs_colour);
    }
}

// Every piece comes from a cache: a repaint of the thin edge band copies pixels and fills the
// straight border lines, and draws no curve.
void GlowCard::paintEvent(QPaintEvent* event) {
    _ensure_base();
    QPainter painter(this);
    // The inside comes from the full image and the band from its own copies, so the two never
    // paint the same pixel.
    blit_pieces(painter, _base, QPoint(0, 0), event->region() - _edge_region());
    for (const EdgePiece& piece : _edge_base)
        blit_pieces(painter, piece.pixels, piece.area.topLeft(), event->region() & piece.area);
    // With no look set, any border from the style sheet is already part of the base.
    if (!_look || _look->border_width <= 0.0)
        return;
    _ensure_arcs();
    const int r = radius();
    // The straight lines stop where the arcs begin: a card 400 wide with radius 18 has horizontal
    // lines of 364.
    const double w = _look->border_width, long_side = width() - 2.0 * r, tall_side = height() - 2.0 * r;
    painter.fillRect(QRectF(r, 0, long_side, w), _look->border);
    painter.fillRect(QRectF(r, height() - w, long_side, w), _look->border);
    banded::fill(painter, QRectF(0, r, w, tall_side), _look->border);
    banded::fill(painter, QRectF(width() - w, r, w, tall_side), _look->border);
    const auto squares = card_shape::corner_squares(rect(), r);
    for (int i = 0; i < 4; ++i) {
        if (event->region().intersects(squares[i]))
            painter.drawImage(squares[i].topLeft(), _arcs[i].image());
    }
}

} // namespace ui
