// The program's question and message window: where it opens, how it shows what the user typed,
// which answer each key gives, and that a lock ends it unanswered.
#include "support/modal_answer.h"
#include "support/test_home.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/kit/dialog_run.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <memory>

using testing_support::button_with_text;

namespace {

// Who asks: a window, a dialog over a window, or a control inside a window.
enum class Opener { Window, DialogOverWindow, ControlInWindow };

// Rounding apart, the two rectangles share their centre.
bool same_centre(const QRect& a, const QRect& b) {
    return (a.center() - b.center()).manhattanLength() <= 2;
}

ui::MessageDialog* open_dialog(QWidget& window) {
    QApplication::processEvents();
    return window.findChild<ui::MessageDialog*>();
}

// Asks `text` over `window` with Yes and Cancel; the question shown.
ui::MessageDialog* ask_over(
    QWidget& window, const QString& title, const QString& text, std::function<void()> on_yes = [] {}) {
    ui::ask(&window, title, text, QStringLiteral("Yes"), std::move(on_yes));
    return open_dialog(window);
}

QLabel* text_label(ui::MessageDialog* dialog) {
    return dialog->findChild<QLabel*>(QStringLiteral("messageText"));
}

// The widest line of the label's text as the label wraps it at its width.
int widest_wrapped_line(QLabel* label) {
    return label->fontMetrics()
        .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap, label->text())
        .width();
}

} // namespace

class TestUiMessageDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<testing_support::TestHome> _home;

private slots:
    void init() { _home = std::make_unique<testing_support::TestHome>(); }
    void cleanup() { _home.reset(); }

    void opens_centred_over_whoever_asked_data() {
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("placed_before"); // where the toolkit had put it; none when null
        // Every window fits a screen of 640 x 450 (1280 x 900 at twice the scale) with the question
        // centred over it.
        QTest::newRow("window away from the origin")
            << Opener::Window << QRect(230, 140, 360, 300) << QPoint();
        QTest::newRow("dialog over a window")
            << Opener::DialogOverWindow << QRect(10, 10, 600, 420) << QPoint();
        QTest::newRow("control inside a window")
            << Opener::ControlInWindow << QRect(100, 40, 420, 360) << QPoint();
        QTest::newRow("placed far off by the toolkit")
            << Opener::Window << QRect(230, 140, 360, 300) << QPoint(34, 152);
    }
    void opens_centred_over_whoever_asked() {
        QFETCH(Opener, opener);
        QFETCH(QRect, window);
        QFETCH(QPoint, placed_before);
        QWidget main;
        main.setGeometry(window);
        main.show();
        QWidget* asking = &main;    // passed as the parent
        QWidget* centre_of = &main; // what the question must be centred over
        if (opener == Opener::DialogOverWindow) {
            auto* dialog = new QDialog(&main);
            dialog->setFixedSize(200, 200);
            dialog->move(window.x() + 290, window.y() + 120); // well away from the window's centre
            dialog->show();
            asking = centre_of = dialog;
        } else if (opener == Opener::ControlInWindow) {
            asking = new QPushButton(QStringLiteral("Delete"), &main);
            asking->move(8, 8);
            asking->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(centre_of));
        auto* question =
            ui::MessageDialog::question(asking, QStringLiteral("Delete Entry"),
                                        QStringLiteral("Delete 'site' from vault?"), QStringLiteral("Yes"));
        if (!placed_before.isNull())
            question->move(placed_before);
        ui::run_dialog(question);
        QVERIFY(question->isVisible());
        QVERIFY2(same_centre(question->frameGeometry(), centre_of->frameGeometry()),
                 qPrintable(QStringLiteral("at %1,%2").arg(question->x()).arg(question->y())));
    }

    // A window placed only after the question was centred on it (as a window manager places a
    // window just shown): the question follows it.
    void follows_its_opener_when_it_moves() {
        QWidget main;
        main.setGeometry(20, 20, 500, 380);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ui::tell(&main, QStringLiteral("Note Saved"), QStringLiteral("Kept."));
        ui::MessageDialog* message = open_dialog(main);
        QVERIFY(message);
        main.move(110, 60);
        QTRY_VERIFY(same_centre(message->frameGeometry(), main.frameGeometry()));
    }

    // An opener hanging over the screen's edge: the question stays whole on the screen.
    void stays_on_the_screen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget main;
        main.setGeometry(area.right() - 150, area.bottom() - 100, 400, 300);
        main.show();
        ui::MessageDialog* question = ask_over(main, QStringLiteral("Wipe Vault"), QStringLiteral("Sure?"));
        QVERIFY(question);
        QVERIFY(area.contains(question->frameGeometry()));
    }

    void is_a_frameless_modal_card_with_its_title_data() {
        QTest::addColumn<bool>("is_question");
        QTest::newRow("question") << true;
        QTest::newRow("message") << false;
    }
    void is_a_frameless_modal_card_with_its_title() {
        QFETCH(bool, is_question);
        QWidget main;
        main.show();
        ui::MessageDialog* dialog = nullptr;
        if (is_question) {
            dialog = ask_over(main, QStringLiteral("Delete Vault"), QStringLiteral("Sure?"));
        } else {
            ui::tell(&main, QStringLiteral("Delete Vault"), QStringLiteral("Done."));
            dialog = open_dialog(main);
        }
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(dialog->windowType(), Qt::Dialog);
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Delete Vault"));
        QCOMPARE(dialog->objectName(), QStringLiteral("quillDialog")); // the dark card of the style sheet
        QStringList buttons;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons << button->text();
        QCOMPARE(buttons, is_question ? QStringList({QStringLiteral("Cancel"), QStringLiteral("Yes")})
                                      : QStringList({QStringLiteral("OK")}));
    }

    // Names and messages come from the user or from files: shown as written, never as markup.
    // Long texts keep the card's width: they wrap, and only a run no line break can split is cut
    // in its middle, its start and end kept and the whole text in the tool tip.
    void user_text_is_shown_as_written_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("markup") << QStringLiteral(
                                       "Delete vault '<b>x</b>' ?\n\nAll entries will be moved to  "
                                       "'Not Stored Yet'.")
                                << false;
        QTest::newRow("entity and link")
            << QStringLiteral("Delete '&lt;a href=\"x\"&gt;' from vault?") << false;
        QTest::newRow("emoji and accents")
            << QStringLiteral("Delete vault '\U0001F510 Caf\u00e9 \u00c9t\u00e9 \U0001F3AE' ?") << false;
        QTest::newRow("long vault name")
            << QStringLiteral(
                   "Delete vault '\u00c9quipe R\u00e9seaux \U0001F310 Gr\u00fcnwald-\u00d8stergaard "
                   "\u2014 Proyectos Compartidos de Se\u00f1ales' ?\n\nAll entries will be moved to  "
                   "'Not Stored Yet'.")
            << false;
        QTest::newRow("long path") << QStringLiteral("Import failed:\nCannot read /home/me/") +
                                          QStringLiteral("backups/").repeated(12) +
                                          QStringLiteral("QuillVane_backup.json")
                                   << false;
        QTest::newRow("500-character name")
            << QStringLiteral("Delete vault '%1' ?\n\nAll entries will be moved to  'Not Stored Yet'.")
                   .arg(QStringLiteral("w").repeated(500))
            << true;
    }
    void user_text_is_shown_as_written() {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        QWidget main;
        main.show();
        ui::MessageDialog* question = ask_over(main, QStringLiteral("Delete Vault"), text);
        QVERIFY(question);
        QCOMPARE(question->text(), text);
        QLabel* shown = text_label(question);
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(shown->text() != text, cut);
        QCOMPARE(shown->toolTip(), cut ? text : QString());
        if (cut) {
            QVERIFY(shown->text().startsWith(QStringLiteral("Delete vault 'www")));
            QVERIFY(shown->text().contains(QStringLiteral("\u2026")));
            // The rest of the run's line, and the lines after it, as they were.
            QVERIFY(shown->text().endsWith(
                QStringLiteral("www' ?\n\nAll entries will be moved to  'Not Stored Yet'.")));
        }
        QCOMPARE(question->width(), 400);
        QVERIFY(shown->minimumSizeHint().width() <= shown->width()); // it needs no more than the card gives
        QVERIFY(widest_wrapped_line(shown) <= shown->width());
        QVERIFY(shown->height() >= shown->heightForWidth(shown->width())); // no wrapped line clipped
    }

    // Cancel is the default and has the focus: Enter at once, Space or Escape answer Cancel; Tab
    // then Enter answers Yes.
    void keys_answer_the_question_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("yes_runs");
        QTest::newRow("Enter at once") << QList<int>{Qt::Key_Return} << 0;
        QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Enter} << 0;
        QTest::newRow("Space") << QList<int>{Qt::Key_Space} << 0;
        QTest::newRow("Escape") << QList<int>{Qt::Key_Escape} << 0;
        QTest::newRow("Tab to Yes, Escape") << QList<int>{Qt::Key_Tab, Qt::Key_Escape} << 0;
        QTest::newRow("Tab to Yes, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << 1;
    }
    void keys_answer_the_question() {
        QFETCH(QList<int>, keys);
        QFETCH(int, yes_runs);
        QWidget main;
        main.show();
        int runs = 0;
        QPointer<ui::MessageDialog> question =
            ask_over(main, QStringLiteral("Delete Entry"), QStringLiteral("Delete 'site' from vault?"),
                     [&runs] { ++runs; });
        QVERIFY(question);
        QVERIFY(QTest::qWaitForWindowActive(question));
        QPushButton* cancel = button_with_text(question, QStringLiteral("Cancel"));
        QVERIFY(cancel->isDefault());
        QCOMPARE(QApplication::focusWidget(), cancel);
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!question || !question->isVisible()); // every answer ends it
        QCOMPARE(runs, yes_runs);
    }

    // A message ends with OK, Enter or Escape; each runs its close handler once.
    void a_message_closes_with_ok_enter_or_escape_data() {
        QTest::addColumn<int>("key"); // 0: the OK button clicked
        QTest::newRow("OK") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void a_message_closes_with_ok_enter_or_escape() {
        QFETCH(int, key);
        QWidget main;
        main.show();
        int closed = 0;
        ui::tell(&main, QStringLiteral("Export"), QStringLiteral("Vault exported successfully."),
                 [&closed] { ++closed; });
        QPointer<ui::MessageDialog> message = open_dialog(main);
        QVERIFY(message);
        QVERIFY(QTest::qWaitForWindowActive(message));
        QCOMPARE(closed, 0); // the opener went on at once
        QPushButton* ok = button_with_text(message, QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        if (key == 0)
            ok->click();
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(closed, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(message.isNull());
    }

    // A lock ends questions and messages left open; nobody answered them, so no handler runs.
    void a_lock_ends_it_without_running_its_handler() {
        QWidget main;
        main.show();
        QStringList ran;
        auto* settings = new QDialog(&main);
        ui::run_dialog(settings);
        ui::ask(settings, QStringLiteral("Wipe Vault"), QStringLiteral("Sure?"), QStringLiteral("Yes"),
                [&ran] { ran << QStringLiteral("yes"); });
        ui::tell(&main, QStringLiteral("QuillVane"), QStringLiteral("Cannot write config.json"),
                 [&ran] { ran << QStringLiteral("closed"); });
        const QList<ui::MessageDialog*> open = main.findChildren<ui::MessageDialog*>();
        QCOMPARE(open.size(), 2);
        QList<QPointer<ui::MessageDialog>> held(open.begin(), open.end());

        ui::end_open_dialogs(&main);

        QVERIFY(ran.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<ui::MessageDialog>& dialog : held)
            QVERIFY(dialog.isNull());
    }
};

QTEST_MAIN(TestUiMessageDialog)
#include "test_ui_message_dialog.moc"
