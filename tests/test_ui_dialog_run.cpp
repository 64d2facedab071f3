#include "ui/kit/dialog_run.h"

#include "support/modal_answer.h"
#include "ui/dialogs/message_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <QtTest>
#include <optional>

namespace {

// A dialog that ignores a plain close, as one busy with something may.
class RefusesClose : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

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
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("runs");
        QTest::newRow("yes") << QStringLiteral("Yes") << 1;
        QTest::newRow("cancel") << QStringLiteral("Cancel") << 0;
    }
    void a_question_runs_its_action_only_on_yes() {
        QFETCH(QString, button);
        QFETCH(int, runs);
        QWidget window;
        int yes_runs = 0;
        ui::ask(&window, QStringLiteral("Delete Entry"), QStringLiteral("Delete 'site' from vault?"),
                QStringLiteral("Yes"), [&yes_runs] { ++yes_runs; });
        auto* question = window.findChild<ui::MessageDialog*>();
        QVERIFY(question && question->isVisible());
        testing_support::button_with_text(question, button)->click();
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
        ui::tell(outer, QStringLiteral("QuillVane"), QStringLiteral("Cannot write config.json"),
                 [&ran] { ran << QStringLiteral("inner"); }); // any ending of a message counts as OK
        auto* inner = outer->findChild<ui::MessageDialog*>();
        ui::ask(&window, QStringLiteral("Wipe Vault"), QStringLiteral("Sure?"), QStringLiteral("Yes"),
                [&ran] { ran << QStringLiteral("question"); });
        auto* question = window.findChild<ui::MessageDialog*>(QString(), Qt::FindDirectChildrenOnly);
        auto* stubborn = new RefusesClose(&window);
        ui::run_dialog_if_accepted(stubborn, [&ran] { ran << QStringLiteral("stubborn"); });
        auto* unrelated = new QDialog(&window); // shown, but not run through run_dialog
        unrelated->show();
        const QList<std::pair<QDialog*, QString>> named = {{outer, QStringLiteral("outer")},
                                                           {inner, QStringLiteral("inner")},
                                                           {question, QStringLiteral("question")},
                                                           {stubborn, QStringLiteral("stubborn")},
                                                           {unrelated, QStringLiteral("unrelated")}};
        for (const auto& [dialog, name] : named)
            connect(dialog, &QDialog::finished, &window, [&ended, name] { ended << name; });

        ui::end_open_dialogs(&window);

        QVERIFY(ran.isEmpty());
        for (QDialog* dialog : window.findChildren<QDialog*>())
            QVERIFY(!dialog->isVisible());
        QCOMPARE(ended.size(), 5);
        QCOMPARE(ended.first(), QStringLiteral("inner")); // the message over the dialog before its opener
        QVERIFY(ended.indexOf(QStringLiteral("inner")) < ended.indexOf(QStringLiteral("outer")));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestUiDialogRun)
#include "test_ui_dialog_run.moc"
