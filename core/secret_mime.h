#pragma once

class QMimeData;
class QString;

namespace core {

// The clipboard contents for a secret: the text plus the platform's marker that asks clipboard
// managers and the system clipboard history not to keep it. The caller owns the result. Shared
// by the desktop and the phone, so a copy is marked the same way on both.
QMimeData* secret_mime_data(const QString& text);

} // namespace core
