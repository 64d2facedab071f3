#include "ui/kit/secret_text.h"

#include <QByteArray>
#include <QLineEdit>
#include <QString>
#include <openssl/crypto.h>

namespace ui::secret_text {

void wipe(QString& text) {
    // A shared buffer is still in use elsewhere: writing it would change that other string.
    if (!text.isEmpty() && text.isDetached())
        OPENSSL_cleanse(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    text = QString();
}

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty() && bytes.isDetached())
        OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes = QByteArray();
}

void wipe_field(QLineEdit* field) {
    if (!field)
        return;
    // text() shares the field's own buffer; once the field lets go of it (setText also drops the
    // undo history, which clear() would extend), this copy is its only holder and can be wiped.
    QString held = field->text();
    field->setText(QString());
    wipe(held);
}

} // namespace ui::secret_text
