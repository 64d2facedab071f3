/*
 * Draws a label's text shortened to the current width and keeps the tooltip in step with what is
 * cut off.
 */
#include "ui/list/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace ui::list {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::set_text(const QString& text) {
    // QLabel::setText alone would leave the old tooltip in place until the next resize.
    setText(text);
    _update_tip();
}

QString ElidedLabel::shown_text() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const {
    // A minimum width of 0 lets a layout shrink the label below its text's width.
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          shown_text(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    _update_tip();
}

void ElidedLabel::_update_tip() {
    setToolTip(shown_text() == text() ? QString() : text());
}

} // namespace ui::list
