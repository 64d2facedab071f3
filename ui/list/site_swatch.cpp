/*
 * Paints a site's two colours as a vertical strip and as a rounded square behind a letter. In both
 * widgets the setter stores the colours and asks for a repaint, and paintEvent builds its gradient
 * from the stored colours and the current size.
 */
#include "ui/list/site_swatch.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui::list {

AccentStrip::AccentStrip(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle, so Qt need not paint the parent's background under it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AccentStrip::set_colours(const SiteColours& colours) {
    _colours = colours;
    update();
}

void AccentStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, _colours.first);
    fill.setColorAt(1, _colours.second);
    painter.fillRect(rect(), fill);
}

namespace {

// Its own font, whatever the application sheet gives the widget's: weight 900, 17 px.
const QFont& letter_font() {
    static const QFont font = [] {
        QFont letter;
        letter.setFamilies(
            {QStringLiteral("Outfit"), QStringLiteral("Segoe UI"), QStringLiteral("sans-serif")});
        letter.setPixelSize(17);
        letter.setWeight(QFont::Black);
        return letter;
    }();
    return font;
}

} // namespace

LetterAvatar::LetterAvatar(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void LetterAvatar::set_letter(const QString& letter, const SiteColours& colours) {
    _colours = colours;
    setText(letter);
    // New colours under an unchanged letter need a repaint of their own.
    update();
}

// Does not call QLabel::paintEvent, which would draw the text a second time in the widget's own
// font.
void LetterAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, width(), height());
    fill.setColorAt(0, _colours.first);
    fill.setColorAt(1, _colours.second);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 13, 13);
    painter.setPen(Qt::white);
    painter.setFont(letter_font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace ui::list
