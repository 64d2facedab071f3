#include "ui/dialog_run.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <QtTest>
#include <optional>

class TestUiDialogRun : public QObject {
    Q_OBJECT
private slots:
    // The opener goes on at once; the handler gets what the user chose, and the dialog goes after.
    void the_handler_gets_the_result_when_the_user_ends_the_dialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("rejected") << false;
    }
    void the_handler_gets_the_result_when_the_user_ends_the_dialog() {
        QFETCH(bool, accept);
        QWidget window;
        window.show();
        std::optional<int> result;
        int accepted_runs = 0;
        QPointer<QDialog> dialog = new QDialog(&window);
        ui::run_dialog(dialog, [&result](int code) { result = code; });
        QPointer<QDialog> second = new QDialog(&window);
        ui::run_dialog_if_accepted(second, [&accepted_runs] { ++accepted_runs; });
        QVERIFY(dialog->isVisible() && dialog->isModal());
        QVERIFY(!result);
        if (accept) {
            dialog->accept();
            second->accept();
        } else {
            dialog->reject();
            second->close(); // the title bar's close rejects as Escape does
        }
        QCOMPARE(result, std::optional<int>(accept ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(accepted_runs, accept ? 1 : 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull() && second.isNull());
    }

    void a_question_runs_its_action_only_on_yes_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("runs");
        QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << 0;
    }
    void a_question_runs_its_action_only_on_yes() {
        QFETCH(int, button);
        QFETCH(int, runs);
        QWidget window;
        int yes_runs = 0;
        auto* box = new QMessageBox(&window);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        ui::run_question(box, [&yes_runs] { ++yes_runs; });
        box->button(QMessageBox::StandardButton(button))->click();
        QCOMPARE(yes_runs, runs);
    }

    // What a lock does: every open dialog ends, innermost first, and no handler runs, whatever
    // the ending would have meant had the user chosen it.
    void ending_the_open_dialogs_runs_no_handler() {
        QWidget window;
        window.show();
        QStringList ran;
        QStringList ended; // in the order the dialogs closed
        auto* outer = new QDialog(&window);
        ui::run_dialog(outer, [&ran](int) { ran << QStringLiteral("outer"); });
        auto* inner = new QMessageBox(outer); // only OK: closing it counts as OK
        inner->setStandardButtons(QMessageBox::Ok);
        ui::run_dialog(inner, [&ran](int) { ran << QStringLiteral("inner"); });
        auto* question = new QMessageBox(&window); // no escape button: it refuses a plain close
        question->addButton(QStringLiteral("Go"), QMessageBox::AcceptRole);
        ui::run_question(question, [&ran] { ran << QStringLiteral("question"); });
        auto* unrelated = new QDialog(&window); // shown, but not run through run_dialog
        unrelated->show();
        for (QDialog* dialog : QList<QDialog*>{outer, inner, question, unrelated})
            connect(dialog, &QDialog::finished, &window,
                    [&ended, dialog] { ended << QString::fromLatin1(dialog->metaObject()->className()); });

        ui::end_open_dialogs(&window);

        QVERIFY(ran.isEmpty());
        for (QDialog* dialog : window.findChildren<QDialog*>())
            QVERIFY(!dialog->isVisible());
        QCOMPARE(ended.size(), 4);
        QCOMPARE(ended.first(), QStringLiteral("QMessageBox")); // the inner box before its opener
        QVERIFY(ended.indexOf(QStringLiteral("QMessageBox")) < ended.lastIndexOf(QStringLiteral("QDialog")));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestUiDialogRun)
#include "test_ui_dialog_run.moc"
