#pragma once

#include <QPushButton>
#include <QString>

namespace ui {

// The shared set-up of the self-painted title-bar buttons: 36 × 36, pointing hand, a tool tip and
// no face of the style sheet's own.
inline void set_up_title_button(QPushButton& button, const QString& tool_tip) {
    button.setFixedSize(36, 36);
    button.setCursor(Qt::PointingHandCursor);
    button.setToolTip(tool_tip);
    button.setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
}

} // namespace ui
