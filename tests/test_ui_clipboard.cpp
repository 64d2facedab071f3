/*
 * Checks how secrets are put on the clipboard and taken off again. copy_secret places the text
 * with a hint for clipboard managers and, unless the setting is off, starts a one-shot timer that
 * empties the clipboard later. clear_own_secret is the early way out: it stops that timer and
 * empties the clipboard only if the secret is still there. The clipboard and the timer are shared
 * by the tests, so each one starts by clearing both.
 */
#include "core/secret_mime.h"
#include "core/vault_settings.h"
#include "support/pending_timers.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/kit/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include <QtTest>
#include <memory>

class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row too; otherwise a clear armed by one row would still be pending in
    // the next.
    void init() { ui::clipboard::clear_own_secret(); }
    void secret_carries_text_and_hint();
    void copy_then_clear();
    void every_copy_arms_one_clear_data();
    void every_copy_arms_one_clear();
    void own_clear_drops_the_pending_clear();
};

void ClipboardTest::secret_carries_text_and_hint() {
    testing_support::TestHome home;
    // The caller owns the returned data here, because it is never handed to a clipboard that would
    // take it over.
    const std::unique_ptr<QMimeData> data(core::secret_mime_data(QStringLiteral("p@ss wörd")));
    QCOMPARE(data->text(), QStringLiteral("p@ss wörd"));
#if defined(Q_OS_WIN)
    QVERIFY(data->hasFormat(QStringLiteral(
        "application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\"")));
    // Four zero bytes are a DWORD of 0, which asks Windows to keep the content out of the
    // clipboard history.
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

void ClipboardTest::every_copy_arms_one_clear_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("armed");
    QTest::newRow("on") << QByteArray(R"({"auto_clear_clipboard": true})") << true;
    QTest::newRow("off") << QByteArray(R"({"auto_clear_clipboard": false})") << false;
    QTest::newRow("never set") << QByteArray("{}") << true;
    // A null array means that no file is written at all, unlike "{}", which is a settings file
    // without this setting.
    QTest::newRow("no settings file") << QByteArray() << true;
    // An error must not leave a secret behind: unreadable settings count as on.
    QTest::newRow("unreadable settings") << QByteArray("{not json") << true;
}

void ClipboardTest::every_copy_arms_one_clear() {
    QFETCH(QByteArray, config);
    QFETCH(bool, armed);
    testing_support::TestHome home;
    if (!config.isNull())
        testing_support::write_raw(core::vault::CONFIG_FILE(), config);
    // The timer is fetched before the first copy, and the checks below rely on later copies using
    // this same object.
    QTimer* timer = ui::clipboard::clear_timer();
    ui::clipboard::copy_secret(QStringLiteral("first"));
    QCOMPARE(timer->isActive(), armed);
    if (!armed)
        return;
    QVERIFY(timer->isSingleShot());
    // A second copy counts afresh from itself.
    timer->start(5000);
    ui::clipboard::copy_secret(QStringLiteral("second"));
    // The wait was cut to 5000 ms just before, so a full 30000 ms proves that the second copy
    // started the timer again.
    QCOMPARE(timer->interval(), 30000);
    QVERIFY(timer->remainingTime() > 5000);
    QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere since"));
    // Fires the timer at once instead of waiting 30 seconds.
    testing_support::fire(timer);
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty()); // emptied whatever it held by then
}

void ClipboardTest::own_clear_drops_the_pending_clear() {
    testing_support::TestHome home;
    QClipboard* clipboard = QGuiApplication::clipboard();
    ui::clipboard::copy_secret(QStringLiteral("secret"));
    // True means that the secret was still on the clipboard and has been removed.
    QVERIFY(ui::clipboard::clear_own_secret());
    QVERIFY(clipboard->text().isEmpty());
    QVERIFY(!ui::clipboard::clear_timer()->isActive());

    // Something copied since is not ours to empty, and no clear stays pending for it either.
    ui::clipboard::copy_secret(QStringLiteral("secret"));
    clipboard->setText(QStringLiteral("the user's own text"));
    // False means that the clipboard was left alone, yet the pending clear is dropped as well.
    // Otherwise the timer would later empty the user's own text.
    QVERIFY(!ui::clipboard::clear_own_secret());
    QCOMPARE(clipboard->text(), QStringLiteral("the user's own text"));
    QVERIFY(!ui::clipboard::clear_timer()->isActive());
}

QTEST_MAIN(ClipboardTest)
#include "test_ui_clipboard.moc"
