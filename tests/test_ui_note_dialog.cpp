/*
 * Drives the notes window the way a user does, by keys, clicks and its own slots, and then
 * compares three things: what the window shows, what `core::notes` has stored and, in one test,
 * what the audit log recorded. The access class hands the tests the dialog's inner widgets and
 * state, so they can look behind the window without searching for them. Each test that opens a
 * window first builds its own `TestHome`, so stored notes are set up before the dialog that lists
 * them. Time zone and locale are set once for the whole run, because the status texts are compared
 * letter for letter.
 */
#include "core/audit.h"
#include "core/notes.h"
#include "support/e2e_steps.h"
#include "support/modal_answer.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/note_dialog.h"
#include "ui/widgets/elided_text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <ctime>

namespace ui {

// Keeps no state of its own: a call reads the dialog it is given at that moment, so a check made
// after a click or a save sees the new state.
class NoteDialogTestAccess {
public:
    // Texts of the list buttons, top first, with "*" after the active one.
    static QStringList list(NoteDialog& d) {
        QStringList texts;
        // Goes by layout position and skips what is not a button: `widget()` is null for a spacer,
        // and `qobject_cast` of null is null. The active note is known only by its text colour in
        // the style sheet, so changing that colour in the dialog makes the "*" vanish from the
        // results here.
        for (int i = 0; i < d._note_list_l->count(); ++i)
            if (auto* button = qobject_cast<QPushButton*>(d._note_list_l->itemAt(i)->widget()))
                texts << button->text() +
                             (button->styleSheet().contains(QLatin1String("color:#ffd740")) ? "*" : "");
        return texts;
    }
    // `row` is the position in the layout, 0 at the top, and must exist, as `itemAt()` gives null
    // past the end. The result is null when the item there is not a push button.
    static QPushButton* list_button(NoteDialog& d, int row) {
        return qobject_cast<QPushButton*>(d._note_list_l->itemAt(row)->widget());
    }
    // True only when title, body and Save are all enabled; one disabled field is enough for false.
    static bool editor_enabled(NoteDialog& d) {
        return d._title_edit->isEnabled() && d._body_edit->isEnabled() && d._save_btn->isEnabled();
    }
    static QPushButton* new_button(NoteDialog& d) { return d._new_btn; }
    // Returned by value, so a test can hold the id and compare it with the one the dialog has
    // later.
    static std::optional<QString> current_id(NoteDialog& d) { return d._current_id; }
    static QLineEdit* title(NoteDialog& d) { return d._title_edit; }
    static QTextEdit* body(NoteDialog& d) { return d._body_edit; }
    static QString status(NoteDialog& d) { return d._ts_lbl->text(); }
    static void new_note(NoteDialog& d) { d._new_note(); }
    static void save(NoteDialog& d) { d._save_note(); }
    static void remove(NoteDialog& d) { d._delete_note(); }
    // A drag is under way exactly while the drag helper holds a start position.
    static bool dragging(NoteDialog& d) { return d._drag.drag_pos().has_value(); }
};

} // namespace ui

using Access = ui::NoteDialogTestAccess;
using ui::NoteDialog;

// The tests share nothing but the zone and locale set at the start. In each, `home` is declared
// before the dialog and so outlives it, since locals are destroyed in reverse order.
class TestUiNoteDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Fixed local time for the status line; a German default locale must not change the months.
        qputenv("TZ", "UTC");
        // Makes the C library read the changed `TZ`; it has to come after `qputenv`.
        tzset();
        // A status line formatted with the default locale would now show a German month such as
        // "Dez", and the check for "Dec 20, 2025" would fail.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // An empty window holds a new note ready: typing goes into it, Enter in the title goes on.
    void typing_into_an_empty_window_writes_a_new_note() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        NoteDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("quillDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Secure Notes"));
        QCOMPARE(dialog.size(), QSize(640, 520));
        QVERIFY(Access::list(dialog).isEmpty());
        QVERIFY(Access::editor_enabled(dialog));
        QVERIFY(Access::current_id(dialog));
        QCOMPARE(Access::status(dialog), QStringLiteral("New note — not saved yet"));
        dialog.show();
        // `focusWidget()` is null until the window is active, so the focus check and the key
        // strokes below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), Access::title(dialog));
        // Keys go to whatever has the focus, not to a named field. The second text therefore
        // reaches the body only if Return really moved the focus there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Wifi"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        testing_support::type_text(QApplication::focusWidget(), QStringLiteral("pass 🔑 word"));
        QCOMPARE(Access::title(dialog)->text(), QStringLiteral("Wifi"));
        QCOMPARE(Access::body(dialog)->toPlainText(), QStringLiteral("pass 🔑 word"));
        QVERIFY(!QFile::exists(core::notes::NOTES_FILE())); // nothing is saved until Save
        Access::save(dialog);
        QCOMPARE(Access::list(dialog), QStringList{QStringLiteral("Wifi*")});
    }

    void new_note_saved_at_once_is_untitled() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        NoteDialog dialog;
        Access::new_note(dialog);
        // The id is given before the first save: 16 lower-case hex digits, the form of the ids
        // other tests store by hand.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$"))
                    .match(*Access::current_id(dialog))
                    .hasMatch());
        QCOMPARE(Access::status(dialog), QStringLiteral("New note — not saved yet"));
        QVERIFY(Access::editor_enabled(dialog));
        QVERIFY(Access::list(dialog).isEmpty());

        // Only blanks and a tab count as no title. The stored note becomes "Untitled", while the
        // field keeps what was typed.
        Access::title(dialog)->setText(QStringLiteral("  \t "));
        Access::save(dialog);
        QCOMPARE(Access::title(dialog)->text(), QStringLiteral("  \t "));
        QCOMPARE(Access::status(dialog), QStringLiteral("Saved ✓"));
        QCOMPARE(Access::list(dialog), QStringList{QStringLiteral("Untitled*")});
        const core::Json notes = core::notes::get_notes();
        QCOMPARE(notes.size(), std::size_t(1));
        QCOMPARE(notes[0].at("title").get<std::string>(), std::string("Untitled"));
        QCOMPARE(notes[0].at("body").get<std::string>(), std::string());
        // One record in all: beginning the note logged nothing, and saving it logged the stored
        // title, not the blanks in the field.
        const core::Json log = core::audit::load();
        QCOMPARE(log.size(), std::size_t(1));
        QCOMPARE(log[0].at("action").get<std::string>(), std::string("note_saved"));
        QCOMPARE(log[0].at("detail").get<std::string>(), std::string("Untitled"));
    }

    void saving_an_older_note_moves_it_to_the_top() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        testing_support::FakeClock clock;
        core::notes::save_note(QStringLiteral("00000000000000aa"), QStringLiteral("Older"),
                               QStringLiteral("one"));
        // Puts time between the two saves, so that newest first is not a tie.
        clock.advance(60);
        core::notes::save_note(QStringLiteral("00000000000000bb"), QStringLiteral("Newer"),
                               QStringLiteral("two"));
        NoteDialog dialog;
        // No "*" on either: opening the window selects no stored note, as it starts with a new
        // one.
        QCOMPARE(Access::list(dialog), (QStringList{"Newer", "Older"}));

        Access::list_button(dialog, 1)->click();
        QCOMPARE(Access::title(dialog)->text(), QStringLiteral("Older"));
        QCOMPARE(Access::body(dialog)->toPlainText(), QStringLiteral("one"));
        // The time is that of the older note's own save, before the clock was moved on.
        QCOMPARE(Access::status(dialog), QStringLiteral("Last saved Dec 20, 2025  19:46"));
        QCOMPARE(Access::list(dialog), (QStringList{"Newer", "Older*"}));

        clock.advance(60);
        Access::body(dialog)->setPlainText(QStringLiteral("one, edited"));
        Access::save(dialog);
        // The list went from "Newer, Older*" to "Older*, Newer": the edited note moved up and
        // stayed the active one, and no second entry appeared.
        QCOMPARE(Access::list(dialog), (QStringList{"Older*", "Newer"}));
    }

    void a_note_without_time_shows_the_epoch() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        // Written past `save_note` so that the record can lack a time and have an empty title.
        core::notes::_save(core::Json::parse(R"([{"id": "00000000000000cc", "title": "", "body": "x"}])"));
        NoteDialog dialog;
        QCOMPARE(Access::list(dialog), QStringList{QStringLiteral("Untitled")});
        Access::list_button(dialog, 0)->click();
        // A missing time counts as 0, which is midnight of Jan 01, 1970 only because the zone is
        // UTC; a zone west of it would show the day before.
        QCOMPARE(Access::status(dialog), QStringLiteral("Last saved Jan 01, 1970  00:00"));
    }

    void delete_needs_no_question_and_begins_a_new_note() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        core::notes::save_note(QStringLiteral("00000000000000aa"), QStringLiteral("Gone"),
                               QStringLiteral("soon"));
        NoteDialog dialog;
        Access::list_button(dialog, 0)->click();
        // No answer is prepared and nothing is waited for, so the checks below hold only if the
        // note is gone by the time this call returns.
        Access::remove(dialog);
        QVERIFY(Access::current_id(dialog));
        // With the old id kept, text typed next would be saved under the deleted note's id.
        QVERIFY(*Access::current_id(dialog) != QStringLiteral("00000000000000aa"));
        QCOMPARE(Access::status(dialog), QStringLiteral("New note — not saved yet"));
        QVERIFY(Access::title(dialog)->text().isEmpty());
        QVERIFY(Access::body(dialog)->toPlainText().isEmpty());
        QVERIFY(Access::editor_enabled(dialog));
        QVERIFY(Access::list(dialog).isEmpty());
        QVERIFY(core::notes::get_notes().empty());
    }

    void enter_in_the_title_goes_to_the_body() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        NoteDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Access::new_note(dialog);
        QTest::keyClicks(Access::title(dialog), QStringLiteral("Groceries"));
        QTest::keyClick(Access::title(dialog), Qt::Key_Return);
        // Return in a line edit can press a dialog's default button; here it must neither close
        // the window nor save. In the body it is plain text, hence "milk" plus a line break below.
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), Access::body(dialog));
        QTest::keyClicks(Access::body(dialog), QStringLiteral("milk"));
        QTest::keyClick(Access::body(dialog), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(Access::title(dialog)->text(), QStringLiteral("Groceries"));
        QCOMPARE(Access::body(dialog)->toPlainText(), QStringLiteral("milk\n"));
        QVERIFY(core::notes::get_notes().empty()); // nothing is saved until Save
    }

    // Whatever would drop unsaved text asks first; Cancel keeps it all, Discard goes on.
    void unsaved_text_is_never_dropped_without_a_question_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        // Four ways times two answers give eight rows, named like "escape, Cancel".
        for (const char* way : {"escape", "close button", "another note", "new note"})
            for (const char* answer : {"Cancel", "Discard"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(way, answer))) << way << answer;
    }
    void unsaved_text_is_never_dropped_without_a_question() {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        core::notes::save_note(QStringLiteral("00000000000000aa"), QStringLiteral("Stored"),
                               QStringLiteral("s"));
        NoteDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Typed but not saved, so there is something to lose. The title looks like markup and must
        // come back unchanged after Cancel.
        QTest::keyClicks(Access::title(dialog), QStringLiteral("Draft <b>1</b>"));
        const std::optional<QString> draft = Access::current_id(dialog);

        // Set up before the step that brings up the question, so that the answer is ready when the
        // window appears.
        auto question = testing_support::answer_question(QStringLiteral("Unsaved Note"), answer);
        if (way == QLatin1String("escape"))
            QTest::keyClick(Access::title(dialog), Qt::Key_Escape);
        else if (way == QLatin1String("close button"))
            testing_support::button_with_text(&dialog, QStringLiteral("✕"))->click();
        else if (way == QLatin1String("another note"))
            Access::list_button(dialog, 0)->click();
        else
            Access::new_button(dialog)->click();
        // Returns once the answer and the handler it set off are done; only then do the checks
        // below see the result.
        QVERIFY(question.wait());

        const bool discarded = answer == QLatin1String("Discard");
        const bool closing = way == QLatin1String("escape") || way == QLatin1String("close button");
        // Only Discard together with a closing way hides the window, two of the eight rows.
        // "escape, Discard" gives !(true && true), hidden; "new note, Discard" gives !(true &&
        // false), still open.
        QCOMPARE(dialog.isVisible(), !(discarded && closing));
        if (!discarded) {
            QCOMPARE(Access::title(dialog)->text(), QStringLiteral("Draft <b>1</b>"));
            QCOMPARE(Access::current_id(dialog), draft);
        } else if (way == QLatin1String("another note")) {
            QCOMPARE(Access::title(dialog)->text(), QStringLiteral("Stored"));
        } else if (way == QLatin1String("new note")) {
            QVERIFY(Access::title(dialog)->text().isEmpty());
            // An empty title alone could be the same draft wiped clean; a different id shows that
            // a new note was begun.
            QVERIFY(Access::current_id(dialog) != draft);
        }
        // Just the note stored at the start: neither answer may write the draft.
        QCOMPARE(core::notes::get_notes().size(), std::size_t(1)); // the question saved nothing
    }

    // Nothing typed, or everything saved: no question stands in the way.
    void saved_or_untouched_text_closes_at_once() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        NoteDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClicks(Access::title(dialog), QStringLiteral("Kept"));
        Access::save(dialog);
        QTest::keyClick(Access::title(dialog), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        // Being hidden does not prove that nothing was asked, so the dialog must hold no question
        // among its children either.
        QVERIFY(!dialog.findChild<ui::MessageDialog*>());
    }

    // A lock keeps what was being written: saved as its note, "Untitled" without a title.
    void a_lock_keeps_the_unsaved_note_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("saved_as"); // empty: nothing to keep
        QTest::newRow("titled") << "Wifi"
                                << "hunter2"
                                << "Wifi";
        QTest::newRow("body only") << ""
                                   << "a line\nand emoji 🎉"
                                   << "Untitled";
        // Without title and body there is nothing worth a note, so none may be stored.
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "";
    }
    void a_lock_keeps_the_unsaved_note() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, saved_as);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        NoteDialog dialog;
        // Text set by code leaves the fields' own modified flags unset, so the dialog has to
        // notice unsaved text in some other way.
        Access::title(dialog)->setText(title);
        Access::body(dialog)->setPlainText(body);
        const std::optional<QString> kept = dialog.keep_unsaved();
        // The result is the title the note was saved under; no result becomes the empty string,
        // which matches the row "nothing typed".
        QCOMPARE(kept.value_or(QString()), saved_as);
        const core::Json notes = core::notes::get_notes();
        QCOMPARE(notes.size(), std::size_t(saved_as.isEmpty() ? 0 : 1));
        if (!saved_as.isEmpty()) {
            QCOMPARE(core::json::text(notes[0], "title"), saved_as);
            QCOMPARE(core::json::text(notes[0], "body"), body);
            // Saved under the id the dialog already had, so the kept note and the one being edited
            // stay the same note.
            QCOMPARE(core::json::text(notes[0], "id"), *Access::current_id(dialog));
        }
        QVERIFY(!dialog.keep_unsaved()); // kept once: the dialog can now end without a question
    }

    void long_titles_are_cut_in_the_sidebar_and_buttons_keep_room() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        // Twenty repeats cannot fit into a button at most 190 pixels wide, and accents and an
        // emoji are there for the cut to handle.
        const QString title = QStringLiteral("Ünïcødé 🎉 ").repeated(20);
        core::notes::save_note(QStringLiteral("00000000000000aa"), title, QString());
        NoteDialog dialog;
        dialog.show();
        // Widths and the cut text are meaningful only once the layout has run for the shown
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* button = qobject_cast<ui::ElidedButton*>(Access::list_button(dialog, 0));
        QVERIFY(button);
        // `text()` stays whole and only `shown_text()` is cut, so the list helper above can
        // compare full titles.
        QCOMPARE(button->text(), title);
        QVERIFY(button->elided());
        QVERIFY(button->shown_text().endsWith(QStringLiteral("…")));
        QCOMPARE(button->tool_tip_text(), title);
        QVERIFY(button->width() <= 190);
        // Delete and Save leave room around their text.
        for (const QString& text : {QStringLiteral("🗑  Delete"), QStringLiteral("💾  Save")}) {
            QPushButton* bottom = nullptr;
            for (QPushButton* candidate : dialog.findChildren<QPushButton*>())
                if (candidate->text() == text)
                    bottom = candidate;
            QVERIFY(bottom);
            // Room on both sides together: at least 28 pixels, about 14 a side for centred text. A
            // text 60 pixels wide needs a button of 88.
            const int spare = bottom->width() - bottom->fontMetrics().horizontalAdvance(text);
            QVERIFY2(spare >= 28, qPrintable(QStringLiteral("%1: %2 px spare").arg(text).arg(spare)));
        }
    }

    void drags_only_from_the_header_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("drags");
        // The two rows lie 5 pixels apart on either side of the header's lower edge, so a change
        // of the header's height can break them.
        QTest::newRow("header") << 55 << true;
        QTest::newRow("editor margin") << 60 << false;
    }
    void drags_only_from_the_header() {
        QFETCH(int, y);
        QFETCH(bool, drags);
        testing_support::TestHome home;
        NoteDialog dialog;
        // Sent to the dialog itself, in its own coordinates, so no child widget takes the press
        // first.
        QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(300, y));
        QCOMPARE(Access::dragging(dialog), drags);
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(300, y));
        // The release must end the drag, or the window would go on following the mouse.
        QVERIFY(!Access::dragging(dialog));
    }
};

QTEST_MAIN(TestUiNoteDialog)
#include "test_ui_note_dialog.moc"
