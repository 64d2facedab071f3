// The tests' modal helper: it answers only the window it names and leaves any other alone.
#include "support/modal_answer.h"
#include "support/test_home.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/kit/dialog_run.h"

#include <QInputDialog>
#include <QtTest>
#include <memory>

using testing_support::ModalAnswer;
using testing_support::when_modal;

namespace {

// Shows a message of that title in a loop of its own until something ends it.
void run_message(const QString& title, const QString& text, bool end_at_once = false) {
    const std::unique_ptr<ui::MessageDialog> message(ui::MessageDialog::message(nullptr, title, text));
    if (end_at_once)
        QTimer::singleShot(0, message.get(), [&message] { message->reject(); });
    message->exec();
}

} // namespace

class TestUiModalAnswer : public QObject {
    Q_OBJECT

private slots:
    // A modal window of another class, or of the named class with another title, is not answered.
    void answers_only_the_window_it_names() {
        testing_support::TestHome home;
        QStringList answered;
        ModalAnswer answer = when_modal<ui::MessageDialog>(
            [&answered](ui::MessageDialog* box) {
                answered << box->text();
                box->accept();
            },
            QStringLiteral("Wanted"));

        QInputDialog other_class;
        QTimer::singleShot(0, &other_class, [&other_class] { other_class.reject(); });
        QCOMPARE(other_class.exec(), int(QDialog::Rejected));

        run_message(QStringLiteral("Unwanted"), QStringLiteral("no"), true);
        QVERIFY(!answer.answered());
        QVERIFY(answered.isEmpty());

        run_message(QStringLiteral("Wanted"), QStringLiteral("yes"));
        QVERIFY(answer.answered());
        QCOMPARE(answered, QStringList{QStringLiteral("yes")});
    }

    // A variable reused for the next window first checks that the one before was answered.
    void answers_in_turn() {
        testing_support::TestHome home;
        int answers = 0;
        ModalAnswer answer = when_modal<ui::MessageDialog>([&answers](ui::MessageDialog* box) {
            ++answers;
            box->accept();
        });
        run_message(QStringLiteral("One"), QStringLiteral("1"));
        answer = when_modal<ui::MessageDialog>([&answers](ui::MessageDialog* box) {
            ++answers;
            box->accept();
        });
        run_message(QStringLiteral("Two"), QStringLiteral("2"));
        QCOMPARE(answers, 2);
    }

    // The program's dialogs do not hold up their opener: wait() returns once the answer, and the
    // handler the dialog's ending ran, are done.
    void wait_covers_what_the_answer_set_off() {
        testing_support::TestHome home;
        QWidget window;
        int handled = 0;
        ModalAnswer answer = when_modal<QDialog>([](QDialog* dialog) { dialog->accept(); });
        ui::run_dialog_if_accepted(new QDialog(&window), [&handled] { ++handled; });
        QCOMPARE(handled, 0);
        QVERIFY(answer.wait());
        QCOMPARE(handled, 1);
    }
};

QTEST_MAIN(TestUiModalAnswer)
#include "test_ui_modal_answer.moc"
