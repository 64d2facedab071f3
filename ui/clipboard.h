#pragma once

class QMimeData;
class QString;

// The one way a password or user name reaches the system clipboard.
namespace ui::clipboard {

// The clipboard contents for a secret: the text plus the platform's marker that asks clipboard
// managers and the system clipboard history not to keep it. The caller owns the result.
QMimeData* secret_mime_data(const QString& text);

// Puts a secret text on the system clipboard, marked as above.
void copy_secret(const QString& text);

// Empties the system clipboard, whatever it holds.
void clear();

// Empties the system clipboard only while it still holds the last secret put there by
// copy_secret (not something copied since, by this program or another). True when it did.
bool clear_own_secret();

} // namespace ui::clipboard
