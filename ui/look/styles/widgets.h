#pragma once

#include <QString>

// The style texts of the small controls: the length stepper and the painted title-bar buttons.
namespace ui::look::widgets {

// A button that paints its own face: the sheet gives it no background or border.
inline const QString PAINTED_BUTTON = QStringLiteral("QPushButton{background:transparent;border:none;}");

// The length stepper's two arrow buttons and the number between them.
inline const QString STEPPER_ARROW = QStringLiteral(
    "QPushButton{background:rgba(123,47,255,0.18);color:#c084fc;border:1px solid rgba(123,47,255,0.35);"
    "border-radius:8px;font-size:18px;font-weight:700;padding:0;}"
    "QPushButton:hover{background:rgba(168,85,247,0.35);color:#e8d0ff;border-color:rgba(168,85,247,0.6);}"
    "QPushButton:pressed{background:rgba(168,85,247,0.55);}");
inline const QString STEPPER_NUMBER =
    QStringLiteral("color:#e0d0ff;font-size:15px;font-weight:800;background:transparent;border:none;");

} // namespace ui::look::widgets
