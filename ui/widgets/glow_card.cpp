#include "ui/widgets/glow_card.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QStyleOption>
#include <cmath>

namespace ui {

namespace {

constexpr int SHEET_RADIUS = 18;
// A drop shadow of blur radius 45 falls off outside the shape as 0.5 × exp(−d / 8.9) of its colour's
// alpha (measured on Qt's own drop-shadow effect); the window margin shows the first 8 px of it.
constexpr double GLOW_DECAY = 8.9;
constexpr int GLOW_STOPS = 12;

double glow_intensity(double distance) {
    return 0.5 * std::exp(-std::max(0.0, distance) / GLOW_DECAY);
}

QColor with_alpha(const QColor& colour, double factor) {
    QColor result = colour;
    result.setAlphaF(static_cast<float>(colour.alphaF() * factor));
    return result;
}

// The region a change of edge colour touches: a band of `band` px inside `rect` along its edges,
// widened to `corner` × `corner` squares at the corners.
QRegion edge_region(const QRect& rect, int band, int corner) {
    return QRegion(rect) - QRegion(rect.adjusted(corner, band, -corner, -band)) -
           QRegion(rect.adjusted(band, corner, -band, -corner));
}

} // namespace

// Paints the card's glow in the window margin around it; lies below the card and takes no input.
class GlowHalo : public QWidget {
public:
    GlowHalo(GlowCard* card, QWidget* window) : QWidget(window), _card(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor colour = _card->glow_colour();
        if (!colour.isValid() || colour.alpha() == 0)
            return;
        QPainter painter(this);
        const QRect card = _card->geometry();
        const int r = _card->radius();
        const int reach =
            std::max({card.left(), card.top(), width() - card.right(), height() - card.bottom()});
        _paint_sides(painter, card, r, reach, colour);
        _paint_corners(painter, card, r, reach, colour);
    }

private:
    GlowCard* _card;

    static void _set_stops(QGradient& gradient, double start, double span, double reach,
                           const QColor& colour) {
        for (int i = 0; i <= GLOW_STOPS; ++i) {
            const double d = reach * i / GLOW_STOPS;
            gradient.setColorAt((start + d) / span, with_alpha(colour, glow_intensity(d)));
        }
    }

    static void _paint_side(QPainter& painter, const QRect& strip, QPointF from, QPointF to, double reach,
                            const QColor& colour) {
        QLinearGradient gradient(from, to);
        _set_stops(gradient, 0.0, reach, reach, colour);
        painter.fillRect(strip, gradient);
    }

    static void _paint_sides(QPainter& painter, const QRect& c, int r, int reach, const QColor& colour) {
        const double x0 = c.left(), y0 = c.top(), x1 = c.right() + 1, y1 = c.bottom() + 1;
        _paint_side(painter, QRect(c.left() + r, c.top() - reach, c.width() - 2 * r, reach), {x0, y0},
                    {x0, y0 - reach}, reach, colour);
        _paint_side(painter, QRect(c.left() + r, c.bottom() + 1, c.width() - 2 * r, reach), {x0, y1},
                    {x0, y1 + reach}, reach, colour);
        _paint_side(painter, QRect(c.left() - reach, c.top() + r, reach, c.height() - 2 * r), {x0, y0},
                    {x0 - reach, y0}, reach, colour);
        _paint_side(painter, QRect(c.right() + 1, c.top() + r, reach, c.height() - 2 * r), {x1, y0},
                    {x1 + reach, y0}, reach, colour);
    }

    static void _paint_corners(QPainter& painter, const QRect& c, int r, int reach, const QColor& colour) {
        const int size = r + reach;
        // Corner squares reach diagonally beyond r + reach; the gradient pads with its last stop.
        const double span = r + reach * 1.5;
        const QPointF centres[4] = {{c.left() + r * 1.0, c.top() + r * 1.0},
                                    {c.right() + 1.0 - r, c.top() + r * 1.0},
                                    {c.left() + r * 1.0, c.bottom() + 1.0 - r},
                                    {c.right() + 1.0 - r, c.bottom() + 1.0 - r}};
        const QRect squares[4] = {QRect(c.left() - reach, c.top() - reach, size, size),
                                  QRect(c.right() + 1 - r, c.top() - reach, size, size),
                                  QRect(c.left() - reach, c.bottom() + 1 - r, size, size),
                                  QRect(c.right() + 1 - r, c.bottom() + 1 - r, size, size)};
        for (int i = 0; i < 4; ++i) {
            QRadialGradient gradient(centres[i], span);
            gradient.setColorAt(0.0, with_alpha(colour, glow_intensity(0)));
            _set_stops(gradient, r, span, reach * 1.5, colour);
            painter.fillRect(squares[i], gradient);
        }
    }
};

GlowCard::GlowCard(QWidget* window) : QWidget(window), _halo(new GlowHalo(this, window)) {
    _halo->lower();
}

std::optional<GlowCard::Look> GlowCard::_parse(const QString& style) {
    static const QRegularExpression background(QStringLiteral(R"(background\s*:\s*([^;}]+))"));
    static const QRegularExpression border(QStringLiteral(R"(border\s*:\s*([\d.]+)px\s+solid\s+([^;}]+))"));
    static const QRegularExpression radius(QStringLiteral(R"(border-radius\s*:\s*(\d+)px)"));
    const auto bg = background.match(style);
    const auto bd = border.match(style);
    const auto rd = radius.match(style);
    if (!bg.hasMatch() || !bd.hasMatch() || !rd.hasMatch())
        return std::nullopt;
    Look look{parse_css_colour(bg.captured(1)), parse_css_colour(bd.captured(2)), bd.captured(1).toDouble(),
              rd.captured(1).toInt()};
    if (!look.background.isValid() || !look.border.isValid())
        return std::nullopt;
    return look;
}

void GlowCard::set_card_style(const QString& style) {
    if (style == _style_text)
        return;
    const int old_radius = radius();
    _style_text = style;
    _look = _parse(style);
    if (radius() != old_radius) {
        update();
        _halo->update();
    } else {
        _update_edges();
    }
}

void GlowCard::set_glow_colour(const QColor& colour) {
    if (colour == _glow)
        return;
    _glow = colour;
    // The margin and the card's corner squares; the card's straight middle parts cover the glow.
    const QRect card = geometry();
    const int r = radius();
    _halo->update(QRegion(_halo->rect()) - QRegion(card.adjusted(r, 0, -r, 0)) -
                  QRegion(card.adjusted(0, r, 0, -r)));
}

int GlowCard::radius() const {
    return _look ? _look->radius : SHEET_RADIUS;
}

void GlowCard::_update_edges() {
    update(edge_region(rect(), 3, radius() + 1));
}

void GlowCard::_place_halo() {
    _halo->setGeometry(QRect(QPoint(0, 0), parentWidget()->size()));
}

void GlowCard::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    _place_halo();
}

void GlowCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _place_halo();
}

void GlowCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!_look) {
        // No style text: the application style sheet's card rule draws the card.
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = _look->border_width;
    QPainterPath outer;
    outer.addRoundedRect(QRectF(rect()), _look->radius, _look->radius);
    painter.fillPath(outer, _look->background);
    if (w > 0.0) {
        painter.setPen(QPen(_look->border, w));
        painter.setBrush(Qt::NoBrush);
        const double inner_radius = std::max(0.0, _look->radius - w / 2);
        painter.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), inner_radius,
                                inner_radius);
    }
}

QColor parse_css_colour(const QString& text) {
    static const QRegularExpression functional(
        QStringLiteral(R"(^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*([\d.]+)\s*)?\)$)"));
    const QString trimmed = text.trimmed();
    const auto match = functional.match(trimmed);
    if (!match.hasMatch())
        return QColor::fromString(trimmed);
    QColor colour(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (match.hasCaptured(4))
        colour.setAlphaF(static_cast<float>(match.captured(4).toDouble()));
    return colour;
}

} // namespace ui
