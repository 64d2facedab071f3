/*
 * Runs the main window against a store in a test home and checks what its vault list then shows:
 * grouped headers, search matches, placeholder lines, scroll range and number of widgets made. A
 * case builds a Home before its Dashboard, fills the store where needed, and then acts by presses,
 * keys, accessibility actions or the TestAccess classes. Changes written to the store behind the
 * window show only after a refresh. Dialogs are answered by handlers armed before the step that
 * opens them, and row reveals are fired by hand. Pixel values rest on one geometry: 4 above the
 * content, headers 48 high, rows 72, gaps of 7, and 8 below.
 */
#include "core/audit.h"
#include "core/export_record.h"
#include "core/vault.h"
#include "support/dashboard_test_access.h"
#include "support/e2e_steps.h"
#include "support/pending_timers.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "support/vault_test_access.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/kit/file_chooser.h"
#include "ui/list/vault_list_view.h"
#include "ui/main_window/dashboard.h"

#include <QAccessible>
#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>
#include <cerrno>
#include <cstring>

using ui::DashboardTestAccess;
using ui::VaultTestAccess;
using namespace testing_support;
using core::json::text;

namespace {

// Collects only the labels that are list items themselves, such as the first-run and "No entries
// found." lines. The labels inside a row are not among them, so with rows showing the result is
// empty; the search cases rely on that.
QStringList labels(const ui::Dashboard& dash) {
    QStringList texts;
    for (QLabel* label : listed<QLabel>(dash))
        texts << label->text();
    return texts;
}

// Sends a press without a release, near the top left corner. Headers toggle on the press alone, so
// the callers need nothing more.
void press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(widget, button, Qt::NoModifier, QPoint(4, 4));
}

// Save to Vault of the generator panel, with a generated password in its field.
void save_generated(ui::Dashboard& dash, const QString& password) {
    // The field is filled first because save_pwd() takes no argument: what it saves comes from
    // this field. The save opens a dialog, so a caller arms its answer before calling this.
    dash.output->setText(password);
    dash.save_pwd();
}

// `count` entries written straight to the store, in ten vaults, the first holding half of them.
void write_many(int count) {
    // The vault ids have to exist before the entries are built, as each entry carries the id of
    // its vault. With the default vault left empty, and so not listed, these ten give exactly ten
    // headers.
    QStringList ids;
    for (int v = 0; v < 10; ++v)
        ids << text(core::vault::create_group(QStringLiteral("V%1").arg(v)), "id");
    core::Json entries = core::Json::array();
    // Even numbers go to the first vault, odd ones in turn to the other nine: 1 goes to vault 1 +
    // 0 = 1, 3 to vault 2, 17 to vault 1 + 8 = 9, and 19 to vault 1 again. Entry i also stands at
    // position i, which lets a test derive a site name from a model index.
    for (int i = 0; i < count; ++i)
        entries.push_back(
            core::Json{{"site", "site-" + std::to_string(i) + ".example"},
                       {"username", "user" + std::to_string(i)},
                       {"password", "pw"},
                       {"vault_id", core::json::to_utf8(ids.at(i % 2 == 0 ? 0 : 1 + (i / 2) % 9))},
                       {"created", 1766260000}});
    // One write of the whole array replaces a save_entry() per entry, which keeps stores of 10,000
    // entries practical in a test.
    core::vault::Vault()._write(entries);
}

// Entry rows the list's viewport can hold at once.
int fitting(const ui::Dashboard& dash) {
    // A row takes 72 pixels and the gap after it 7. The division rounds down and the 1 covers a
    // row cut by the edge: a viewport 400 high gives 400 / 79 = 5, so 6.
    return dash.vault_list->viewport()->height() / (72 + 7) + 1;
}

// A home with an entry store and a main window over it.
struct Home {
    // As a member it is constructed before the constructor body runs, so the home is in place when
    // the test key is set. Tests declare their Home ahead of the Dashboard, so the window is also
    // destroyed first, while its store still exists.
    TestHome home;
    Home() { hold_test_key(); }
};

} // namespace

// Qt Test runs each private slot as a test of its own, except the slots ending in _data, which
// supply the rows for the test of the same name. Each test makes its own Home, so no entries or
// vaults are handed from one to the next.
class TestUiVaultList : public QObject {
    Q_OBJECT

private slots:
    void empty_list_shows_the_first_run_text() {
        Home h;
        ui::Dashboard dash;
        dash.show();
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("0 entries"));
        QCOMPARE(labels(dash), QStringList({QStringLiteral(
                                   "No passwords saved yet.\nGenerate one above and click Save to Vault.")}));
        QCOMPARE(listed<ui::VaultGroupHeader>(dash).size(), 0);

        // A new empty vault is listed; the empty default vault still is not.
        core::vault::create_group(QStringLiteral("Work"));
        // create_group() writes to the store without telling the window, so the list has to be
        // rebuilt before the new vault can show.
        DashboardTestAccess::refresh(dash);
        QCOMPARE(header_names(dash), QStringList({QStringLiteral("Work:0")}));
        // The header takes place 0 and the first-run text place 1: an empty vault does not remove
        // the text, since there is still no entry.
        QCOMPARE(dash.vault_list->shown_widgets().indexOf(listed<QLabel>(dash).first()), 1);
    }

    // Saves twice through the dialog: first with the preselected default vault, then with a vault
    // created from inside the save dialog. The second part nests one modal handler in another and
    // checks the stored record as well as the headers.
    void save_into_the_default_vault_and_into_a_new_one() {
        Home h;
        ui::Dashboard dash;
        dash.show();
        // The handler is armed before save_generated(), the call that opens the dialog; armed
        // later, it would find nobody to answer the dialog. A failing QCOMPARE in it returns from
        // the lambda only, which is why wait() is checked outside too.
        ModalAnswer answer = when_modal<ui::SaveToVaultDialog>([](ui::SaveToVaultDialog* save) {
            QCOMPARE(VaultTestAccess::selected(*save), core::vault::DEFAULT_VAULT_ID);
            VaultTestAccess::site(*save)->setText(QStringLiteral("github.com"));
            button_with_text(save, QStringLiteral("Save Password"))->click();
        });
        save_generated(dash, QStringLiteral("Gen3rated!"));
        QVERIFY(answer.wait());
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("1 entry"));
        QCOMPARE(header_names(dash), QStringList({QStringLiteral("Not Stored Yet:1")}));

        answer = when_modal<ui::SaveToVaultDialog>([](ui::SaveToVaultDialog* save) {
            VaultTestAccess::site(*save)->setText(QStringLiteral("mail"));
            VaultTestAccess::user(*save)->setText(QStringLiteral("me@example.org"));
            // Armed inside the outer handler, before the click that opens the second dialog. Its
            // wait() has to come before Save Password is clicked, so that the new vault exists and
            // can be the one the entry goes into.
            ModalAnswer create_answer = when_modal<ui::CreateVaultDialog>([](ui::CreateVaultDialog* create) {
                VaultTestAccess::name(*create)->setText(QStringLiteral("Personal"));
                button_with_text(create, QStringLiteral("Create Vault"))->click();
            });
            button_with_text(save, QStringLiteral("  + Create New Vault"))->click();
            QVERIFY(create_answer.wait());
            button_with_text(save, QStringLiteral("Save Password"))->click();
        });
        save_generated(dash, QStringLiteral("Gen3rated!"));
        QVERIFY(answer.wait());
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("2 entries"));
        QCOMPARE(header_names(dash),
                 QStringList({QStringLiteral("Not Stored Yet:1"), QStringLiteral("Personal:1")}));
        // Entries keep the order they were saved in, so the second save is at index 1. Among the
        // groups the default vault comes first and the new one is at index 1.
        const core::Json saved = dash.vault.load().at(1);
        QCOMPARE(text(saved, "password"), QStringLiteral("Gen3rated!"));
        QCOMPARE(text(saved, "vault_id"), text(core::vault::get_all_groups()[1], "id"));
    }

    // Each row gives a query, the sites expected in list order, and the count text, which has a
    // singular form for exactly one entry.
    void search_counts_and_matches_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<QString>("count");
        // "GitHub" and "gitlab" match by site and "Mail" by its user name "GIThub-fan", so this
        // row covers trimming, letter case and both searched fields at once.
        QTest::newRow("trimmed and any case")
            << QStringLiteral("  GIT ") << QStringList({"GitHub", "gitlab", "Mail"})
            << QStringLiteral("3 entries");
        QTest::newRow("user name, one match")
            << QStringLiteral("alice") << QStringList({"GitHub"}) << QStringLiteral("1 entry");
        // "hunter" occurs only in the passwords hunter2 and hunter3. A match here would mean that
        // typing in the search field can reveal what a password contains.
        QTest::newRow("not the password")
            << QStringLiteral("hunter") << QStringList() << QStringLiteral("0 entries");
        QTest::newRow("vault unknown here")
            << QStringLiteral("orphan") << QStringList({"orphan.example"}) << QStringLiteral("1 entry");
    }

    void search_counts_and_matches() {
        QFETCH(QString, query);
        QFETCH(QStringList, sites);
        QFETCH(QString, count);
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("GitHub"), QStringLiteral("alice"), QStringLiteral("hunter2"));
        vault.save_entry(QStringLiteral("gitlab"), QStringLiteral("bob"), QStringLiteral("hunter3"));
        vault.save_entry(QStringLiteral("Mail"), QStringLiteral("GIThub-fan"), QStringLiteral("x"));
        // The vault id "elsewhere" belongs to no group in this store. That leaves four entries
        // stored but three counted in the grouped view, while a search still finds the fourth.
        vault.save_entry(QStringLiteral("orphan.example"), QString(), QStringLiteral("y"),
                         QStringLiteral("elsewhere"));
        ui::Dashboard dash;
        dash.show();
        // The entry of a vault this installation lacks is neither listed nor counted when grouped.
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("3 entries"));

        DashboardTestAccess::search(dash)->setText(query);
        QCOMPARE(DashboardTestAccess::count(dash), count);
        QStringList found;
        // In a row's info area the label at index 1 holds the site, and index 2 holds the user
        // line used in other tests. A change to the order of the labels in a row breaks these
        // lookups.
        for (ui::VaultRow* row : listed<ui::VaultRow>(dash))
            found << VaultTestAccess::info(*row)->findChildren<QLabel*>().at(1)->text();
        QCOMPARE(found, sites);
        // Search results form a flat list, without headers, and a placeholder line appears only
        // when nothing matches.
        QCOMPARE(listed<ui::VaultGroupHeader>(dash).size(), 0);
        QCOMPARE(labels(dash),
                 sites.isEmpty() ? QStringList({QStringLiteral("No entries found.")}) : QStringList());

        // Clearing the field goes back to the grouped view with the vaults collapsed: a search
        // does not leave open the vaults its matches came from.
        DashboardTestAccess::search(dash)->clear();
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("3 entries"));
        for (ui::VaultGroupHeader* header : listed<ui::VaultGroupHeader>(dash))
            QVERIFY(VaultTestAccess::collapsed(*header));
    }

    // A search lists entries of every vault together: each row names its own after the user name.
    void each_search_result_names_its_vault() {
        Home h;
        core::vault::Vault vault;
        const QString work =
            text(core::vault::create_group(QStringLiteral("Work"), QString(), QStringLiteral("W")), "id");
        // The three entries cover the three forms of the user line: user name with vault, a dash
        // standing in for a missing user name, and a vault id without a group, where no vault is
        // named at all.
        vault.save_entry(QStringLiteral("mail.work"), QStringLiteral("me"), QStringLiteral("pw"), work);
        vault.save_entry(QStringLiteral("mail.home"), QString(), QStringLiteral("pw"));
        vault.save_entry(QStringLiteral("mail.gone"), QStringLiteral("x"), QStringLiteral("pw"),
                         QStringLiteral("gone"));
        ui::Dashboard dash;
        dash.show();
        // Reads the rows afresh on each call, because the list fills its rows again whenever the
        // search text or a header changes.
        const auto user_lines = [&] {
            QStringList lines;
            for (ui::VaultRow* row : listed<ui::VaultRow>(dash))
                lines << VaultTestAccess::info(*row)->findChildren<QLabel*>().at(2)->text();
            return lines;
        };
        DashboardTestAccess::search(dash)->setText(QStringLiteral("mail"));
        QCOMPARE(user_lines(), QStringList({QStringLiteral("me  \u00b7  W Work"),
                                            QStringLiteral("\u2014  \u00b7  \U0001F4E6 Not Stored Yet"),
                                            QStringLiteral("x")}));
        // The spoken name carries the vault as well, since a screen reader user has no header
        // above a search result to tell it from.
        QCOMPARE(QAccessible::queryAccessibleInterface(listed<ui::VaultRow>(dash).first())
                     ->text(QAccessible::Name),
                 QStringLiteral("mail.work, me, in W Work"));
        // Grouped again, the rows under their headers need no vault name.
        DashboardTestAccess::search(dash)->clear();
        for (ui::VaultGroupHeader* header : listed<ui::VaultGroupHeader>(dash))
            header->toggle();
        // The middle dot is the separator between user name and vault, so its absence shows that
        // the vault part was left out.
        for (const QString& line : user_lines())
            QVERIFY2(!line.contains(u'\u00b7'), qPrintable(line));
    }

    // A new search reads from its first match; Escape empties the field, and a clear button shows.
    void a_new_search_starts_at_the_top_and_escape_clears_it() {
        Home h;
        core::vault::Vault vault;
        // The numbers are padded to two digits, site00 to site59. "site" then matches all 60, and
        // "site1" only site10 to site19, since site01 does not contain it; the first match is
        // therefore site10.
        for (int i = 0; i < 60; ++i)
            vault.save_entry(QStringLiteral("site%1").arg(i, 2, 10, QLatin1Char('0')), QString(),
                             QStringLiteral("pw"));
        ui::Dashboard dash;
        dash.show();
        QLineEdit* search = DashboardTestAccess::search(dash);
        QVERIFY(search->isClearButtonEnabled());
        QTest::keyClicks(search, QStringLiteral("site"));
        QScrollBar* bar = dash.vault_list->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Scrolled to the end first, so that the next key has a position to reset. Without this
        // the value would be 0 whatever the search did.
        bar->setValue(bar->maximum());
        QTest::keyClicks(search, QStringLiteral("1"));
        QCOMPARE(bar->value(), 0);
        QCOMPARE(
            VaultTestAccess::info(*listed<ui::VaultRow>(dash).at(0))->findChildren<QLabel*>().at(1)->text(),
            QStringLiteral("site10"));

        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(search->text().isEmpty());
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("60 entries"));
    }

    // Follows one vault through expand, partial reveal, collapse and a second expand. The reveal
    // timers are inspected and fired by hand, so the test checks their order and delays without
    // depending on real time.
    void header_reveals_rows_in_order_and_a_recollapse_stops_it() {
        Home h;
        core::vault::Vault vault;
        const QString work = text(core::vault::create_group(QStringLiteral("Work")), "id");
        const QStringList sites = {"a", "b", "c", "d", "e", "f"};
        for (const QString& site : sites)
            vault.save_entry(site, QString(), QStringLiteral("pw"), work);
        ui::Dashboard dash;
        dash.show();
        ui::list::VaultListView* list = dash.vault_list;
        ui::VaultGroupHeader* header = listed<ui::VaultGroupHeader>(dash).first();
        QCOMPARE(listed<ui::VaultRow>(dash).size(), 0);

        // The rows the vault puts on screen (below its header, 48 high, each row 72 and 7 apart)
        // wait for their turn 45 ms apart, the first at once; those below the screen are there at once.
        int on_screen = 0;
        // Counts the rows whose top edge lies inside the viewport. Row k starts at 59 + 79k: in a
        // viewport 300 high, rows 0 to 3 start at 59, 138, 217 and 296, so four are on screen.
        while (on_screen < sites.size() && 4 + 48 + 7 + on_screen * 79 < list->viewport()->height())
            ++on_screen;
        // The steps below need at least two timers, one to fire before the collapse and one after
        // it, and at least one row below the edge that appears without waiting.
        QVERIFY(on_screen >= 2 && on_screen < sites.size());
        press(header, Qt::RightButton); // any button toggles
        QVERIFY(!VaultTestAccess::collapsed(*header));
        QList<int> delays;
        QList<int> expected;
        // The interval of each pending timer is its row's delay, so four rows on screen should
        // give 0, 45, 90 and 135.
        for (QTimer* timer : pending_timers(list, QStringLiteral("rowReveal")))
            delays << timer->interval();
        for (int k = 0; k < on_screen; ++k)
            expected << k * 45;
        QCOMPARE(delays, expected);
        QCOMPARE(row_sites(dash), sites.mid(on_screen, 1)); // the next one, just below the edge

        QVERIFY(fire_next(list, QStringLiteral("rowReveal")));
        QCOMPARE(row_sites(dash).first(), QStringLiteral("a"));
        // A revealed row takes its place directly after the header, although the row below the
        // edge was shown earlier: the order follows the vault and not the time of appearance.
        QCOMPARE(list->shown_widgets().indexOf(listed<ui::VaultRow>(dash).first()),
                 list->shown_widgets().indexOf(header) + 1);

        // Collapsing hides all at once; the reveal still due keeps its row hidden.
        press(header);
        QVERIFY(VaultTestAccess::collapsed(*header));
        // The collapse leaves the second timer pending. When it fires, it has to notice that its
        // vault is closed, or a row would appear under a collapsed header.
        QVERIFY(fire_next(list, QStringLiteral("rowReveal")));
        QCOMPARE(listed<ui::VaultRow>(dash).size(), 0);

        // Expanding again takes its rows from the pool instead of making new ones.
        const int made = list->widget_count();
        open_vault(dash, header);
        QCOMPARE(row_sites(dash), sites.mid(0, on_screen + 1));
        // Two rows were in use before the collapse: the first one revealed and the one below the
        // edge. Showing on_screen + 1 rows therefore takes on_screen - 1 new ones; with four on
        // screen, five are shown, two reused and three made.
        QCOMPARE(list->widget_count(), made + on_screen - 1);
        for (ui::VaultRow* row : listed<ui::VaultRow>(dash))
            QVERIFY(row->isVisible());
    }

    // Whatever is listed of 10,000 entries, the widgets follow the screen, not the list.
    void ten_thousand_entries_keep_the_widgets_few() {
        Home h;
        write_many(10000);
        ui::Dashboard dash;
        dash.show();
        ui::list::VaultListView* list = dash.vault_list;
        // Headers and rows have a pool each, and a row's height either side of the screen is bound too.
        const int limit = 5 * fitting(dash);
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("10000 entries"));
        QVERIFY(list->widget_count() <= limit);

        // The big vault opens: only its rows on screen wait for the stagger.
        const int search_x = DashboardTestAccess::search(dash)->x();
        open_vault(dash, listed<ui::VaultGroupHeader>(dash).first());
        // The first vault holds 5000 entries, so 10 headers and 5000 rows make 5010 items with
        // 5009 gaps between them. With the margins the content is 4 + 480 + 360000 + 35063 + 8 =
        // 395555 high, and the range is that less the viewport.
        QCOMPARE(list->verticalScrollBar()->maximum(),
                 4 + 10 * 48 + 5000 * 72 + 5009 * 7 + 8 - list->viewport()->height());
        // Jumping to the middle puts rows on screen that were not near it before; they have to be
        // served without the widget count growing with the distance.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        QVERIFY(list->widget_count() <= limit);

        DashboardTestAccess::search(dash)->setText(QStringLiteral("site"));
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("10000 entries"));
        QVERIFY(list->widget_count() <= limit);
        // The 2 allows for one row kept ready on either side of the screen, beyond those that fit.
        QCOMPARE(listed<ui::VaultRow>(dash).size() <= fitting(dash) + 2, true);
        // The count grew by digits; the search field stays where it stood.
        QCOMPARE(DashboardTestAccess::search(dash)->x(), search_x);
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // A scroll moves what is on screen and paints only what it must: what shows after each step,
    // of rows and of headers (see-through), is what a full repaint there shows, to the byte.
    void a_scrolled_list_shows_what_a_full_repaint_shows_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("theme");
        QTest::newRow("rows") << QStringLiteral("site") << QStringLiteral("dark");
        QTest::newRow("headers") << QString() << QStringLiteral("dark");
        QTest::newRow("rows, blood") << QStringLiteral("site") << QStringLiteral("blood");
        // Nothing opaque under the list: the window is see-through there.
        QTest::newRow("headers, no sheet") << QString() << QString();
    }

    void a_scrolled_list_shows_what_a_full_repaint_shows() {
        QFETCH(QString, search);
        QFETCH(QString, theme);
        // The theme's sheet, as the program starts with: the panel's gradient lies under the list.
        if (!theme.isEmpty()) {
            QFile sheet(ui::_get_theme_qss(theme));
            QVERIFY(sheet.open(QIODevice::ReadOnly));
            qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        }
        // The style sheet belongs to the application and would outlast this test. The guard puts
        // the plain look back on any way out, including a failed check, which returns early.
        const auto plain_again = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        Home h;
        write_many(200);
        // The extra vaults lengthen the grouped view to 30 collapsed headers: 4 + 30 * 48 + 29 * 7
        // + 8 = 1655 pixels. The ten vaults of write_many() alone would be too short to scroll
        // through the steps below.
        for (int v = 0; v < 20; ++v)
            core::vault::create_group(QStringLiteral("More %1").arg(v));
        ui::Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dash));
        DashboardTestAccess::search(dash)->setText(search);
        ui::list::VaultListView* list = dash.vault_list;
        QScrollBar* bar = list->verticalScrollBar();
        // The steps below reach at most 257 pixels from the top and do not go under 24 on the way.
        // With more than 600 to scroll, none is cut short at an end, so each moves by its full
        // length.
        QVERIFY(bar->maximum() > 600);
        // Works only where the platform paints windows into a QImage, as raster backing stores do;
        // elsewhere the cast gives null and the check below stops the test. The window must be
        // exposed first, so that there is a painted store to read.
        auto* screen = dynamic_cast<QImage*>(dash.backingStore()->paintDevice());
        QVERIFY(screen);
        const qreal ratio = screen->devicePixelRatio();
        // The backing store is measured in device pixels and widgets in logical ones, so position
        // and size are both scaled. At a ratio of 2 a viewport 300 wide covers 600 pixels;
        // toAlignedRect() rounds outwards for fractional ratios.
        const QRect area =
            QRectF(QRectF(list->viewport()->mapTo(&dash, QPoint(0, 0)), list->viewport()->size()).topLeft() *
                       ratio,
                   QSizeF(list->viewport()->size()) * ratio)
                .toAlignedRect();
        // What the screen shows once everything due (layouts, then paints) has run.
        const auto shown = [&] {
            // Handling a layout request can post further events, paints among them, hence more
            // than one round. Unlike processEvents(), this delivers posted events only and no
            // timer events, so timed effects do not advance between the two pictures compared.
            for (int round = 0; round < 3; ++round)
                QCoreApplication::sendPostedEvents();
            return screen->copy(area);
        };
        // Settles the layout and the first paint after the search, so the first step starts from a
        // finished picture.
        shown();
        // Wheel notches and steps either way, and the odd lengths a dragged scroll bar moves by.
        for (const int step : {24, 72, 72, 5, 13, -30, 72, -72, 101, -7}) {
            bar->setValue(bar->value() + step);
            const QImage scrolled = shown();
            // Marks the whole viewport for painting at the same scroll position, which gives the
            // reference picture. It must come after the scrolled picture is taken, or it would
            // paint over what the scroll left behind.
            list->viewport()->update();
            const QImage repainted = shown();
            QVERIFY2(scrolled == repainted, qPrintable(QStringLiteral("after a step of %1 px").arg(step)));
        }
    }

    // Rows made ahead (while the master password is checked) serve the first search and the
    // scrolling after it: neither makes a widget.
    void prepared_rows_serve_the_first_search_and_scroll() {
        Home h;
        write_many(200);
        ui::Dashboard dash;
        dash.show();
        ui::list::VaultListView* list = dash.vault_list;
        // Makes the rows while the grouped view is still showing. The count is taken straight
        // after, so any widget made by the search or by the five scroll steps of 72 pixels shows
        // up as a difference.
        list->prepare_rows();
        const int made = list->widget_count();
        DashboardTestAccess::search(dash)->setText(QStringLiteral("site"));
        for (int notch = 0; notch < 5; ++notch)
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 72);
        QCOMPARE(list->widget_count(), made);
        QVERIFY(listed<ui::VaultRow>(dash).size() >= 2);
    }

    // The scroll bar covers every match: at its end the last row shown is the last match.
    void scrolled_to_the_end_the_last_row_is_the_last_match() {
        Home h;
        write_many(10000);
        ui::Dashboard dash;
        dash.show();
        ui::list::VaultListView* list = dash.vault_list;
        DashboardTestAccess::search(dash)->setText(QStringLiteral("9"));
        const std::vector<int>& matches = list->model().matches();
        // A 9 occurs in 10000 - 9 * 9 * 9 * 9 = 3439 of the numbers 0 to 9999, so the sites alone
        // give more than 3000 matches.
        QVERIFY(matches.size() > 3000);
        QScrollBar* bar = list->verticalScrollBar();
        // Each match takes 79 pixels, but no gap follows the last one, hence the 7 taken off
        // before the 8 of the bottom margin. For 3439 matches the content is 4 + 271681 - 7 + 8 =
        // 271686 high.
        QCOMPARE(bar->maximum(),
                 4 + static_cast<int>(matches.size()) * 79 - 7 + 8 - list->viewport()->height());
        bar->setValue(bar->maximum());
        ui::VaultRow* last = listed<ui::VaultRow>(dash).last();
        // The matches are indexes into the stored entries and not positions in the result. As
        // write_many() stores entry i at position i, the index also gives the number in the site
        // name checked below.
        QCOMPARE(last->index(), matches.back());
        // QRect::bottom() is the last pixel inside the rectangle, so 1 is added to get the edge.
        // The bottom margin of 8 then ends exactly at the viewport's height.
        QCOMPARE(last->geometry().bottom() + 1 + 8, list->viewport()->height());
        QCOMPARE(row_sites(dash).last(), QStringLiteral("site-%1.example").arg(matches.back()));
        QCOMPARE(row_sites(dash).last(), QStringLiteral("site-9999.example"));
    }

    // AT-SPI offers a header and a row the press and toggle actions, and tells the expanded state.
    void screen_readers_press_and_toggle_headers_and_rows() {
        Home h;
        core::vault::Vault vault;
        const QString work = text(core::vault::create_group(QStringLiteral("Work")), "id");
        vault.save_entry(QStringLiteral("a"), QStringLiteral("me"), QStringLiteral("pw"), work);
        ui::Dashboard dash;
        dash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dash));

        ui::VaultGroupHeader* header = listed<ui::VaultGroupHeader>(dash).first();
        // Qt keeps the interface in its own cache and hands out the same one for the same widget;
        // it must not be deleted here. It reads the header live, so one pointer serves for the
        // checks before and after each action.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(header);
        QAccessibleActionInterface* actions = face->actionInterface();
        QVERIFY(actions);
        const QStringList names{QAccessibleActionInterface::pressAction(),
                                QAccessibleActionInterface::toggleAction()};
        QCOMPARE(actions->actionNames(), names);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(face->state().expanded && !face->state().collapsed);
        // Runs the pending reveals until none is left, so that no timer from this expansion is
        // still due when the header is toggled again.
        while (fire_next(dash.vault_list, QStringLiteral("rowReveal"))) {
        }
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(face->state().collapsed && !face->state().expanded);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        while (fire_next(dash.vault_list, QStringLiteral("rowReveal"))) {
        }

        ui::VaultRow* row = listed<ui::VaultRow>(dash).first();
        QAccessibleInterface* row_face = QAccessible::queryAccessibleInterface(row);
        QAccessibleActionInterface* row_actions = row_face->actionInterface();
        QVERIFY(row_actions);
        QCOMPARE(row_actions->actionNames(), names);
        QVERIFY(row_face->state().expandable && row_face->state().collapsed);
        // Toggle works on the row's tray and leaves the entry closed, while press opens the entry
        // itself. On a header both actions do the same.
        row_actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(VaultTestAccess::open(*row));
        QVERIFY(row_face->state().expanded);
        row_actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!VaultTestAccess::open(*row));
        // Press opens the entry's view, as a double click does.
        row_actions->doAction(QAccessibleActionInterface::pressAction());
        // Runs the event loop until a modal window with a title is up, as the view need not be
        // there when doAction() returns. The window is then closed, so that it does not outlive
        // the test.
        QTRY_VERIFY(QApplication::activeModalWidget() &&
                    QApplication::activeModalWidget()->windowTitle() != QString());
        QApplication::activeModalWidget()->close();
    }

    // Walks from header to row to tray and back by keys alone. The list widget keeps the real
    // focus and marks one item as current; only an open tray takes the focus into a row. Names,
    // roles and states are checked along the way.
    void keyboard_walks_the_list_and_screen_readers_name_it() {
        Home h;
        core::vault::Vault vault;
        const QString work = text(core::vault::create_group(QStringLiteral("Work")), "id");
        vault.save_entry(QStringLiteral("loose"), QString(), QStringLiteral("pw"));
        for (const char* site : {"a", "b"})
            vault.save_entry(QString::fromLatin1(site), QStringLiteral("me"), QStringLiteral("pw"), work);
        ui::Dashboard dash;
        dash.show();
        dash.activateWindow();
        // Keyboard focus is given only in an active window, so the checks on focusWidget() below
        // need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&dash));
        ui::list::VaultListView* list = dash.vault_list;

        // One Tab stop: nothing inside the list takes the focus by Tab while no tray is open.
        QVERIFY(list->focusPolicy() & Qt::TabFocus);
        for (QWidget* inside : list->viewport()->findChildren<QWidget*>())
            QVERIFY(!(inside->focusPolicy() & Qt::TabFocus));

        // The default vault comes first and Work second. The pointers stay usable throughout the
        // test, because expanding and collapsing keep the header widgets.
        const QList<ui::VaultGroupHeader*> headers = listed<ui::VaultGroupHeader>(dash);
        QAccessibleInterface* work_header = QAccessible::queryAccessibleInterface(headers[1]);
        QVERIFY(work_header);
        QCOMPARE(work_header->role(), QAccessible::Button);
        QCOMPARE(work_header->text(QAccessible::Name), QStringLiteral("Vault Work, 2 entries, collapsed"));
        QVERIFY(work_header->state().collapsed && work_header->state().expandable);
        QCOMPARE(QAccessible::queryAccessibleInterface(headers[0])->text(QAccessible::Name),
                 QStringLiteral("Vault Not Stored Yet, 1 entry, collapsed"));

        list->setFocus();
        QVERIFY(headers[0]->focus_mark());
        QTest::keyClick(list, Qt::Key_Down);
        // The mark moves as a whole: the old item loses it in the same step. Accessibility reports
        // the marked item as focused, although the keyboard focus is still on the list.
        QVERIFY(!headers[0]->focus_mark() && headers[1]->focus_mark());
        QVERIFY(QAccessible::queryAccessibleInterface(headers[1])->state().focused);
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!VaultTestAccess::collapsed(*headers[1]));
        QCOMPARE(work_header->text(QAccessible::Name), QStringLiteral("Vault Work, 2 entries, expanded"));
        QVERIFY(work_header->state().expanded);
        while (fire_next(list, QStringLiteral("rowReveal"))) {
        }

        // From an open header, Down enters its rows; the reveals were run before this, so the
        // first row is there to be found. Its name has no vault part, as the row stands under its
        // header.
        QTest::keyClick(list, Qt::Key_Down);
        ui::VaultRow* row = listed<ui::VaultRow>(dash).first();
        QVERIFY(row->focus_mark());
        QAccessibleInterface* row_face = QAccessible::queryAccessibleInterface(row);
        QCOMPARE(row_face->role(), QAccessible::ListItem);
        QCOMPARE(row_face->text(QAccessible::Name), QStringLiteral("a, me"));

        // Enter opens the tray and Tab walks its actions; Escape closes it and comes back.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(VaultTestAccess::open(*row));
        QCOMPARE(QApplication::focusWidget()->toolTip(), QStringLiteral("View"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->toolTip(), QStringLiteral("Copy user"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!VaultTestAccess::open(*row));
        // The focus has to come back to the list itself. If it stayed on a button of the closed
        // tray, the Up and Enter below would not reach the list.
        QCOMPARE(QApplication::focusWidget(), list);

        // Enter on the open header closes it again.
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Enter);
        QVERIFY(VaultTestAccess::collapsed(*headers[1]));
        QCOMPARE(listed<ui::VaultRow>(dash).size(), 0);
    }

    // Deletes an entry from the row that shows it, so the list is rebuilt while that row's own
    // code is still running. The row must not be destroyed by this, or the rest of its handler
    // would run on a dead object.
    void a_row_rebuilds_the_list_from_its_own_handler() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("one"), QString(), QStringLiteral("1"));
        vault.save_entry(QStringLiteral("two"), QString(), QStringLiteral("2"));
        ui::Dashboard dash;
        dash.show();
        DashboardTestAccess::search(dash)->setText(QStringLiteral("t"));
        // A QPointer turns null when its object is destroyed, so the checks below can ask whether
        // the row still exists without touching freed memory. Only "two" contains a t, so it is
        // the first and only match.
        QPointer<ui::VaultRow> row = listed<ui::VaultRow>(dash).first();
        ModalAnswer answer = answer_question(QStringLiteral("Delete Entry"), QStringLiteral("Yes"));
        VaultTestAccess::remove(*row);
        QVERIFY(answer.wait());
        QVERIFY(row); // the row outlives its own handler: the list keeps it for later use
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("0 entries"));
        QCOMPARE(labels(dash), QStringList({QStringLiteral("No entries found.")}));
        // Carries out deletions requested by deleteLater(), which would otherwise wait for the
        // event loop. Only after this does a row still alive prove that it was kept and not merely
        // scheduled for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(row && row->isHidden());
        QCOMPARE(listed<ui::VaultRow>(dash).size(), 0);
        QCOMPARE(text(vault.load().at(0), "site"), QStringLiteral("one"));
    }

    void vault_create_edit_and_delete() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("s1"), QString(), QStringLiteral("1"));
        ui::Dashboard dash;
        dash.show();
        ModalAnswer answer = when_modal<ui::CreateVaultDialog>([](ui::CreateVaultDialog* create) {
            // The spaces around the name and the description are there to be trimmed: the header
            // below reads "Work:0" and the stored description is "d".
            VaultTestAccess::name(*create)->setText(QStringLiteral("  Work  "));
            VaultTestAccess::description(*create)->setText(QStringLiteral(" d "));
            button_with_text(create, QStringLiteral("Create Vault"))->click();
        });
        DashboardTestAccess::create_new_vault(dash);
        QVERIFY(answer.wait());
        QCOMPARE(header_names(dash),
                 QStringList({QStringLiteral("Not Stored Yet:1"), QStringLiteral("Work:0")}));
        const core::Json records = core::audit::load();
        QCOMPARE(text(records.at(0), "action"), QStringLiteral("vault_created"));
        const QString work = text(core::vault::get_all_groups()[1], "id");
        QCOMPARE(text(core::vault::get_all_groups()[1], "description"), QStringLiteral("d"));
        for (const char* site : {"a", "b", "c"})
            vault.save_entry(QString::fromLatin1(site), QString(), QStringLiteral("pw"), work);
        // The entries were added through a separate Vault object, so the window learns of them
        // only here. The headers are looked up after the rebuild, which may have assigned the
        // widgets anew.
        DashboardTestAccess::refresh(dash);

        // The default vault's header has no pencil; the others have one.
        QList<ui::VaultGroupHeader*> headers = listed<ui::VaultGroupHeader>(dash);
        // Either no pencil or a hidden one will do, as a header may have been used for another
        // vault before and kept its button.
        QVERIFY(!VaultTestAccess::pencil(*headers[0]) || VaultTestAccess::pencil(*headers[0])->isHidden());
        QPushButton* pencil = VaultTestAccess::pencil(*headers[1]);
        QVERIFY(pencil && !pencil->isHidden());
        QCOMPARE(pencil->toolTip(), QStringLiteral("Edit vault"));

        answer = when_modal<ui::EditVaultDialog>([](ui::EditVaultDialog* edit) {
            VaultTestAccess::name(*edit)->setText(QStringLiteral("Office"));
            button_with_text(edit, QStringLiteral("Save Changes"))->click();
        });
        pencil->click();
        QVERIFY(answer.wait());
        QCOMPARE(header_names(dash),
                 QStringList({QStringLiteral("Not Stored Yet:1"), QStringLiteral("Office:3")}));

        answer = when_modal<ui::EditVaultDialog>([](ui::EditVaultDialog* edit) {
            // The confirmation is armed inside the handler of the edit dialog, before the click
            // that asks for it, and is awaited there, so the outer answer is complete only once
            // the deletion was confirmed.
            ModalAnswer confirm = answer_question(QStringLiteral("Delete Vault"), QStringLiteral("Yes"));
            button_with_text(edit, QStringLiteral("Delete This Vault"))->click();
            QVERIFY(confirm.wait());
        });
        VaultTestAccess::pencil(*listed<ui::VaultGroupHeader>(dash)[1])->click();
        QVERIFY(answer.wait());
        // Deleting a vault keeps its entries: the three from Office join the one already in the
        // default vault, which makes four.
        QCOMPARE(header_names(dash), QStringList({QStringLiteral("Not Stored Yet:4")}));
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("4 entries"));
    }

    // Takes two entries through export, import and the ways each can be cancelled or fail. The
    // steps build on each other: the JSON file written by the first successful export is the one
    // imported later, and one entry is deleted in between to give the import something to add.
    void import_and_export_round_trip() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("a"), QStringLiteral("u"), QStringLiteral("1"));
        vault.save_entry(QStringLiteral("b"), QString(), QStringLiteral("2"));
        ui::Dashboard dash;
        dash.show();
        const QString file = h.home.path() + QStringLiteral("/backup.json");

        // The plaintext is asked about first; Cancel writes nothing.
        ui::file_chooser::queue_answer(file);
        ModalAnswer question = answer_question(QStringLiteral("Export"), QStringLiteral("Cancel"));
        DashboardTestAccess::export_vault(dash);
        QVERIFY(question.wait());
        // Gives a message that might still be on its way the chance to open, so that the check for
        // no modal window means something.
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QFile::exists(file));

        ui::file_chooser::queue_answer(file);
        question = answer_question(QStringLiteral("Export"), QStringLiteral("Export"));
        // Two dialogs with the same title follow each other, the question and then the result.
        // Both handlers are armed before the export starts, and this one has to pass over the
        // question.
        ModalAnswer message = expect_message_after_question(QStringLiteral("Export"),
                                                            QStringLiteral("Vault exported successfully."));
        DashboardTestAccess::export_vault(dash);
        QVERIFY(question.wait());
        QVERIFY(message.wait());
        QVERIFY(QFile::exists(file));
        QVERIFY(!QFile::exists(core::vault::EXPORT_RECORD_FILE()));

        // A file of the CSV type gets KeePassXC's layout, asked about first all the same.
        const QString csv = h.home.path() + QStringLiteral("/backup.csv");
        ui::file_chooser::queue_answer(csv);
        question = answer_question(QStringLiteral("Export"), QStringLiteral("Export"));
        message = expect_message_after_question(QStringLiteral("Export"),
                                                QStringLiteral("Vault exported successfully."));
        DashboardTestAccess::export_vault(dash);
        QVERIFY(question.wait());
        QVERIFY(message.wait());
        QVERIFY(testing_support::read_raw(csv).startsWith(
            "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\""));

        // Everything in the file is already here: the preview says so before anything is written.
        ui::file_chooser::queue_answer(file);
        ModalAnswer preview = when_modal<ui::MessageDialog>(
            [](ui::MessageDialog* box) {
                QCOMPARE(box->text(),
                         QStringLiteral("Format: QuillVane JSON\nTo add: 0 logins and 0 secure notes.\n"
                                        "Skipped: 2 already here with the same site and user name."));
                button_with_text(box, QStringLiteral("Import"))->click();
            },
            QStringLiteral("Import"));
        // Armed together with the preview, since the result follows as soon as Import is clicked.
        // Both texts agree: two skipped in the preview, two in the result, none added.
        message = expect_message(QStringLiteral("Import Complete"),
                                 QStringLiteral("Imported 0 entries.\nSkipped 2 (duplicates or invalid)."));
        DashboardTestAccess::import_vault(dash);
        QVERIFY(preview.wait());
        QVERIFY(message.wait());

        // Cancel at the preview writes nothing and tells nothing more.
        const core::Json kept = vault.load()[0];
        // Removes one of the two exported entries straight from the store, so the backup now holds
        // one entry that is new here and one that is not.
        QCOMPARE(vault.delete_entry(core::json::text(kept, "id"), kept), core::vault::EntryOutcome::done);
        // The raw bytes are taken after the deletion and compared after the cancelled import, so a
        // change to the stored file is noticed even if the list would look the same.
        const QByteArray before = testing_support::raw_file(QStringLiteral("vault.json"));
        ui::file_chooser::queue_answer(file);
        preview = answer_question(QStringLiteral("Import"), QStringLiteral("Cancel"));
        DashboardTestAccess::import_vault(dash);
        QVERIFY(preview.wait());
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(testing_support::raw_file(QStringLiteral("vault.json")), before);

        // The window has not seen the deletion yet; the refresh brings its count down to 1, from
        // which the import raises it to 2.
        DashboardTestAccess::refresh(dash);
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("1 entry"));
        ui::file_chooser::queue_answer(file);
        preview = answer_question(QStringLiteral("Import"), QStringLiteral("Import"));
        message = expect_message(QStringLiteral("Import Complete"),
                                 QStringLiteral("Imported 1 entries.\nSkipped 1 (duplicates or invalid)."));
        DashboardTestAccess::import_vault(dash);
        QVERIFY(preview.wait());
        QVERIFY(message.wait());
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("2 entries"));

        QFile bad(h.home.path() + QStringLiteral("/bad.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Valid JSON with the right program name but no entries: the name alone does not make a
        // file a backup, and the import has to report it instead of importing nothing in silence.
        bad.write(R"({"app": "QuillVane"})");
        bad.close();
        ui::file_chooser::queue_answer(bad.fileName());
        message = expect_message(QStringLiteral("Import Complete"),
                                 QStringLiteral("Import failed:\nUnrecognised file format."));
        DashboardTestAccess::import_vault(dash);
        QVERIFY(message.wait());

        // A failed export says why, in the system's words.
        ui::file_chooser::queue_answer(h.home.path() + QStringLiteral("/no/such/folder/x.json"));
        question = answer_question(QStringLiteral("Export"), QStringLiteral("Export"));
        message = expect_message_after_question(QStringLiteral("Export"),
                                                QStringLiteral("Export failed:\nCannot write x.json: ") +
                                                    QString::fromLocal8Bit(std::strerror(ENOENT)));
        DashboardTestAccess::export_vault(dash);
        QVERIFY(question.wait());
        QVERIFY(message.wait());

        // A cancelled file dialog does nothing.
        ui::file_chooser::queue_answer(QString());
        DashboardTestAccess::import_vault(dash);
        ui::file_chooser::queue_answer(QString());
        DashboardTestAccess::export_vault(dash);
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Replaces the store's file with unreadable bytes while the window is open. The list then
    // consists of one line with the reason, and the count keeps its last good value instead of
    // claiming that there are 0 entries.
    void a_damaged_store_says_why_in_the_list() {
        Home h;
        core::vault::Vault vault;
        vault.save_entry(QStringLiteral("a"), QString(), QStringLiteral("1"));
        ui::Dashboard dash;
        dash.show();
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("1 entry"));
        put_raw_file(QStringLiteral("vault.json"), QByteArrayLiteral("QVS\x01 damaged"));
        DashboardTestAccess::refresh(dash);
        // The reason stands in the list's empty-state line; no message at each rebuild.
        const QList<QWidget*> shown = dash.vault_list->shown_widgets();
        // One widget in all: the headers and rows of the earlier, readable state are gone, so
        // nothing stale can be opened or edited.
        QCOMPARE(shown.size(), 1);
        auto* line = qobject_cast<QLabel*>(shown.first());
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("vault.json cannot be opened."));
        QVERIFY(!dash.findChild<ui::MessageDialog*>());
        QCOMPARE(DashboardTestAccess::count(dash), QStringLiteral("1 entry"));
    }
};

// Provides main() with a QApplication, which the widgets need, and runs the slots of the class. As
// the Q_OBJECT class stands in a .cpp file, the output of moc has to be included after it, or the
// build fails at linking.
QTEST_MAIN(TestUiVaultList)
#include "test_ui_vault_list.moc"
