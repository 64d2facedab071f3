#include "support/test_home.h"
#include "ui/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QtTest>
#include <memory>

class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void secret_carries_text_and_hint();
    void copy_then_clear();
};

void ClipboardTest::secret_carries_text_and_hint() {
    testing_support::TestHome home;
    const std::unique_ptr<QMimeData> data(ui::clipboard::secret_mime_data(QStringLiteral("p@ss wörd")));
    QCOMPARE(data->text(), QStringLiteral("p@ss wörd"));
#if defined(Q_OS_WIN)
    QVERIFY(data->hasFormat(QStringLiteral(
        "application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\"")));
    QCOMPARE(
        data->data(QStringLiteral("application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\"")),
        QByteArray(4, '\0'));
#elif defined(Q_OS_MACOS)
    QVERIFY(data->hasFormat(QStringLiteral("application/x-nspasteboard-concealed-type")));
#else
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
#endif
}

void ClipboardTest::copy_then_clear() {
    testing_support::TestHome home;
    QClipboard* clipboard = QGuiApplication::clipboard();
    ui::clipboard::copy_secret(QStringLiteral("Xy7!abc"));
    QCOMPARE(clipboard->text(), QStringLiteral("Xy7!abc"));
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
             QByteArrayLiteral("secret"));
#endif
    ui::clipboard::clear();
    QVERIFY(clipboard->text().isEmpty());
}

QTEST_MAIN(ClipboardTest)
#include "test_ui_clipboard.moc"
