/*
 * Drives one vault row, a group header and their dialogs through Qt Test and compares what they
 * show, copy and store with expected values. Most tests use Fixture, where a row's asked signal
 * goes to VaultActions, which works on the fixture's vault and reports through changed, counted as
 * refreshes. VaultTestAccess reaches the inner widgets and triggers the actions. Dialogs are
 * modal, so a test must arm its answer before it triggers an action and wait for that answer
 * afterwards. Helper Vault objects come and go, so they meet the fixture's vault only in the store
 * under TestHome.
 */
#include "core/vault.h"
#include "support/modal_answer.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "support/vault_test_access.h"
#include "ui/dialogs/password_view_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/clipboard.h"
#include "ui/list/vault_group_header.h"
#include "ui/look/colour.h"
#include "ui/main_window/vault_actions.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPropertyAnimation>
#include <QtTest>
#include <memory>

using ui::VaultRow;
using ui::VaultTestAccess;
using namespace testing_support;

namespace {

// The entry is built by hand and has no id, so it suits tests of looks and motion. Tests whose
// actions must find the entry in the store start from make_stored instead.
core::Json entry_with_site(const QString& site, const QString& user = QStringLiteral("me")) {
    return core::Json{{"site", core::json::to_utf8(site)},
                      {"username", core::json::to_utf8(user)},
                      {"password", "pw"},
                      {"vault_id", "not_stored_yet"}};
}

} // namespace

class TestUiVaultRow : public QObject {
    Q_OBJECT

    // A row of the given entry in a shown 600 px wide list, its asks done by the panel's actions,
    // counting the list's rebuilds.
    struct Fixture {
        // Members are destroyed in reverse order, so the home must come first: it then outlives
        // the vault and the widgets that work in it.
        TestHome home;
        std::unique_ptr<core::vault::Vault> vault;
        // Owns the row and the VaultActions as children. It is declared after vault, so the
        // actions are gone before the vault they were built with.
        QWidget list;
        // Not owned here: the list is its parent and deletes it.
        VaultRow* row = nullptr;
        int refreshes = 0;

        // Call it once per fixture. A second call would replace the vault while the first
        // VaultActions, built with the old one, still hangs on the list.
        void make(const core::Json& entry, int index = 0) {
            hold_test_key();
            vault = std::make_unique<core::vault::Vault>();
            row = new VaultRow(index, entry, &list);
            auto* actions = new ui::VaultActions(*vault, &list);
            QObject::connect(row, &VaultRow::asked, actions, &ui::VaultActions::on_entry);
            // The connection has no receiver object and lasts as long as actions. That is a child
            // of list and goes with the fixture, so the captured this stays valid.
            QObject::connect(actions, &ui::VaultActions::changed, [this] { ++refreshes; });
            // The row fills the list exactly, so a tray parked at x = 600 lies just outside what
            // can be seen.
            list.resize(600, 72);
            row->setGeometry(0, 0, 600, 72);
            // The list has to be shown, because isVisible() is false for each child of a hidden
            // parent and the layout checks ask for it.
            list.show();
        }
        // A row of an entry the store holds, as the list shows it.
        void make_stored(const QString& site) {
            // The key is needed here already, since the entry is saved before make takes its own
            // turn at holding it.
            hold_test_key();
            core::vault::Vault().save_entry(site, QStringLiteral("me"), QStringLiteral("pw"));
            // The entry is read back and not built by hand, because the stored one carries the id
            // by which later updates, deletes and moves name it.
            make(core::vault::Vault().load().at(0));
        }
    };

private slots:
    // Makes one test row for each vector and names it after its site, so a failure says which site
    // has the wrong colours.
    void site_colours_follow_the_vectors_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("closed");
        QTest::addColumn<QStringList>("open");
        const QJsonArray vectors =
            QJsonDocument::fromJson(read_vector(QStringLiteral("site_colours.json"))).array();
        for (const QJsonValue& value : vectors) {
            const QJsonObject v = value.toObject();
            // Reads the two colour names under a key. A missing key or a short array gives empty
            // strings and no error, so a malformed vector shows up later as a failed colour
            // comparison.
            const auto pair = [&](const char* key) {
                return QStringList{v[QLatin1String(key)][0].toString(), v[QLatin1String(key)][1].toString()};
            };
            QTest::newRow(qPrintable(v["site"].toString()))
                << v["site"].toString() << pair("row_closed") << pair("row_open");
        }
    }

    // Checks each vector at three places: the colour function, the strip at the row's left edge
    // and the avatar, first with the tray closed and then with it open.
    void site_colours_follow_the_vectors() {
        QFETCH(QString, site);
        QFETCH(QStringList, closed);
        QFETCH(QStringList, open);
        Fixture f;
        // The site "?" also stands for an entry that has no site at all.
        core::Json entry = entry_with_site(site);
        // With the key erased, the row itself has to supply the "?" that the colours and the
        // avatar's letter are compared with.
        if (site == QStringLiteral("?"))
            entry.erase("site");
        f.make(entry);
        ui::list::AccentStrip* accent = VaultTestAccess::accent(*f.row);
        ui::list::LetterAvatar* avatar = VaultTestAccess::avatar(*f.row);
        // QColor::name() gives #rrggbb, so the colours compare as the strings the vectors hold,
        // and alpha plays no part.
        const auto names = [](const ui::SiteColours& colours) {
            return QStringList({colours.first.name(), colours.second.name()});
        };
        // The function is checked before the widgets: a failure here points at the calculation,
        // one in the next line at the row's use of it.
        QCOMPARE(names(ui::site_colours(site, 38, 0.62, 0.44)), closed);
        QCOMPARE(names(accent->colours()), closed);
        QCOMPARE(accent->geometry(), QRect(0, 0, 4, 72));

        // The letter avatar keeps the closed colours; the strip brightens while the tray is open.
        QCOMPARE(avatar->size(), QSize(44, 44));
        QCOMPARE(names(avatar->colours()), closed);
        // The avatar shows the first character in upper case, so "abc" gives "A". A character
        // beyond U+FFFF takes two UTF-16 units, and left(1) would cut it in half, hence the length
        // of 2 after a high surrogate. The isEmpty() test comes first because at(0) on an empty
        // string is out of range.
        QCOMPARE(avatar->text(),
                 site.isEmpty() ? QString() : site.left(site.at(0).isHighSurrogate() ? 2 : 1).toUpper());

        // The strip must change at once with the press; no time is given to the slide before the
        // colours are read.
        VaultTestAccess::toggle(*f.row);
        QCOMPARE(names(accent->colours()), open);
        QCOMPARE(names(avatar->colours()), closed);
    }

    // Strip and avatar are painted by hand; they must look as their style texts draw them.
    void painted_strip_and_avatar_match_their_style_texts() {
        Fixture f;
        f.make(entry_with_site(QStringLiteral("abc")));
        // Site and numbers must equal those of the colour test, as the row uses the same ones for
        // its closed state.
        const ui::SiteColours colours = ui::site_colours(QStringLiteral("abc"), 38, 0.62, 0.44);
        // Both pictures start from black and are drawn without the window background. Where
        // rounded corners leave pixels uncovered, both stay black and do not count as a
        // difference.
        const auto rendered = [](QWidget* widget) {
            QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        // Counts the pixels whose red, green and blue differences add up to more than 24.
        // Differences of 10, 10 and 4 still pass, 10, 10 and 5 count. The loops run over the size
        // of a, so b must be at least as large.
        const auto differing = [](const QImage& a, const QImage& b) {
            int count = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y);
                    const QRgb q = b.pixel(x, y);
                    if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                            std::abs(qBlue(p) - qBlue(q)) >
                        24)
                        ++count;
                }
            return count;
        };

        QWidget strip;
        strip.setAttribute(Qt::WA_StyledBackground);
        strip.setStyleSheet(
            QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 %1,stop:1 %2);"
                           "border-top-left-radius:14px;border-bottom-left-radius:14px;")
                .arg(colours.first.name(), colours.second.name()));
        // The gradient runs over the full height, so the reference must have the strip's own 4 by
        // 72 size to match it pixel by pixel.
        strip.resize(4, 72);
        QCOMPARE(differing(rendered(&strip), rendered(VaultTestAccess::accent(*f.row))), 0);

        QWidget holder; // a child, as in the row: a window would square its corners
        // The holder owns the label and deletes it; the reference only spares the arrows.
        auto& avatar = *new QLabel(QStringLiteral("A"), &holder);
        avatar.setStyleSheet(
            ui::vault_parts::avatar_style(colours.first.name(), colours.second.name(), 13, 900, 17,
                                          QStringLiteral("font-family:'Outfit','Segoe UI',sans-serif;")));
        avatar.setAlignment(Qt::AlignCenter);
        avatar.resize(44, 44);
        // A few edge pixels of the letter may round differently; the picture is the same.
        QVERIFY(differing(rendered(&avatar), rendered(VaultTestAccess::avatar(*f.row))) <= 4);
    }

    // Reading the entry (view, copy) checks first that it is still the one shown: an entry
    // deleted or changed elsewhere is not handed out, the user is told, and the list read again.
    void reading_an_entry_gone_or_changed_hands_out_nothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("meanwhile");
        // Three ways of reading times two changes give six rows, named like "copy user, deleted".
        for (const char* action : {"view", "copy", "copy user"})
            for (const char* meanwhile : {"deleted", "changed"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(action, meanwhile)))
                    << action << meanwhile;
    }
    // Changes the store behind the row's back, then reads through the row, which still holds the
    // old entry.
    void reading_an_entry_gone_or_changed_hands_out_nothing() {
        QFETCH(QString, action);
        QFETCH(QString, meanwhile);
        Fixture f;
        f.make_stored(QStringLiteral("b.com"));
        // A copy of the entry as the row holds it. The change below passes it as the expected
        // state, and since the store still matches it, that change itself ends with done.
        const core::Json shown = core::vault::Vault().load().at(0);
        const QString id = core::json::text(shown, "id");
        // In the changed case only the password differs, while site and user stay the same. The
        // row must therefore refuse "copy user" as well, although the name it would copy is still
        // right.
        if (meanwhile == QLatin1String("deleted"))
            QCOMPARE(f.vault->delete_entry(id, shown), core::vault::EntryOutcome::done);
        else
            QCOMPARE(f.vault->update_entry(id, shown, QStringLiteral("b.com"), QStringLiteral("me"),
                                           QStringLiteral("new pw")),
                     core::vault::EntryOutcome::done);
        // A known text makes an untouched clipboard distinguishable from one that was overwritten,
        // even with an empty text.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const core::vault::EntryOutcome outcome = meanwhile == QLatin1String("deleted")
                                                      ? core::vault::EntryOutcome::gone
                                                      : core::vault::EntryOutcome::changed;
        // Armed before the action, because the message is modal and the action would wait in it
        // for an answer.
        auto told = testing_support::expect_message(QStringLiteral("QuillVane"),
                                                    core::vault::outcome_message(outcome));
        if (action == QLatin1String("view"))
            VaultTestAccess::view(*f.row);
        else if (action == QLatin1String("copy"))
            VaultTestAccess::copy(*f.row);
        else
            VaultTestAccess::copy_user(*f.row);
        QVERIFY(told.wait());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!f.row->findChild<ui::PasswordViewDialog*>());
        // Polls instead of comparing once, as the refresh may come only after the message has
        // closed and the event loop has run.
        QTRY_COMPARE(f.refreshes, 1);
    }

    // A double click on the body opens the entry's view, as a click on its view button does.
    void a_double_click_opens_the_view() {
        Fixture f;
        f.make_stored(QStringLiteral("b.com"));
        // Rejecting the dialog ends its modal loop; without that the double click would not
        // return.
        auto viewed = testing_support::when_modal<ui::PasswordViewDialog>(
            [](ui::PasswordViewDialog* dialog) { dialog->reject(); });
        QTest::mouseDClick(VaultTestAccess::info(*f.row), Qt::LeftButton);
        QVERIFY(viewed.wait());
    }

    // Takes an entry with an empty site and no username through its labels and then through both
    // copies.
    void texts_for_missing_and_empty_fields() {
        Fixture f;
        // Held here as well, because this test saves and rewrites the entry before make runs.
        testing_support::hold_test_key();
        core::vault::Vault().save_entry(QString(), QString(), QStringLiteral("pw"));
        core::Json entry = core::vault::Vault().load().at(0);
        entry.erase("username"); // as an earlier version may have stored it
        // The store must hold the same shortened entry the row shows. Otherwise the copies below
        // would find it changed and refuse it.
        core::vault::Vault()._write(core::Json::array({entry}));
        f.make(entry);
        QStringList texts;
        for (QLabel* label : VaultTestAccess::info(*f.row)->findChildren<QLabel*>())
            texts << label->text();
        // An empty site stays empty, whereas the vectors show a missing one as "?". The missing
        // username becomes a dash.
        QCOMPARE(texts,
                 QStringList({QString(), QString(), QStringLiteral("\u2014"), QStringLiteral("AES-256")}));

        // The dash is for display only: copying the missing username puts an empty text on the
        // clipboard.
        VaultTestAccess::copy_user(*f.row);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        VaultTestAccess::copy(*f.row);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pw"));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->formats().size() > 1); // marked as a secret
        QVERIFY(ui::clipboard::clear_timer()->isActive()); // cleared like the generator's copy
        // The clipboard is shared by the whole process, so the copied password is dropped here and
        // not left for the tests that follow.
        ui::clipboard::clear_own_secret();
    }

    // Moves the animations by hand with setCurrentTime. No event loop runs between the steps, so
    // real time does not move them and the positions are exact.
    void tray_slides_and_reverses_from_where_it_stands() {
        Fixture f;
        f.make(entry_with_site(QStringLiteral("abc")));
        QVERIFY(!VaultTestAccess::tray(*f.row)); // built when it first opens
        QCOMPARE(VaultTestAccess::chev(*f.row)->text(), QStringLiteral("\u203a"));

        VaultTestAccess::toggle(*f.row);
        QWidget* tray = VaultTestAccess::tray(*f.row);
        QVERIFY(tray);
        QCOMPARE(VaultTestAccess::chev(*f.row)->text(), QStringLiteral("\u2039"));
        // These pointers are used again after the second press, so the row has to reuse its two
        // animations; with new ones the later loop would look at the wrong objects.
        const QList<QPropertyAnimation*> anims = f.row->findChildren<QPropertyAnimation*>();
        QCOMPARE(anims.size(), 2);
        for (QPropertyAnimation* anim : anims) {
            QCOMPARE(anim->duration(), 180);
            QCOMPARE(anim->easingCurve().type(), QEasingCurve::OutCubic);
            // Half the time is not half the way. OutCubic at 0.5 gives 1 - 0.5 * 0.5 * 0.5 =
            // 0.875, so the tray has covered seven eighths of its distance and still lies strictly
            // between its two ends.
            anim->setCurrentTime(90);
        }
        const QRect halfway = tray->geometry();
        QVERIFY(halfway.x() > 600 - VaultRow::BTN_W && halfway.x() < 600);

        // A second press mid-slide runs back from there to the closed place.
        VaultTestAccess::toggle(*f.row);
        // The state turns with the press, not with the end of the slide.
        QVERIFY(!VaultTestAccess::open(*f.row));
        for (QPropertyAnimation* anim : anims) {
            if (anim->targetObject() == tray) {
                // Starting from the place reached, and not from the fully open one, keeps the tray
                // from jumping when it is reversed.
                QCOMPARE(anim->startValue().toRect(), halfway);
                QCOMPARE(anim->endValue().toRect(), QRect(600, 0, VaultRow::BTN_W, 72));
            } else {
                // The second animation belongs to the body, which must get the full width of the
                // row back.
                QCOMPARE(anim->endValue().toRect(), QRect(0, 0, 600, 72));
            }
            // Setting the time to the full duration of 180 puts the target exactly on its end
            // value.
            anim->setCurrentTime(180);
        }
        QCOMPARE(tray->geometry(), QRect(600, 0, VaultRow::BTN_W, 72));

        QStringList tips;
        // findChildren gives siblings in the order they were added, so the comparison fixes the
        // order of the buttons as well as their texts.
        for (QPushButton* btn : tray->findChildren<QPushButton*>())
            tips << btn->text() + QLatin1Char(' ') + btn->toolTip();
        QCOMPARE(tips,
                 QStringList({QStringLiteral("\U0001F441 View"), QStringLiteral("\U0001F464 Copy user"),
                              QStringLiteral("\U0001F4CB Copy pass"), QStringLiteral("\u270F\uFE0F Edit"),
                              QStringLiteral("\U0001F4C2 Move vault"), QStringLiteral("\U0001F5D1 Delete")}));
    }

    // The row acts on nothing itself: each tray button asks, with the entry's id and the entry
    // as shown, and a double click asks for the view.
    void each_action_is_asked_for_with_the_entry_id() {
        // No Fixture here: only the spy listens to asked. Clicking Edit or Delete therefore opens
        // no dialog, and the entry need not be in the store.
        TestHome home;
        core::Json entry = entry_with_site(QStringLiteral("abc"));
        entry["id"] = "0123456789abcdef";
        QWidget list;
        auto* row = new VaultRow(0, entry, &list);
        row->setGeometry(0, 0, 600, 72);
        QSignalSpy asked(row, &VaultRow::asked);
        VaultTestAccess::toggle(*row);
        for (QPushButton* btn : VaultTestAccess::tray(*row)->findChildren<QPushButton*>())
            btn->click();
        QTest::mouseDClick(VaultTestAccess::info(*row), Qt::LeftButton);
        using ui::list::EntryAsk;
        // The first six follow the buttons in the tray, the last comes from the double click on
        // the body. A new or moved button needs the same change here.
        const QList<EntryAsk> expected = {EntryAsk::view, EntryAsk::copy_user, EntryAsk::copy_password,
                                          EntryAsk::edit, EntryAsk::move,      EntryAsk::remove,
                                          EntryAsk::view};
        QCOMPARE(asked.size(), expected.size());
        for (int i = 0; i < asked.size(); ++i) {
            QCOMPARE(asked[i][0].value<EntryAsk>(), expected[i]);
            QCOMPARE(asked[i][1].toString(), QStringLiteral("0123456789abcdef"));
            // The whole entry must travel with the ask, because the receiver compares it with the
            // store before it hands anything out.
            QCOMPARE(asked[i][2].value<core::Json>(), entry);
        }
    }

    // Runs the glow by calling its tick directly. The event loop does not run in between, so the
    // real timer adds no steps and the count of ticks is exact.
    void hover_glow_steps_and_leaving_closes_the_tray() {
        Fixture f;
        f.make(entry_with_site(QStringLiteral("abc")));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(f.row, &enter);
        QVERIFY(VaultTestAccess::hover_running(*f.row));
        // After 28 ticks the glow is still below full; the 29th must land on 1.0 and stop the
        // timer, so a finished glow costs no more wakeups.
        for (int i = 0; i < 28; ++i)
            VaultTestAccess::tick_hover(*f.row);
        QVERIFY(VaultTestAccess::glow(*f.row) < 1.0);
        VaultTestAccess::tick_hover(*f.row);
        QCOMPARE(VaultTestAccess::glow(*f.row), 1.0);
        QVERIFY(!VaultTestAccess::hover_running(*f.row));

        // The glow is painted on the row's left end.
        QImage image(f.row->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        f.row->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        // The point at x = 8 lies to the right of the 4 px accent strip, so its red on the black
        // ground does not come from the strip.
        QVERIFY(qRed(image.pixel(8, 4)) > 0);

        VaultTestAccess::toggle(*f.row);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f.row, &leave);
        QVERIFY(!VaultTestAccess::open(*f.row));
        QCOMPARE(VaultTestAccess::accent(*f.row)->colours().first,
                 ui::site_colours("abc", 38, 0.62, 0.44).first);
        for (int i = 0; i < 29; ++i)
            VaultTestAccess::tick_hover(*f.row);
        // QCOMPARE allows doubles a relative error, which is nothing next to 0.0. The last step
        // down must therefore be held at zero and not leave a rounding rest.
        QCOMPARE(VaultTestAccess::glow(*f.row), 0.0);
        QVERIFY(!VaultTestAccess::hover_running(*f.row));
    }

    // Long names are cut with "…" at the width there is, whole in the tooltip; the badges, the
    // pencil and the chevron stay inside the bar, and neither widget asks for more width.
    void long_names_never_widen_the_header_or_the_row() {
        Fixture f;
        // The 32 characters taken 16 times make 512, cut to 500.
        const QString site = QStringLiteral("very-long-site-name.example.com/").repeated(16).left(500);
        f.make(entry_with_site(site));
        // left() counts UTF-16 units, of which the lock sign takes two. One repeat has 33 units,
        // four have 132, and the cut at 80 falls 14 units into the third repeat, so it splits no
        // surrogate pair.
        const QString name =
            QStringLiteral("\U0001F510 Caf\u00e9 \u00c9t\u00e9 \u00fcber-l\u00e4ngster Tresor ")
                .repeated(4)
                .left(80);
        const core::Json group{
            {"id", "0123456789abcdef"},
            {"name", core::json::to_utf8(name)},
            {"description", core::json::to_utf8(QStringLiteral("d\u00e9tails ").repeated(30))},
            {"avatar", "\U0001F4BC"}};
        auto* header = new ui::VaultGroupHeader(group, 1004, true, &f.list);
        header->setGeometry(0, 80, 600, 48);
        header->show();
        // The row ends at 72 and the header spans 80 to 128, so a height of 140 shows both.
        f.list.resize(600, 140);
        QApplication::processEvents();

        // If the full text went into the minimum width, the layout would be pushed far beyond the
        // 600 px there are.
        QVERIFY(header->minimumSizeHint().width() < 300);
        QVERIFY(f.row->minimumSizeHint().width() < 300);
        // mapTo turns the child's corner into the bar's coordinates, so it also works for children
        // nested deeper. A hidden child counts as not inside.
        const auto inside = [](QWidget* child, QWidget* bar) {
            const QRect place(child->mapTo(bar, QPoint(0, 0)), child->size());
            return child->isVisible() && bar->rect().contains(place);
        };
        QVERIFY(inside(VaultTestAccess::count_badge(*header), header));
        QVERIFY(inside(VaultTestAccess::pencil(*header), header));
        QVERIFY(inside(VaultTestAccess::chev(*f.row), f.row));
        for (QLabel* label : VaultTestAccess::info(*f.row)->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("AES-256"))
                QVERIFY(inside(label, f.row));

        // text() must keep the whole name while shown_text() is the cut one; code that reads the
        // label back then still gets the full name.
        for (ui::ElidedLabel* label : {VaultTestAccess::name(*header), VaultTestAccess::site_label(*f.row)}) {
            QVERIFY(label->shown_text().endsWith(QChar(0x2026)));
            QVERIFY(label->shown_text().size() < label->text().size());
            QCOMPARE(label->tool_tip_text(), label->text());
        }
        QCOMPARE(VaultTestAccess::name(*header)->text(), name);
        QCOMPARE(VaultTestAccess::site_label(*f.row)->text(), site);
    }

    // The count badge is round at 24 px and widens with its digits, up to six of them.
    void count_badge_widens_with_its_digits() {
        TestHome home;
        QWidget list;
        auto* header = new ui::VaultGroupHeader(core::Json{{"id", "x"}, {"name", "Work"}}, 0, true, &list);
        QLabel* badge = VaultTestAccess::count_badge(*header);
        for (const int count : {0, 7, 42, 1004, 65536, 999999}) {
            // The same header is bound again for each count, so the badge has to find its width on
            // every bind and not just when it is built.
            header->bind(core::Json{{"id", "x"}, {"name", "Work"}}, count, true);
            const int digits = badge->fontMetrics().horizontalAdvance(QString::number(count));
            QCOMPARE(badge->text(), QString::number(count));
            QCOMPARE(badge->height(), 24);
            QVERIFY(badge->width() >= 24);
            // At least 8 px beyond the digits keep them clear of the round ends; from three digits
            // on the badge may grow for that.
            QVERIFY(badge->width() >= digits + 8);
            if (count < 100)
                QCOMPARE(badge->width(), 24);
        }
    }

    // Spaces at both ends and an emptied username must reach the store unchanged: nothing is
    // trimmed or refilled from the old entry.
    void edit_stores_the_texts_as_typed() {
        Fixture f;
        f.make_stored(QStringLiteral("old"));
        ModalAnswer answer = when_modal<ui::EditEntryDialog>([](ui::EditEntryDialog* edit) {
            QCOMPARE(VaultTestAccess::edit_password(*edit)->echoMode(), QLineEdit::Password);
            VaultTestAccess::edit_site(*edit)->setText(QStringLiteral("  new site "));
            VaultTestAccess::edit_user(*edit)->setText(QString());
            VaultTestAccess::edit_password(*edit)->setText(QStringLiteral(" pw2 "));
            button_with_text(edit, QStringLiteral("Save Changes"))->click();
        });
        VaultTestAccess::edit(*f.row);
        QVERIFY(answer.wait());
        const core::Json stored = f.vault->load().at(0);
        QCOMPARE(core::json::text(stored, "site"), QStringLiteral("  new site "));
        QCOMPARE(core::json::text(stored, "username"), QString());
        QCOMPARE(core::json::text(stored, "password"), QStringLiteral(" pw2 "));
        QCOMPARE(f.refreshes, 1);

        // Nothing in the fixture rebuilds the row after the first edit. Cancel stores nothing, so
        // the count must stay at 1.
        answer = when_modal<ui::EditEntryDialog>(
            [](ui::EditEntryDialog* edit) { button_with_text(edit, QStringLiteral("Cancel"))->click(); });
        VaultTestAccess::edit(*f.row);
        QVERIFY(answer.wait());
        QCOMPARE(f.refreshes, 1);
    }

    // Confirms the dialog first without choosing, which keeps the current vault, and then with
    // another vault chosen.
    void move_to_another_vault_and_keeping_the_vault() {
        Fixture f;
        f.make_stored(QStringLiteral("site"));
        const QByteArray before = raw_file(QStringLiteral("vault.json"));
        ModalAnswer answer = when_modal<ui::MoveVaultDialog>(
            [](ui::MoveVaultDialog* move) { button_with_text(move, QStringLiteral("Move Here"))->click(); });
        VaultTestAccess::move(*f.row);
        QVERIFY(answer.wait());
        // Keeping the vault still counts as a refresh, yet the file must stay the same to the
        // byte.
        QCOMPARE(f.refreshes, 1);
        QCOMPARE(raw_file(QStringLiteral("vault.json")), before);

        const QString work = core::json::text(core::vault::create_group(QStringLiteral("Work")), "id");
        answer = when_modal<ui::MoveVaultDialog>([work](ui::MoveVaultDialog* move) {
            VaultTestAccess::button_of(*move, work)->click();
            button_with_text(move, QStringLiteral("Move Here"))->click();
        });
        // The row still holds its first entry. That matches the store, because the move before
        // changed nothing there.
        VaultTestAccess::move(*f.row);
        QVERIFY(answer.wait());
        QCOMPARE(f.refreshes, 2);
        QCOMPARE(core::json::text(f.vault->load().at(0), "vault_id"), work);
    }

    void delete_asks_with_cancel_as_default() {
        Fixture f;
        f.make_stored(QStringLiteral("site"));
        // Enter at once answers with the default button, which must be Cancel.
        ModalAnswer answer = when_modal<ui::MessageDialog>([](ui::MessageDialog* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Delete Entry"));
            QCOMPARE(box->text(), QStringLiteral("Delete 'site' from vault?"));
            for (QLabel* label : box->findChildren<QLabel*>())
                QVERIFY(label->pixmap().isNull()); // no icon
            QVERIFY(button_with_text(box, QStringLiteral("Cancel"))->isDefault());
            QTest::keyClick(box, Qt::Key_Return);
        });
        VaultTestAccess::remove(*f.row);
        QVERIFY(answer.wait());
        // QCOMPARE wants the same type on both sides, hence the std::size_t around the number.
        QCOMPARE(f.vault->load().size(), std::size_t(1));
        QCOMPARE(f.refreshes, 0);

        answer = answer_question(QStringLiteral("Delete Entry"), QStringLiteral("Yes"));
        VaultTestAccess::remove(*f.row);
        QVERIFY(answer.wait());
        QCOMPARE(f.vault->load().size(), std::size_t(0));
        QCOMPARE(f.refreshes, 1);
    }

    // The row keeps its good entry while the store below it is damaged, so the dialogs still open
    // and the failure comes when the action turns to the store.
    void a_store_error_ends_the_action_without_refresh() {
        Fixture f;
        f.make_stored(QStringLiteral("site"));
        // The space after \x01 ends the hex escape; a "d" directly behind it would be read as one
        // more hex digit.
        put_raw_file(QStringLiteral("vault.json"), QByteArrayLiteral("QVS\x01 damaged"));
        ModalAnswer answer = when_modal<ui::EditEntryDialog>([](ui::EditEntryDialog* edit) {
            button_with_text(edit, QStringLiteral("Save Changes"))->click();
        });
        VaultTestAccess::edit(*f.row);
        QVERIFY(answer.wait());
        answer = answer_question(QStringLiteral("Delete Entry"), QStringLiteral("Yes"));
        VaultTestAccess::remove(*f.row);
        QVERIFY(answer.wait());
        QCOMPARE(f.refreshes, 0);
        // A store that cannot be read must be left as it is: writing a fresh one would destroy
        // what might still be recovered.
        QCOMPARE(raw_file(QStringLiteral("vault.json")), QByteArrayLiteral("QVS\x01 damaged"));
    }
};

// Supplies a main with the QApplication that widgets need and runs the private slots, where a slot
// ending in _data feeds the one it is named after. The moc file is included because the class with
// Q_OBJECT stands in a source file.
QTEST_MAIN(TestUiVaultRow)
#include "test_ui_vault_row.moc"
