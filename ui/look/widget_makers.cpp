/*
 * Builds a parentless label; whoever calls it must place it in a layout or parent.
 */
#include "ui/look/widget_makers.h"

#include <QLabel>

namespace ui {

QLabel* styled_label(const QString& text, const QString& style, Qt::TextFormat format) {
    auto* label = new QLabel(text);
    label->setTextFormat(format);
    label->setStyleSheet(style);
    return label;
}

} // namespace ui
