/*
 * Converts between a card's style text and the CardLook values in it. parse_card_style picks the
 * four values out with patterns and passes both colours to parse_css_colour, while card_style_text
 * fills the dashboard's CARD template in the other direction. Nothing is kept between calls except
 * the compiled patterns.
 */
#include "ui/look/card_look.h"

#include "ui/look/styles/dashboard.h"

#include <QRegularExpression>

namespace ui {

std::optional<CardLook> parse_card_style(const QString& style) {
    static const QRegularExpression background(QStringLiteral(R"(background\s*:\s*([^;}]+))"));
    // Cannot match border-radius, since only spaces and a colon may follow the word.
    static const QRegularExpression border(QStringLiteral(R"(border\s*:\s*([\d.]+)px\s+solid\s+([^;}]+))"));
    static const QRegularExpression radius(QStringLiteral(R"(border-radius\s*:\s*(\d+)px)"));
    const auto bg = background.match(style);
    const auto bd = border.match(style);
    const auto rd = radius.match(style);
    if (!bg.hasMatch() || !bd.hasMatch() || !rd.hasMatch())
        return std::nullopt;
    CardLook look{parse_css_colour(bg.captured(1)), parse_css_colour(bd.captured(2)),
                  bd.captured(1).toDouble(), rd.captured(1).toInt()};
    if (!look.background.isValid() || !look.border.isValid())
        return std::nullopt;
    return look;
}

QString card_style_text(const CardLook& look) {
    const QColor& c = look.border;
    // name() gives #rrggbb without alpha, so only an opaque border may use it; alpha 140 is
    // written as 0.55 (140 / 255 = 0.549).
    const QString border = c.alpha() == 255 ? c.name()
                                            : QStringLiteral("rgba(%1,%2,%3,%4)")
                                                  .arg(c.red())
                                                  .arg(c.green())
                                                  .arg(c.blue())
                                                  .arg(QString::number(c.alpha() / 255.0, 'f', 2));
    // The first call fills %1 to %3, which leaves %4 as the lowest marker for the radius.
    return look::dashboard::CARD.arg(look.background.name(), QString::number(look.border_width), border)
        .arg(look.radius);
}

QColor parse_css_colour(const QString& text) {
    static const QRegularExpression functional(
        QStringLiteral(R"(^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*([\d.]+)\s*)?\)$)"));
    const QString trimmed = text.trimmed();
    const auto match = functional.match(trimmed);
    if (!match.hasMatch())
        return QColor::fromString(trimmed);
    QColor colour(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Without a fourth number, as in rgb(1,2,3), the colour stays opaque.
    if (match.hasCaptured(4))
        colour.setAlphaF(static_cast<float>(match.captured(4).toDouble()));
    return colour;
}

} // namespace ui
