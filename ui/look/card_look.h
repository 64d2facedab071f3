#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace ui {

// What the main card looks like: the values a card style text of the form
//   QWidget#dashCard{background:#060410;border:1px solid rgba(123,47,255,0.55);border-radius:18px;}
// carries.
struct CardLook {
    QColor background;
    QColor border;
    double border_width = 0.0;
    int radius = 0;
    bool operator==(const CardLook&) const = default;
};

// The look a card style text describes; none when it has not all four values.
std::optional<CardLook> parse_card_style(const QString& style);
// The card style text of a look, the border's alpha (when not opaque) as a fraction with two decimals.
QString card_style_text(const CardLook& look);

// Reads "#rgb", "#rrggbb", a colour name, "rgb(r,g,b)" or "rgba(r,g,b,alpha fraction)".
QColor parse_css_colour(const QString& text);

} // namespace ui
