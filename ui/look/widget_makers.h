#pragma once

#include <QString>
#include <Qt>

class QLabel;

namespace ui {

// A label with its text and its own style text. Texts that come from the user or a file are shown
// as written with Qt::PlainText, never read as markup.
QLabel* styled_label(const QString& text, const QString& style, Qt::TextFormat format = Qt::AutoText);

} // namespace ui
