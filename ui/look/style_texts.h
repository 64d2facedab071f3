#pragma once

#include <QString>

// Style texts that several windows quote whole. A text quoted in one place stays beside its widget.
namespace ui::look {

// A container that shows what lies under it.
inline const QString TRANSPARENT = QStringLiteral("background:transparent;");
// A window's red error line under its fields.
inline const QString ERROR_LINE = QStringLiteral("color:#f87171;font-size:11px;");

} // namespace ui::look
