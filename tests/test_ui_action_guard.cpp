#include "app/update_check.h"
#include "support/e2e_steps.h"
#include "support/modal_answer.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/settings.h"
#include "ui/main_window/dashboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

const core::StoreError FIRST(QStringLiteral("vault.json cannot be opened."));
const core::StoreError SECOND(QStringLiteral("Cannot write config.json"));

QList<ui::MessageDialog*> boxes_over(QWidget& window) {
    QApplication::processEvents();
    return window.findChildren<ui::MessageDialog*>();
}

} // namespace

class TestUiActionGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::update::set_feed_url(QUrl()); }

    // Every failure goes to standard error; the user sees the first one of the action, once.
    void an_action_shows_its_first_failure_once() {
        QLabel line;
        testing_support::StderrCapture errors;
        ui::UserAction action(ui::in_line(&line));
        QVERIFY(action.run([] {}));
        QVERIFY(!action.failed());
        QVERIFY(!action.run([] { throw FIRST; }));
        QVERIFY(!action.run([] { throw SECOND; }));
        QVERIFY(action.failed());
        QCOMPARE(line.text(), FIRST.message());
        const QByteArray written = errors.text();
        QVERIFY(written.contains("QuillVane: vault.json cannot be opened."));
        QVERIFY(written.contains("QuillVane: Cannot write config.json"));
    }

    // The message does not run an event loop of its own: the action returns, the message stays
    // open over its window, in the program's look, until it is answered.
    void a_box_opens_over_its_window_without_a_loop() {
        QWidget window;
        window.show();
        QVERIFY(!ui::guarded(ui::in_box(&window), [] { throw FIRST; }));
        const QList<ui::MessageDialog*> boxes = boxes_over(window);
        QCOMPARE(boxes.size(), 1);
        ui::MessageDialog* box = boxes.first();
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), FIRST.message());
        QCOMPARE(box->objectName(), QStringLiteral("quillDialog")); // the style sheet's dark card
        testing_support::button_with_text(box, QStringLiteral("OK"))->click();
        QTRY_VERIFY(window.findChildren<ui::MessageDialog*>().isEmpty()); // deleted once answered
    }

    // A copy whose settings file cannot be read still copies, tells the user in a message over the
    // main window, and still arms the clipboard clear.
    void a_main_window_action_tells_the_user_once() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        ui::Dashboard dash;
        dash.show();
        dash.output->setText(QStringLiteral("to copy"));
        testing_support::put_raw_file(QStringLiteral("config.json"), QByteArray("{ not json"));
        QTRY_VERIFY_WITH_TIMEOUT(!ui::settings().read_error().isEmpty(), 2000); // seen by the watch
        dash.copy_pwd();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("to copy"));
        const QList<ui::MessageDialog*> boxes = boxes_over(dash);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first()->text().contains(QLatin1String("config.json")));
    }
};

QTEST_MAIN(TestUiActionGuard)
#include "test_ui_action_guard.moc"
