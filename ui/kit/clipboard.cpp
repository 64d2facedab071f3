#include "ui/kit/clipboard.h"

#include "core/secret_mime.h"
#include "ui/kit/settings.h"
#include "ui/look/periods.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace ui::clipboard {

namespace {

// The contents copy_secret handed to the clipboard. The clipboard owns them and deletes them once
// anything else is copied, here or in another program, so the pointer also tells whether they
// are still there; no copy of the secret is kept to compare with.
QPointer<QMimeData>& last_secret() {
    static QPointer<QMimeData> data;
    return data;
}

// The settings the program holds decide; they are not read from the file at each copy.
bool clearing_wanted(const ErrorDisplay& tell) {
    const Settings& stored = settings();
    if (stored.read_error().isEmpty())
        return stored.on(core::vault::Switch::auto_clear_clipboard);
    if (tell)
        tell(stored.read_error());
    return true;
}

} // namespace

void copy_secret(const QString& text, const ErrorDisplay& tell) {
    QMimeData* data = core::secret_mime_data(text);
    QGuiApplication::clipboard()->setMimeData(data);
    last_secret() = data;
    if (clearing_wanted(tell))
        clear_timer()->start(period::CLIPBOARD_CLEAR_MS);
}

QTimer* clear_timer() {
    // Owned by the application, so it outlives every window that copied and ends with the program.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QGuiApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(period::CLIPBOARD_CLEAR_MS);
        QObject::connect(timer, &QTimer::timeout, [] { clear(); });
    }
    return timer;
}

void clear() {
    clear_timer()->stop();
    QGuiApplication::clipboard()->clear();
}

bool clear_own_secret() {
    clear_timer()->stop();
    QPointer<QMimeData>& secret = last_secret();
    QClipboard* board = QGuiApplication::clipboard();
    if (!secret || board->mimeData() != secret.data())
        return false;
    board->clear();
    secret.clear();
    return true;
}

} // namespace ui::clipboard
