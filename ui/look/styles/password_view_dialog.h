#pragma once

#include <QString>

// Style texts of the entry view dialog.
namespace ui::look::password_view_dialog {

inline const QString SITE_NAME = QStringLiteral("color:white;font-size:14px;font-weight:700;");
// The read-only fields' shared start; each adds its text's look and closes the rule.
inline const QString READ_ONLY_FIELD = QStringLiteral("QLineEdit{background:#110e20;border:1px solid #2a1a40;"
                                                      "border-radius:9px;padding:0 14px;");
inline const QString USER_FIELD = READ_ONLY_FIELD + QStringLiteral("color:#c4b4d8;font-size:13px;}");
inline const QString PASSWORD_FIELD =
    READ_ONLY_FIELD + QStringLiteral("color:#c084fc;"
                                     "font-family:'JetBrains Mono','Consolas',monospace;"
                                     "font-size:14px;}"
                                     "QLineEdit:focus{border-color:#7b2fff;}");
// The entry's notes, read-only, in the user field's look.
inline const QString NOTES_FIELD = QStringLiteral("QTextEdit{background:#110e20;border:1px solid #2a1a40;"
                                                  "border-radius:9px;padding:4px 10px;color:#c4b4d8;"
                                                  "font-size:13px;}");
// "Copied ✓" on the copy button, until it returns to its own look.
inline const QString COPY_CONFIRMED =
    QStringLiteral("QPushButton{background:#0d1f14;color:#4ade80;border:1px solid #166534;"
                   "border-radius:10px;font-weight:700;font-size:13px;}");

} // namespace ui::look::password_view_dialog
