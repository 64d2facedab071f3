// The mobile program driven as a user would on a phone: first run, generate, save, search, copy,
// lock and unlock, in a fresh home each time.
#include "core/clock.h"
#include "core/store.h"
#include "core/vault_entries.h"
#include "core/vault_groups.h"
#include "core/vault_settings.h"
#include "phone/entries_screen.h"
#include "phone/idle_lock.h"
#include "phone/mobile_window.h"
#include "phone/secret_clipboard.h"
#include "phone/touch_style.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// HOME in a fresh folder and a clock that moves only when told, for one test case.
class FreshHome {
public:
    // The initialiser saves the old HOME before the body replaces it. Each test case makes this
    // object first, so that it is destroyed last, after the window that uses the store.
    FreshHome() : old_home_(qgetenv("HOME")) {
        qputenv("HOME", dir_.path().toUtf8());
        // The clock reads `now` through `this` at every call, so a test moves the time by changing
        // the member.
        core::clock::set_clock([this] { return now; });
    }
    // The clock goes first, as it points into this object. The storage key outlives a window, so
    // it is dropped here to let the next case begin locked. The folder itself is removed after
    // this body, when HOME no longer points to it.
    ~FreshHome() {
        core::clock::reset_clock();
        core::vault::forget_storage_key();
        qputenv("HOME", old_home_);
    }
    // A copy would leave the clock bound to the first object, and both would restore HOME.
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

    // In seconds, with fractions allowed: the lockout test adds 12.5.
    double now = 1766260000.0;

private:
    QTemporaryDir dir_;
    QByteArray old_home_;
};

// qFatal() ends the whole program, so callers can use the result without a null check.
template <typename T> T* part(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no %s in the window", name);
    return found;
}

// A real mouse click on a control the user could reach. A failed check marks the test as failed
// but returns from this helper only, so the calling test goes on without the click.
void tap(QWidget& window, const char* button) {
    QPushButton* target = part<QPushButton>(window, button);
    QVERIFY2(target->isVisible() && target->isEnabled(), button);
    QTest::mouseClick(target, Qt::LeftButton);
}

// Empties the field first, because keyClicks() adds to what is there. The keys arrive one by one,
// so a search runs through its partial texts as it would for a user.
void type_into(QWidget& window, const char* field, const QString& text) {
    QLineEdit* edit = part<QLineEdit>(window, field);
    edit->clear();
    QTest::keyClicks(edit, text);
}

QString status(QWidget& window) {
    return part<QLabel>(window, "unlock_status")->text();
}

// isVisible() is also false when the page around the button is hidden, so the button can stand for
// the whole unlock screen.
bool unlock_shown(QWidget& window) {
    return part<QPushButton>(window, "unlock_button")->isVisible();
}

// The texts of the list rows, headers and entries alike.
QStringList rows(QWidget& window) {
    // An entry's row has the site and the user name joined by a line break; a header has the
    // vault's label and its count.
    QStringList texts;
    QListWidget* list = part<QListWidget>(window, "entries");
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Rows are not widgets, so the click goes to the viewport, in whose coordinates visualItemRect()
// answers. The check for one match returns before first() could meet an empty list.
void tap_row(QWidget& window, const QString& text) {
    QListWidget* list = part<QListWidget>(window, "entries");
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Both fields get the same text, so the mismatch check does not hide the length check that a short
// password is meant to reach.
void create_master_password(QWidget& window, const QString& password) {
    type_into(window, "password", password);
    type_into(window, "confirm", password);
    tap(window, "unlock_button");
}

} // namespace

// Each slot after initTestCase() is a test case with a FreshHome and a MobileWindow of its own, so
// no case depends on another having run. Timers are not waited for: the cases call expire()
// directly and move the clock by hand.
class TestMobileSmoke : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first case, so every window is built with the touch fonts
    // and sizes in place.
    void initTestCase() { phone::apply_touch_style(*qApp); }

    // One long walk on purpose: the password generated early on is the one later copied, saved,
    // found, copied from the list and looked for after the lock.
    void first_run_generate_save_search_copy_lock_unlock() {
        FreshHome home;
        phone::MobileWindow window;
        window.resize(phone::PHONE_SIZE);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // First run: the confirmation is asked for and the desktop's rules hold.
        QVERIFY(part<QLineEdit>(window, "confirm")->isVisible());
        QCOMPARE(part<QPushButton>(window, "unlock_button")->text(), QStringLiteral("Create Vault"));
        // Three characters, one short of the minimum. The same window then accepts a longer
        // password without a reset in between.
        create_master_password(window, QStringLiteral("abc"));
        QCOMPARE(status(window), QStringLiteral("Minimum 4 characters."));
        create_master_password(window, QStringLiteral("correct horse"));
        QVERIFY(!unlock_shown(window));
        QVERIFY(core::vault::has_master_password());

        // Generate: two steps longer than the default, without symbols.
        QVERIFY(!part<QPushButton>(window, "copy")->isEnabled());
        tap(window, "length_plus");
        tap(window, "length_plus");
        tap(window, "symbols");
        QCOMPARE(part<QLabel>(window, "length")->text(), QStringLiteral("18"));
        QCOMPARE(part<QLabel>(window, "strength")->text(), QStringLiteral("Fair"));
        tap(window, "generate");
        const QString password = part<QLineEdit>(window, "output")->text();
        QCOMPARE(password.size(), 18);
        // The pattern finds a character that is neither a letter nor a digit, so no match means
        // that switching symbols off took effect.
        QVERIFY(!password.contains(QRegularExpression(QStringLiteral("[^a-zA-Z0-9]"))));

        // Copy, and the clipboard clear once the delay has run out.
        tap(window, "copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), password);
        QVERIFY(window.clipboard().clear_pending());
        // Does at once what the timer would do after 30 seconds.
        window.clipboard().expire();
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());

        // Save into a vault made on the spot; a site is required.
        tap(window, "save");
        // With the site still empty the save stops at its first check, and the form stays open for
        // the steps below.
        tap(window, "save_password");
        QCOMPARE(part<QLabel>(window, "save_error")->text(),
                 QStringLiteral("Website / App name is required."));
        // The blanks around the site are deliberate: the row and the stored entry below must both
        // read "example.org".
        type_into(window, "site", QStringLiteral("  example.org "));
        type_into(window, "user", QStringLiteral("me@example.org"));
        type_into(window, "new_vault", QStringLiteral("Work"));
        // Creating a vault also selects it, so the save that follows goes into Work without a tap
        // on its button.
        tap(window, "create_vault");
        tap(window, "save_password");
        QVERIFY(part<QListWidget>(window, "entries")->isVisible());
        // With no search the default vault keeps its header even at a count of 0. Work's header
        // comes next, followed by its one entry.
        QCOMPARE(rows(window), (QStringList{QStringLiteral("\U0001F4E6  Not Stored Yet   (0)"),
                                            QStringLiteral("\U0001F511  Work   (1)"),
                                            QStringLiteral("example.org\nme@example.org")}));

        // The same files as the desktop program: the entry sealed in vault.json, the history too.
        const core::Json entries = core::vault::Vault().load();
        // A Vault made here reads the store itself, so this checks what was written and not what
        // the window shows. The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(int(entries.size()), 1);
        QCOMPARE(core::json::text(entries[0], "site"), QStringLiteral("example.org"));
        QCOMPARE(core::json::text(entries[0], "password"), password);
        QVERIFY(core::vault::check_integrity());
        for (const char* sealed : {"vault.json", "history.json"}) {
            const QByteArray bytes =
                core::store::read_file(core::store::data_file(QString::fromLatin1(sealed)));
            // A plain list would begin with "[", and a password left readable would turn up in the
            // bytes. The file name serves as the failure message.
            QVERIFY2(!bytes.startsWith('[') && !bytes.contains(password.toUtf8()), sealed);
        }

        // Search over site and user name, upper case and blanks ignored.
        type_into(window, "search", QStringLiteral(" EXAMPLE "));
        // During a search a vault without a match loses its header too, so the empty default vault
        // is gone from the rows.
        QCOMPARE(rows(window), (QStringList{QStringLiteral("\U0001F511  Work   (1)"),
                                            QStringLiteral("example.org\nme@example.org")}));
        QCOMPARE(part<QLabel>(window, "entry_count")->text(), QStringLiteral("1 entry"));
        type_into(window, "search", QStringLiteral("nothing like it"));
        QVERIFY(rows(window).isEmpty());
        // "me@" occurs only in the user name, which shows that this field is searched as well. It
        // also brings back the row that is tapped next.
        type_into(window, "search", QStringLiteral("me@"));

        // A tap on the entry copies its password.
        tap_row(window, QStringLiteral("example.org\nme@example.org"));
        // The clipboard was emptied by expire() further up, so the password can only have come
        // from this tap.
        QCOMPARE(QGuiApplication::clipboard()->text(), password);
        QVERIFY(part<QLabel>(window, "notice")->text().contains(QStringLiteral("example.org")));

        // Lock: the key, the copied password and what was shown are gone.
        tap(window, "lock");
        QVERIFY(unlock_shown(window));
        // The store now has a master password, so reset() chooses the unlock mode and hides the
        // confirmation.
        QVERIFY(!part<QLineEdit>(window, "confirm")->isVisible());
        QCOMPARE(part<QPushButton>(window, "unlock_button")->text(), QStringLiteral("Unlock Vault"));
        QVERIFY(!core::store::has_storage_key());
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QVERIFY(part<QLineEdit>(window, "output")->text().isEmpty());
        QVERIFY(rows(window).isEmpty());

        // Unlock again: the entry is still there.
        type_into(window, "password", QStringLiteral("correct horse"));
        tap(window, "unlock_button");
        QVERIFY(!unlock_shown(window));
        tap(window, "tab_vault");
        // Only the last row is compared, so the headers above it do not matter here.
        QCOMPARE(rows(window).last(), QStringLiteral("example.org\nme@example.org"));
    }

    // The 1,501-entry list moves under a press and drag, as under a finger; a new search starts at
    // its top; a long vault name is cut with "…" and keeps its count in sight.
    void the_long_list_scrolls_by_a_drag() {
        FreshHome home;
        phone::MobileWindow window;
        window.resize(phone::PHONE_SIZE);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        create_master_password(window, QStringLiteral("correct horse"));
        const QString long_name =
            QStringLiteral("Family and friends shared streaming subscriptions of the house");
        const QString shared = core::json::text(core::vault::create_group(long_name), "id");
        core::Json entries = core::Json::array();
        for (int i = 0; i < 1501; ++i)
            entries.push_back({{"site", QStringLiteral("site%1").arg(i).toStdString()},
                               {"username", "me"},
                               {"password", "pw"},
                               {"vault_id", shared.toStdString()},
                               {"created", 1766260000}});
        // One write for the whole list, instead of a save_entry() call for each of the 1501
        // entries.
        core::vault::Vault()._write(entries);
        tap(window, "tab_vault");
        QListWidget* list = part<QListWidget>(window, "entries");
        QCOMPARE(list->count(), 1503); // two headers, the default vault's empty

        QWidget* viewport = list->viewport();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The viewport has Qt's touch scroller, grabbing a press and drag of the left button. The
        // drag is handed to the scroller with its own times: Qt's gesture recogniser times mouse
        // events by the real clock, and took the test's synthetic drag for no drag at all in about
        // one run in three.
        QVERIFY(QScroller::hasScroller(viewport));
        QVERIFY(QScroller::grabbedGesture(viewport) != Qt::GestureType(0));
        QScroller* scroller = QScroller::scroller(viewport);
        // Starts low to leave room for the way up: in a viewport 600 high the drag would run from
        // 450 to 150.
        const QPoint start(viewport->width() / 2, viewport->height() * 3 / 4);
        // The drag's own clock in milliseconds, raised by 20 before each input after the press.
        qint64 ms = 0;
        scroller->handleInput(QScroller::InputPress, start, ms); // a press alone is never taken
        // Twenty moves of 15 pixels, 20 ms apart: the finger is 300 pixels up after 400 ms.
        for (int step = 1; step <= 20; ++step)
            scroller->handleInput(QScroller::InputMove, start - QPoint(0, 15 * step), ms += 20);
        // Let go at the point of the last move, at 420 ms.
        scroller->handleInput(QScroller::InputRelease, start - QPoint(0, 300), ms += 20);
        // The list goes on moving after the input, so the check is repeated until it holds or
        // times out. The bound of 250 leaves 50 of the 300 dragged pixels as slack, and it counts
        // pixels only because kinetic_scroll() sets scrolling per pixel.
        QTRY_VERIFY2(list->verticalScrollBar()->value() >= 250,
                     qPrintable(QStringLiteral("scrolled %1, scroller state %2")
                                    .arg(list->verticalScrollBar()->value())
                                    .arg(int(QScroller::scroller(viewport)->state()))));

        // The long name's header: elided in its middle, "…" shown, the count at its end.
        const QListWidgetItem* header = list->item(1);
        // Row 0 is the header of the empty default vault, so the long name is in row 1. The item
        // keeps its full text; only the drawing is shortened.
        QVERIFY(header->text().contains(long_name) && header->text().endsWith(QStringLiteral("(1501)")));
        QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
        // The full text is wider than the viewport, so it really has to be cut; a shorter name
        // would prove nothing.
        QVERIFY(list->fontMetrics().horizontalAdvance(header->text()) > viewport->width());

        // A search starts at its first match.
        QTest::qWait(600); // the flick comes to rest
        type_into(window, "search", QStringLiteral("site14"));
        // The bar stood at 250 or more before, so 0 means that the search took the list back to
        // its top.
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        // Row 0 is the vault's header. The search matches 111 sites: site14, site140 to site149
        // and site1400 to site1499. The first of them in stored order must lead.
        QCOMPARE(list->item(1)->text(), QStringLiteral("site14\nme"));
    }

    void five_wrong_passwords_lock_out_for_thirty_seconds() {
        FreshHome home;
        // Set in the store before the window exists, so that the window starts in the unlock mode.
        // Setting it also leaves the storage key in place, which the next line drops.
        core::vault::set_master_password(QStringLiteral("right one"));
        core::vault::forget_storage_key();
        phone::MobileWindow window;
        window.resize(phone::PHONE_SIZE);
        window.show();

        // Four refusals that count down; the fifth wrong try below is the one that locks.
        for (const int left : {4, 3, 2, 1}) {
            type_into(window, "password", QStringLiteral("wrong"));
            tap(window, "unlock_button");
            QCOMPARE(status(window), QStringLiteral("Incorrect password. %1 attempt(s) left.").arg(left));
            // _submit() empties the field after a refusal, ready for the next try.
            QVERIFY(part<QLineEdit>(window, "password")->text().isEmpty());
        }
        type_into(window, "password", QStringLiteral("wrong"));
        tap(window, "unlock_button");
        QCOMPARE(status(window), QStringLiteral("5 failed attempts. Locked for 30 seconds."));

        // 12.5 of the 30 seconds have passed, so 17.5 remain and the message shows 17. The clock
        // stands still between these steps, which makes the number exact.
        home.now += 12.5;
        // Even the right password is turned away while the lockout lasts.
        type_into(window, "password", QStringLiteral("right one"));
        tap(window, "unlock_button");
        QCOMPARE(status(window), QStringLiteral("Too many attempts. Try again in 17s."));
        QVERIFY(unlock_shown(window));

        // 12.5 + 18 makes 30.5 seconds, just past the lockout.
        home.now += 18;
        type_into(window, "password", QStringLiteral("right one"));
        tap(window, "unlock_button");
        QVERIFY(!unlock_shown(window));
    }

    void going_to_the_background_locks_but_keeps_the_copy_for_pasting() {
        FreshHome home;
        phone::MobileWindow window;
        window.show();
        create_master_password(window, QStringLiteral("correct horse"));
        tap(window, "generate");
        tap(window, "copy");
        // Read before the lock, which empties the output field.
        const QString password = part<QLineEdit>(window, "output")->text();

        // Merely losing the focus must not lock; only the suspended state below does.
        window.application_state_changed(Qt::ApplicationInactive);
        QVERIFY(!unlock_shown(window));
        window.application_state_changed(Qt::ApplicationSuspended);
        QVERIFY(unlock_shown(window));
        QVERIFY(!core::store::has_storage_key());
        QVERIFY(part<QLineEdit>(window, "output")->text().isEmpty());
        // Unlike the lock button, this lock leaves the clipboard alone so that the password can be
        // pasted in another program. The timer keeps running and still clears it later.
        QCOMPARE(QGuiApplication::clipboard()->text(), password);
        QVERIFY(window.clipboard().clear_pending());
        window.clipboard().expire();
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void idle_time_of_the_settings_locks() {
        FreshHome home;
        phone::MobileWindow window;
        window.show();
        create_master_password(window, QStringLiteral("correct horse"));
        QVERIFY(!window.idle_lock().running()); // no auto_lock_minutes: never
        // Locked before the setting changes, because the next unlock is what has to pick it up.
        tap(window, "lock");

        core::vault::set_auto_lock_minutes(2);
        type_into(window, "password", QStringLiteral("correct horse"));
        tap(window, "unlock_button");
        QVERIFY(window.idle_lock().running());
        // Two minutes are 120000 ms.
        QCOMPARE(window.idle_lock().interval_ms(), 2 * 60 * 1000);
        tap(window, "generate");
        tap(window, "copy");
        window.idle_lock().expire();
        QVERIFY(unlock_shown(window));
        QVERIFY(!core::store::has_storage_key());
        // An idle lock empties the clipboard, where going to the background keeps the copy.
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QVERIFY(!window.idle_lock().running());
    }

    void damaged_entry_file_keeps_the_unlock_screen() {
        FreshHome home;
        core::vault::set_master_password(QStringLiteral("right one"));
        core::vault::forget_storage_key();
        const QString entry_file = core::store::data_file(QStringLiteral("vault.json"));
        // The password will be accepted, but this content cannot be opened as an entry list, so
        // the failure comes after the unlock itself.
        core::store::write_file(entry_file, "QVS\x01 not a sealed entry list");
        phone::MobileWindow window;
        window.show();

        type_into(window, "password", QStringLiteral("right one"));
        tap(window, "unlock_button");
        QVERIFY(unlock_shown(window));
        QVERIFY(status(window).startsWith(QStringLiteral("Error: ")));
        // The key obtained with the right password must be dropped again when the entries cannot
        // be opened.
        QVERIFY(!core::store::has_storage_key());
        // Byte for byte as before: the failed unlock must not write an empty list over the file.
        QCOMPARE(core::store::read_file(entry_file), QByteArray("QVS\x01 not a sealed entry list"));
    }

    void unreadable_settings_are_never_replaced() {
        FreshHome home;
        // The folder has to exist before a file can be written into it, as nothing has used the
        // store in this home yet.
        core::store::ensure_data_dir();
        // Broken JSON makes has_master_password() throw, which sends reset() into its catch
        // branch.
        core::store::write_file(core::store::data_file(QStringLiteral("config.json")), "{ damaged");
        phone::MobileWindow window;
        window.show();

        QCOMPARE(status(window), QStringLiteral("The settings file cannot be read."));
        // A hidden confirmation means the form is not offering to create a new master password.
        QVERIFY(!part<QLineEdit>(window, "confirm")->isVisible());
        type_into(window, "password", QStringLiteral("anything"));
        // With _first_run false the submit goes to verification, which fails on the same file and
        // reports through run_store_action(), hence the "Error: " at the start.
        tap(window, "unlock_button");
        QVERIFY(status(window).startsWith(QStringLiteral("Error: ")));
        // Neither opening the screen nor the attempt to unlock has rewritten the settings.
        QCOMPARE(core::store::read_file(core::store::data_file(QStringLiteral("config.json"))),
                 QByteArray("{ damaged"));
    }
};

// Supplies main() with the QApplication that qApp refers to in initTestCase(). The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMobileSmoke)
#include "mobile_smoke.moc"
