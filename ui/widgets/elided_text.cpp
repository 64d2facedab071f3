/*
 * Cuts the text of labels and buttons to the width they have at the moment of painting.
 * shown_text() asks the subclass for that width through _text_width(), and both paint handlers
 * draw its result, leaving text() untouched. Nothing is cached, so a resize or a new text needs no
 * extra bookkeeping.
 */
#include "ui/widgets/elided_text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

namespace ui {

template <typename Base> QString Elided<Base>::shown_text() const {
    // Each line is cut on its own, so a two-line text keeps both lines.
    QStringList lines = this->text().split(QLatin1Char('\n'));
    // The width can come out negative when margins and indent exceed the widget, hence the floor
    // of 0.
    for (QString& line : lines)
        line = this->fontMetrics().elidedText(line, Qt::ElideRight, qMax(0, _text_width()));
    return lines.join(QLatin1Char('\n'));
}

template <typename Base> bool Elided<Base>::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && elided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), this->text(), this);
        return true;
    }
    return Base::event(event);
}

// The template's members are defined in this file, so other files can link only against the bases
// instantiated here; a further base needs its own line.
template class Elided<QLabel>;
template class Elided<QPushButton>;

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : Elided<QLabel>(text, parent) {
    // The label takes the width its row has and never asks for the width of its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QRect ElidedLabel::_text_rect() const {
    // Measuring and painting both use this rectangle, so the text is cut to exactly the width it
    // is drawn in.
    QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (indent() > 0)
        box.adjust(indent(), 0, 0, 0);
    return box;
}

int ElidedLabel::_text_width() const {
    return _text_rect().width();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, _text_rect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown_text(), foregroundRole());
}

ElidedButton::ElidedButton(const QString& text, QWidget* parent) : Elided<QPushButton>(text, parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

int ElidedButton::_text_width() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
}

void ElidedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the style option gets the cut text; the style still draws the rest of the button as
    // usual.
    option.text = shown_text();
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace ui
