/*
 * Checks the dialog that shows the password history one card at a time: stepping, the automatic
 * advance, copying, picking, clearing and closing. Cases fill a temporary history through the
 * store or as a raw file, and do so before building the dialog, whose constructor reads it.
 * HistoryDialogTestAccess then exposes the dialog's private widgets and index. The 3000 ms advance
 * and the named restart and copy timers are fired by hand, so the cases do not sit through those
 * delays.
 */
#include "core/json.h"
#include "core/store_error.h"
#include "core/vault_history.h"
#include "support/pending_timers.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/keyboard_focus.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace ui {

// Keeps a reference, so the dialog must outlive it. Most getters use the dialog's pointers
// unchecked: on an empty history there is no counter label, and counter() may not be called there.
// Use is_empty_state() for that case.
class HistoryDialogTestAccess {
public:
    explicit HistoryDialogTestAccess(HistoryDialog& dialog) : d(dialog) {}
    HistoryDialog& d;

    QWidget* card() const { return d._card; }
    QString counter() const { return d._counter->text(); }
    QString password_text() const { return d._pwd_lbl->text(); }
    QString time_text() const { return d._ts_lbl->text(); }
    int idx() const { return d._idx; }
    QTimer* auto_timer() const { return d._auto_timer; }
    QPushButton* prev() const { return d._prev_btn; }
    QPushButton* next() const { return d._next_btn; }
    QPushButton* use() const { return d._use_btn; }
    QPushButton* copy() const { return d._copy_btn; }
    // Recognises the lit dot by the beginning of its style sheet, so a change of that colour or of
    // the sheet's first property makes this return -1. If several matched, the first would win.
    int lit_dot() const {
        for (int i = 0; i < d._dots.size(); ++i)
            if (d._dots[i]->styleSheet().startsWith(QStringLiteral("background:#9b40f0")))
                return i;
        return -1;
    }
    int dot_count() const { return static_cast<int>(d._dots.size()); }
    // Without records the dialog builds no card, arrows, counter, dots or timer, and leaves these
    // pointers null.
    bool is_empty_state() const {
        return !d._counter && !d._card && !d._prev_btn && !d._next_btn && !d._auto_timer && d._dots.isEmpty();
    }
};

} // namespace ui

using ui::HistoryDialog;
using ui::HistoryDialogTestAccess;

namespace {

// Adds passwords oldest first, one second apart, so the last one stands newest.
void seed_history(const QStringList& passwords, testing_support::FakeClock& clock) {
    for (const QString& password : passwords) {
        core::vault::add_to_history(password);
        clock.advance(1);
    }
}

// Numbers start at 1, and 0 gives an empty list. Once seeded, the newest is shown first, so with
// four records index 0 shows pass-4 and index 3 shows pass-1.
QStringList numbered(int count) {
    QStringList passwords;
    for (int i = 1; i <= count; ++i)
        passwords.append(QStringLiteral("pass-%1").arg(i));
    return passwords;
}

// Compares the whole text and returns the first match, or null if there is none. Callers here use
// the result at once, so a renamed button ends in a null pointer, not a failed comparison.
QPushButton* button_with_text(const QWidget& root, const QString& text) {
    for (QPushButton* button : root.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Where the reader is when the advance comes due.
enum class Reader { OverCard, OverUse, OverHeader, TabbedOntoNext, OpenedByKeyboard, OpenedByMouse };

} // namespace

// Lets test rows carry a Reader through addColumn and QFETCH. The macro has to stand at global
// scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Reader)

class HistoryDialogTest : public QObject {
    Q_OBJECT
private slots:
    void empty_history_shows_only_the_notice();
    void steps_wrap_around_data();
    void steps_wrap_around();
    void long_passwords_are_cut_data();
    void long_passwords_are_cut();
    void time_has_english_month_whatever_the_locale();
    void each_pause_schedules_its_own_restart();
    void arrow_keys_step_like_the_arrows_data();
    void arrow_keys_step_like_the_arrows();
    void the_advance_waits_for_the_reader_data();
    void the_advance_waits_for_the_reader();
    void use_accepts_with_the_shown_password();
    void copy_marks_the_clipboard_and_returns();
    void clear_all_deletes_without_asking();
    void close_stops_the_advance();
    void damaged_history_refuses_to_open();
};

void HistoryDialogTest::empty_history_shows_only_the_notice() {
    testing_support::TestHome home;
    testing_support::hold_test_key();
    HistoryDialog dialog;
    HistoryDialogTestAccess access(dialog);
    QVERIFY(access.is_empty_state());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Password History"));
    QCOMPARE(dialog.objectName(), QStringLiteral("quillDialog"));
    // The card is looked up by its object name as well, independently of the pointers checked
    // above.
    QVERIFY(dialog.findChildren<QFrame*>(QStringLiteral("histCard")).isEmpty());
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons.append(button->text());
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // further macro argument. The comparison covers order and number, so no stepping or copy
    // button may be present.
    QCOMPARE(buttons, (QStringList{QStringLiteral("Clear All"), QStringLiteral("Close")}));
    bool notice = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        notice |= label->text() == QStringLiteral("No history yet.\nGenerate a password to start tracking.");
    QVERIFY(notice);
}

void HistoryDialogTest::steps_wrap_around_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("dots");
    // Index reached by one step back from the first card, that is total - 1: 0 for one record, 9
    // for ten, 11 for twelve.
    QTest::addColumn<int>("after_prev");
    QTest::addColumn<QString>("prev_counter");
    QTest::newRow("one") << 1 << 1 << 0 << QStringLiteral("1 / 1");
    QTest::newRow("ten") << 10 << 10 << 9 << QStringLiteral("10 / 10");
    // More records than dots (a list written by hand): the dots stand for positions modulo ten.
    QTest::newRow("twelve") << 12 << 10 << 11 << QStringLiteral("12 / 12");
}

void HistoryDialogTest::steps_wrap_around() {
    QFETCH(int, total);
    QFETCH(int, dots);
    QFETCH(int, after_prev);
    QFETCH(QString, prev_counter);
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    testing_support::hold_test_key();
    const QStringList passwords = numbered(total);
    // Up to the limit the records go in through the store itself. A longer list has to be written
    // to the file directly, as in the last row.
    if (total <= core::vault::MAX_HISTORY) {
        seed_history(passwords, clock);
    } else {
        // Inserted at the front, so the last password becomes the first element, the same
        // newest-first order that seeding gives. Both branches can then share the checks below.
        core::Json list = core::Json::array();
        for (const QString& password : passwords)
            list.insert(list.begin(), core::Json{{"password", password.toStdString()}, {"created", 1}});
        testing_support::put_raw_file(QStringLiteral("history.json"), QByteArray::fromStdString(list.dump()));
    }

    HistoryDialog dialog;
    HistoryDialogTestAccess access(dialog);
    QCOMPARE(access.dot_count(), dots);
    QCOMPARE(access.counter(), QStringLiteral("1 / %1").arg(total));
    QCOMPARE(access.password_text(), passwords.last());
    // The advance runs from the moment the dialog is built, even with a single record.
    QVERIFY(access.auto_timer()->isActive());
    QCOMPARE(access.auto_timer()->interval(), 3000);

    access.prev()->click(); // back from the first card goes to the last
    QCOMPARE(access.idx(), after_prev);
    QCOMPARE(access.counter(), prev_counter);
    QCOMPARE(access.password_text(), passwords.first());
    // With twelve records the index is 11 and there are ten dots, so dot 11 % 10 = 1 is lit. With
    // ten records it is dot 9.
    QCOMPARE(access.lit_dot(), after_prev % dots);

    access.next()->click(); // forward from the last card comes back to the first
    QCOMPARE(access.idx(), 0);
    QCOMPARE(access.lit_dot(), 0);

    testing_support::fire(access.auto_timer()); // the automatic advance steps like "▶"
    // A lone record has nowhere to go, so the index stays at 0. The timer's handler is run
    // directly, which works although the clicks above have paused the advance.
    QCOMPARE(access.idx(), total > 1 ? 1 : 0);
}

void HistoryDialogTest::long_passwords_are_cut_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shown");
    // 36 characters is the longest text shown whole. One more and it becomes 34 characters plus
    // the ellipsis, 35 in all, so the result is shorter than the limit.
    QTest::newRow("36 shown whole") << 36 << 36;
    QTest::newRow("37 cut to 34 and an ellipsis") << 37 << 35;
    QTest::newRow("64 cut to 34 and an ellipsis") << 64 << 35;
}

void HistoryDialogTest::long_passwords_are_cut() {
    QFETCH(int, length);
    QFETCH(int, shown);
    testing_support::TestHome home;
    testing_support::hold_test_key();
    // The letters run through the alphabet, so a cut at the wrong place changes the text: the 34th
    // character is at index 33, and 33 % 26 = 7 makes it an "h".
    QString password;
    for (int i = 0; i < length; ++i)
        password.append(QChar(u'a' + i % 26));
    core::vault::add_to_history(password);

    HistoryDialog dialog;
    const QString text = HistoryDialogTestAccess(dialog).password_text();
    QCOMPARE(text.size(), shown);
    if (shown == length)
        QCOMPARE(text, password);
    else
        QCOMPARE(text, password.left(34) + QChar(0x2026));
}

void HistoryDialogTest::time_has_english_month_whatever_the_locale() {
    testing_support::TestHome home;
    testing_support::hold_test_key();
    // A record without "created" shows the start of the epoch in local time.
    testing_support::put_raw_file(QStringLiteral("history.json"),
                                  QByteArrayLiteral("[{\"password\": \"old\"}]"));
    const QLocale old_locale;
    // German is set before the dialog is built, because the time label is already filled in by the
    // time it can be read.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    HistoryDialog dialog;
    const QString text = HistoryDialogTestAccess(dialog).time_text();
    // Put back before the comparison, since a failing QCOMPARE leaves the function at once and the
    // cases after it would run with the German default.
    QLocale::setDefault(old_locale);

    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The epoch is taken in local time, so the expected text depends on the machine: "Jan 01
    // 00:00" in UTC, but "Dec 31  19:00" five hours behind it. That is why the month is looked up
    // and not fixed.
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0);
    const QString expected = QStringLiteral("%1 %2  %3:%4")
                                 .arg(QLatin1String(months[epoch.date().month() - 1]))
                                 .arg(epoch.date().day(), 2, 10, QChar(u'0'))
                                 .arg(epoch.time().hour(), 2, 10, QChar(u'0'))
                                 .arg(epoch.time().minute(), 2, 10, QChar(u'0'));
    QCOMPARE(text, expected);
}

void HistoryDialogTest::each_pause_schedules_its_own_restart() {
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    testing_support::hold_test_key();
    seed_history(numbered(4), clock);
    HistoryDialog dialog;
    HistoryDialogTestAccess access(dialog);
    // Name under which the dialog's restart calls are found among its timers.
    const QString restart = QStringLiteral("auto_restart");

    access.prev()->click(); // at 0 s
    QVERIFY(!access.auto_timer()->isActive());
    // The restart is a separate pending call and not a new start of the advance timer, which stays
    // stopped until it fires.
    QCOMPARE(testing_support::pending_timers(&dialog, restart).size(), 1);
    QCOMPARE(testing_support::pending_timers(&dialog, restart).first()->interval(), 8000);

    access.next()->click(); // at 5 s: pauses again, and schedules a second restart
    QVERIFY(!access.auto_timer()->isActive());
    QCOMPARE(testing_support::pending_timers(&dialog, restart).size(), 2);

    // The first restart brings the advance back although the second click asked for a pause of its
    // own. The second call stays pending and is not cancelled by this.
    QVERIFY(testing_support::fire_next(&dialog, restart)); // 8 s: the first click's restart
    QVERIFY(access.auto_timer()->isActive());
    QCOMPARE(access.auto_timer()->interval(), 3000);
    QCOMPARE(testing_support::pending_timers(&dialog, restart).size(), 1);

    // One step back and one forward from the first card leave the index at 0, so the advance must
    // reach (0 + 1) % 4 = 1.
    const int before = access.idx();
    testing_support::fire(access.auto_timer());
    QCOMPARE(access.idx(), (before + 1) % 4);
}

void HistoryDialogTest::arrow_keys_step_like_the_arrows_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("idx");
    // Four records are seeded, so the indexes run from 0 to 3 and one step left from 0 gives 3.
    QTest::newRow("Left from the first goes to the last") << QList<int>{Qt::Key_Left} << 3;
    QTest::newRow("Right steps on") << QList<int>{Qt::Key_Right} << 1;
    QTest::newRow("Right from the last comes back to the first")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 0;
    QTest::newRow("Left then Right") << QList<int>{Qt::Key_Left, Qt::Key_Right} << 0;
}

void HistoryDialogTest::arrow_keys_step_like_the_arrows() {
    QFETCH(QList<int>, keys);
    QFETCH(int, idx);
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    testing_support::hold_test_key();
    const QStringList passwords = numbered(4);
    seed_history(passwords, clock);
    HistoryDialog dialog;
    HistoryDialogTestAccess access(dialog);
    dialog.show();
    // Only an active window has a focus widget, and the keys below are sent to it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The focus starts on a button, which would take the arrow keys to move the focus.
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
    // The widget is asked for again for each key and the key goes to the button in focus, not to
    // the dialog. This proves the arrows step the cards even where a button would take them.
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(access.idx(), idx);
    QCOMPARE(access.counter(), QStringLiteral("%1 / 4").arg(idx + 1));
    // The list is oldest first and the cards newest first, so index 0 is passwords.at(3),
    // "pass-4", and index 3 is passwords.at(0), "pass-1".
    QCOMPARE(access.password_text(), passwords.at(3 - idx));
    // Like a click on an arrow, each key rests the advance and schedules its own restart.
    QVERIFY(!access.auto_timer()->isActive());
    // One restart is pending for each key pressed; four keys leave four.
    QCOMPARE(testing_support::pending_timers(&dialog, QStringLiteral("auto_restart")).size(), keys.size());
}

void HistoryDialogTest::the_advance_waits_for_the_reader_data() {
    QTest::addColumn<Reader>("reader");
    // True where the advance has to stand still as long as the reader stays. Being over the
    // header, or having focus that came with a mouse opening, does not count.
    QTest::addColumn<bool>("holds");
    QTest::newRow("pointer over the card") << Reader::OverCard << true;
    QTest::newRow("pointer over Use This Password") << Reader::OverUse << true;
    QTest::newRow("pointer over the header") << Reader::OverHeader << false;
    QTest::newRow("Tab onto the forward arrow") << Reader::TabbedOntoNext << true;
    // Qt puts the focus on "Use This Password" at the opening; it shows its mark, and counts,
    // only when the keyboard was in use.
    QTest::newRow("opened from the keyboard") << Reader::OpenedByKeyboard << true;
    QTest::newRow("opened by the mouse") << Reader::OpenedByMouse << false;
}

void HistoryDialogTest::the_advance_waits_for_the_reader() {
    QFETCH(Reader, reader);
    QFETCH(bool, holds);
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    testing_support::hold_test_key();
    ui::keyboard_focus::install(*qApp); // as the program does at start
    seed_history(numbered(4), clock);
    HistoryDialog dialog;
    HistoryDialogTestAccess access(dialog);
    QPushButton* clear = button_with_text(dialog, QStringLiteral("Clear All"));
    const bool keyboard = reader == Reader::TabbedOntoNext || reader == Reader::OpenedByKeyboard;
    // A separate widget takes this input, so it tells keyboard from mouse use without touching the
    // dialog. Shift alone is a key press with no other effect.
    QWidget elsewhere; // the last input before the opening
    if (keyboard)
        QTest::keyClick(&elsewhere, Qt::Key_Shift);
    else
        QTest::mouseClick(&elsewhere, Qt::LeftButton);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Parks the pointer on "Clear All", where it does not hold the advance. Otherwise it might
    // rest by chance on the card and spoil the rows that are not about the pointer.
    QTest::mouseMove(clear);
    if (reader == Reader::OverCard)
        QTest::mouseMove(access.card());
    if (reader == Reader::OverUse)
        QTest::mouseMove(access.use());
    if (reader == Reader::TabbedOntoNext) {
        // One Tab from the button focused at opening has to land on the forward arrow; the next
        // line confirms it before the row goes on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), access.next());
    }

    const QString shown = access.password_text();
    // Three ticks with four records: a free advance goes to 1, 2 and 3 without wrapping, while a
    // held one stays at 0 through all of them.
    for (int tick = 1; tick <= 3; ++tick) {
        testing_support::fire(access.auto_timer());
        QCOMPARE(access.idx(), holds ? 0 : tick);
    }
    if (!holds)
        return;
    QCOMPARE(access.password_text(), shown);

    // The reader goes: the pointer to the header, the keyboard focus to "Clear All".
    QTest::mouseMove(clear);
    // The Backtab reason keeps this a keyboard move, so the advance is released because of where
    // the focus went and not because of how it got there.
    if (keyboard)
        clear->setFocus(Qt::BacktabFocusReason);
    // The first tick after the reader has left steps again, so holding skips ticks without
    // stopping the timer.
    testing_support::fire(access.auto_timer());
    QCOMPARE(access.idx(), 1);
}

void HistoryDialogTest::use_accepts_with_the_shown_password() {
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    testing_support::hold_test_key();
    seed_history(numbered(3), clock);
    HistoryDialog dialog;
    HistoryDialogTestAccess access(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(!dialog.selected);
    // From pass-3 at index 0 to pass-2 at index 1, the password that must be returned in the end.
    access.next()->click();
    // The advance comes due while the card is read and again on the way to the button.
    QTest::mouseMove(access.card());
    // Run by hand, since the click above has paused the timer. If either tick stepped the card,
    // the button would return pass-1 instead.
    testing_support::fire(access.auto_timer());
    QTest::mouseMove(access.use());
    testing_support::fire(access.auto_timer());
    QTest::mouseClick(access.use(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // An unset choice turns into an empty string here, so it fails the comparison instead of
    // reading an optional without a value.
    QCOMPARE(dialog.selected.value_or(QString()), QStringLiteral("pass-2"));
    QVERIFY(!access.auto_timer()->isActive());
}

void HistoryDialogTest::copy_marks_the_clipboard_and_returns() {
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    testing_support::hold_test_key();
    seed_history(numbered(2), clock);
    HistoryDialog dialog;
    HistoryDialogTestAccess access(dialog);
    const QString back = QStringLiteral("copy_return");

    access.copy()->click();
    // Two copies in a row leave two returns pending, both of which are run at the end.
    access.copy()->click(); // a second copy within 1500 ms
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pass-2"));
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
             QByteArrayLiteral("secret"));
#endif
    QCOMPARE(access.copy()->text(), QStringLiteral("Copied ✓"));
    QVERIFY(ui::clipboard::clear_timer()->isActive()); // cleared like the generator's copy
    // The countdown is shared by the whole program, so it is ended here and does not run on into
    // later cases.
    ui::clipboard::clear_own_secret();
    QVERIFY(access.auto_timer()->isActive()); // copying does not pause the advance
    QCOMPARE(testing_support::pending_timers(&dialog, back).size(), 2);
    QCOMPARE(testing_support::pending_timers(&dialog, back).first()->interval(), 1500);

    // The first return restores the label while the second is still pending; the second one must
    // then change nothing.
    QVERIFY(testing_support::fire_next(&dialog, back));
    QCOMPARE(access.copy()->text(), QStringLiteral("Copy"));
    QVERIFY(testing_support::fire_next(&dialog, back));
    QCOMPARE(access.copy()->text(), QStringLiteral("Copy"));
}

void HistoryDialogTest::clear_all_deletes_without_asking() {
    testing_support::TestHome home;
    testing_support::FakeClock clock;
    testing_support::hold_test_key();
    seed_history(numbered(2), clock);
    // Makes sure there is a file to delete, otherwise its absence at the end would prove nothing.
    QVERIFY(QFile::exists(home.data_file(QStringLiteral("history.json"))));
    HistoryDialog dialog;
    // No answer to a question is prepared: one click has to delete the file and close the dialog.
    button_with_text(dialog, QStringLiteral("Clear All"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(home.data_file(QStringLiteral("history.json"))));
    // Clearing leaves no choice behind, so whoever opened the dialog has no password to take over.
    QVERIFY(!dialog.selected);
}

void HistoryDialogTest::close_stops_the_advance() {
    testing_support::TestHome home;
    testing_support::hold_test_key();
    // One record is enough to get the advance timer, which an empty history would not create.
    core::vault::add_to_history(QStringLiteral("only"));
    HistoryDialog dialog;
    HistoryDialogTestAccess access(dialog);
    dialog.show();
    // Checked before closing, so the later check shows that closing is what stopped it.
    QVERIFY(access.auto_timer()->isActive());
    dialog.close();
    QVERIFY(!access.auto_timer()->isActive());
    // Closing the window counts as rejecting it, not as picking the card on show.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void HistoryDialogTest::damaged_history_refuses_to_open() {
    testing_support::TestHome home;
    testing_support::hold_test_key();
    // Here the literal can stay in one piece: "g" is not a hex digit, so the escape ends by itself
    // after 01.
    testing_support::put_raw_file(QStringLiteral("history.json"), QByteArrayLiteral("QVS\x01garbage"));
    // The error leaves the constructor, so no half-built dialog remains and whoever opens the
    // history has to catch it.
    QVERIFY_THROWS_EXCEPTION(core::StoreError, HistoryDialog());
}

// Defines its own main(), so these cases form a program separate from the generator panel's.
QTEST_MAIN(HistoryDialogTest)
#include "test_ui_history_dialog.moc"
