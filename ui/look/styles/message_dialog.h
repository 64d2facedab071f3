#pragma once

#include <QString>

// Style texts of the question and message window.
namespace ui::look::message_dialog {

// The question or message itself.
inline const QString TEXT = QStringLiteral("color:#c4b4d8;font-size:13px;background:transparent;");
// Added to the dark Cancel button: a violet edge while it is the button Enter presses.
inline const QString DEFAULT_EDGE =
    QStringLiteral("QPushButton:default{border-color:#7c3aed;color:#c4b4d8;}");

} // namespace ui::look::message_dialog
