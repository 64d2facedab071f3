#include "ui/clipboard.h"

#include "core/vault_settings.h"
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

bool clearing_wanted(const ErrorDisplay& tell) {
    bool wanted = true;
    guarded(tell, [&wanted] { wanted = core::vault::get_auto_clear_clipboard(); });
    return wanted;
}

} // namespace

QMimeData* secret_mime_data(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
#if defined(Q_OS_WIN)
    // Registered clipboard formats that Windows' clipboard history, cloud clipboard and monitoring
    // tools honour; their presence (and the DWORD 0) keeps the content out of them.
    data->setData(QStringLiteral(
                      "application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\""),
                  QByteArray(4, '\0'));
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\""),
                  QByteArray(4, '\0'));
#elif defined(Q_OS_MACOS)
    // The pasteboard type that clipboard managers on macOS take as "do not record".
    data->setData(QStringLiteral("application/x-nspasteboard-concealed-type"), text.toUtf8());
#else
    // Klipper and the other freedesktop clipboard managers skip content carrying this hint.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
#endif
    return data;
}

void copy_secret(const QString& text, const ErrorDisplay& tell) {
    QMimeData* data = secret_mime_data(text);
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
