/*
 * Puts a secret on the system clipboard, remembers it, and later empties the clipboard if that
 * text is still there. copy() starts the timer, and both expire() and the destructor end in
 * clear_own().
 */
#include "phone/secret_clipboard.h"

#include "core/secret_mime.h"
#include "core/vault_settings.h"
#include "phone/store_action.h"

#include <QClipboard>
#include <QGuiApplication>

namespace phone {

SecretClipboard::SecretClipboard(QObject* parent) : QObject(parent) {
    _timer.setSingleShot(true);
    _timer.setInterval(CLEAR_AFTER_MS);
    connect(&_timer, &QTimer::timeout, this, &SecretClipboard::expire);
}

SecretClipboard::~SecretClipboard() {
    clear_own();
}

void SecretClipboard::copy(const QString& secret) {
    QGuiApplication::clipboard()->setMimeData(core::secret_mime_data(secret));
    _copied = secret;
    // Starts as true, so that a store error while reading the setting still leaves the clearing
    // armed.
    bool auto_clear = true;
    run_store_action([&] { auto_clear = core::vault::get_auto_clear_clipboard(); }, nullptr);
    // Starting a running timer restarts it: a second copy gets the full delay again.
    if (auto_clear)
        _timer.start();
    else
        _timer.stop();
}

void SecretClipboard::expire() {
    _timer.stop();
    clear_own();
}

void SecretClipboard::clear_own() {
    _timer.stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!_copied.isEmpty() && clipboard->text() == _copied)
        clipboard->clear();
    _copied.fill(QLatin1Char(' '));
    _copied.clear();
}

} // namespace phone
