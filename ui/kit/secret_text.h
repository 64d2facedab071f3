#pragma once

class QByteArray;
class QLineEdit;
class QString;

// Secrets typed or shown in the windows leave no readable copy behind in the buffers this
// program owns: they are overwritten in place before they are let go.
namespace ui::secret_text {

// Overwrites the characters of `text` (when no other string shares them) and empties it.
void wipe(QString& text);
void wipe(QByteArray& bytes);

// Empties a field, overwriting the characters it held and dropping its undo history.
void wipe_field(QLineEdit* field);

} // namespace ui::secret_text
