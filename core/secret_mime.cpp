#include "core/secret_mime.h"

#include <QMimeData>
#include <QString>

namespace core {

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

} // namespace core
