/*
 * Drives the dialogs that create, edit, save to, move, view and change vault entries as a user
 * would: fields are filled through VaultTestAccess, buttons are found by their label and clicked,
 * and the outcome is read from the dialog's result, its error line and the stored groups and
 * entries. Each test sets up its own TestHome before it touches a dialog or the store, so what one
 * test stores is not an input to the next. Where a click opens a second modal dialog, the answer
 * is armed before the click and waited for after it; the other order would leave the modal dialog
 * unanswered.
 */
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "support/vault_test_access.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/clipboard.h"
#include "ui/main_window/vault_actions.h"
#include "ui/widgets/elided_text.h"

#include "support/pending_timers.h"
#include <QClipboard>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using ui::VaultTestAccess;
using namespace testing_support;
using core::json::text;

namespace {

// The whole label of the default vault's button: icon, two spaces, name, then a dash with two
// spaces on either side and the description. Tests compare it as an exact string, so a change to
// the spacing or wording has to be made here too.
const QString DEFAULT_LABEL =
    QStringLiteral("\U0001F4E6  Not Stored Yet  \u2014  Passwords not yet assigned to a vault");

// Answers the next create dialog with a name and description and presses "Create Vault".
[[nodiscard]] ModalAnswer answer_create(const QString& name, const QString& description) {
    // Both strings are captured by value because the lambda runs after this function has returned.
    // Callers pass temporaries, so captured references would be dangling by then.
    return when_modal<ui::CreateVaultDialog>([name, description](ui::CreateVaultDialog* create) {
        VaultTestAccess::name(*create)->setText(name);
        VaultTestAccess::description(*create)->setText(description);
        button_with_text(create, QStringLiteral("Create Vault"))->click();
    });
}

} // namespace

// Qt Test runs each private slot as a test, except the slots ending in _data, which supply the
// rows for the test of the same name.
class TestUiVaultDialogs : public QObject {
    Q_OBJECT

private slots:
    // Follows one creation from the preselected icon through picking another to the stored group,
    // which must hold the trimmed texts and the picked icon.
    void create_trims_and_uses_the_picked_icon() {
        TestHome home;
        hold_test_key();
        ui::CreateVaultDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create Vault"));
        QCOMPARE(dialog.objectName(), QStringLiteral("quillDialog"));
        // The first icon is selected before any click. Vaults created without an icon carry the
        // same one, which is why labels in other tests begin with it.
        QCOMPARE(VaultTestAccess::selected_avatar(dialog), QStringLiteral("\U0001F511"));
        // Two rows of six icons.
        auto* grid = dialog.findChild<QGridLayout*>();
        for (int i = 0; i < 12; ++i) {
            int row = -1, column = -1, rows = 0, columns = 0;
            // getItemPosition writes the row before the column, while QPoint below takes x, the
            // column, first. Button 7, for example, must stand at column 1 (7 % 6) and row 1 (7 /
            // 6).
            grid->getItemPosition(grid->indexOf(VaultTestAccess::avatar_button(dialog, i)), &row, &column,
                                  &rows, &columns);
            QCOMPARE(QPoint(column, row), QPoint(i % 6, i / 6));
        }
        QVERIFY(VaultTestAccess::avatar_button(dialog, 0)->styleSheet().contains(
            QStringLiteral("2px solid #a855f7")));

        // Picking another icon must move the border as well as the selection, so the old button is
        // checked for having lost it.
        VaultTestAccess::avatar_button(dialog, 3)->click();
        QCOMPARE(VaultTestAccess::selected_avatar(dialog), QStringLiteral("\U0001F3E0"));
        QVERIFY(
            VaultTestAccess::avatar_button(dialog, 3)->styleSheet().contains(QStringLiteral("2px solid")));
        QVERIFY(
            !VaultTestAccess::avatar_button(dialog, 0)->styleSheet().contains(QStringLiteral("2px solid")));

        VaultTestAccess::name(dialog)->setText(QStringLiteral("  Work \t"));
        VaultTestAccess::description(dialog)->setText(QStringLiteral(" office "));
        button_with_text(&dialog, QStringLiteral("Create Vault"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const core::Json groups = core::vault::get_all_groups();
        // The default vault counts as a group and comes first, so one creation gives a size of 2
        // and the new vault stands at index 1.
        QCOMPARE(groups.size(), std::size_t(2));
        QCOMPARE(text(groups[1], "name"), QStringLiteral("Work"));
        QCOMPARE(text(groups[1], "description"), QStringLiteral("office"));
        QCOMPARE(text(groups[1], "avatar"), QStringLiteral("\U0001F3E0"));
    }

    void a_blank_name_is_refused_data() {
        // The rows cover an empty name and names of blanks only, since a name is judged after
        // trimming. QFETCH looks the columns up by these names and types, so both places must
        // agree.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("name");
        QTest::newRow("create empty") << false << QString();
        QTest::newRow("create blanks and tab") << false << QStringLiteral("  \t ");
        QTest::newRow("edit blanks") << true << QStringLiteral("   ");
    }

    void a_blank_name_is_refused() {
        QFETCH(bool, editing);
        QFETCH(QString, name);
        TestHome home;
        hold_test_key();
        const core::Json group = core::vault::create_group(QStringLiteral("Old"));
        // The raw bytes are taken after the group is created and before the dialog is used.
        // Comparing them at the end shows that a refused name leaves the file untouched, not
        // merely equal in content.
        const QByteArray before = raw_file(QStringLiteral("vaultgroups.json"));
        // Held through the common base so that both forms go through the same steps; only the
        // label of the confirming button differs.
        std::unique_ptr<ui::VaultFormDialog> dialog;
        if (editing)
            dialog = std::make_unique<ui::EditVaultDialog>(group);
        else
            dialog = std::make_unique<ui::CreateVaultDialog>();
        VaultTestAccess::name(*dialog)->setText(name);
        VaultTestAccess::description(*dialog)->setText(QStringLiteral("kept"));
        button_with_text(dialog.get(),
                         editing ? QStringLiteral("Save Changes") : QStringLiteral("Create Vault"))
            ->click();
        QCOMPARE(VaultTestAccess::error(*dialog), QStringLiteral("Vault name is required."));
        // Rejected is 0, which is also a QDialog's result before it is finished, so this shows
        // that the dialog was not accepted.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(VaultTestAccess::description(*dialog)->text(), QStringLiteral("kept"));
        QCOMPARE(raw_file(QStringLiteral("vaultgroups.json")), before);
    }

    // Uses one dialog twice: first a deletion that is cancelled, then a save. The second half only
    // works if the cancelled question leaves the dialog and its unsaved text as they were.
    void edit_saves_and_cancelled_delete_keeps_the_dialog() {
        TestHome home;
        hold_test_key();
        const core::Json group = core::vault::create_group(QStringLiteral("Games"), QStringLiteral("fun"),
                                                           QStringLiteral("\U0001F3AE"));
        ui::EditVaultDialog dialog(group);
        core::vault::Vault vault;
        ui::VaultActions actions(vault, nullptr);
        // The dialog is handed over before any button is pressed, because the presses below are
        // expected to reach the store.
        actions.take_vault_edit(&dialog, text(group, "id"));
        QCOMPARE(VaultTestAccess::name(dialog)->text(), QStringLiteral("Games"));
        // Button 4 carries the icon the group was created with, so the form opens with the stored
        // icon marked and not the first one.
        QVERIFY(
            VaultTestAccess::avatar_button(dialog, 4)->styleSheet().contains(QStringLiteral("2px solid")));

        // The trailing blank serves two checks: it must survive the cancelled deletion as typed,
        // and be gone from the stored name after saving.
        VaultTestAccess::name(dialog)->setText(QStringLiteral("Play "));
        auto answer = when_modal<ui::MessageDialog>([](ui::MessageDialog* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Delete Vault"));
            // The question names the vault as stored, "Games", although the field already reads
            // "Play ".
            QCOMPARE(
                box->text(),
                QStringLiteral("Delete vault 'Games' ?\n\nAll entries will be moved to  'Not Stored Yet'."));
            QPushButton* cancel = button_with_text(box, QStringLiteral("Cancel"));
            // Cancel has to be the default button, so that pressing Enter does not delete the
            // vault.
            QVERIFY(cancel->isDefault());
            cancel->click();
        });
        button_with_text(&dialog, QStringLiteral("Delete This Vault"))->click();
        QVERIFY(answer.wait());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(VaultTestAccess::name(dialog)->text(), QStringLiteral("Play "));
        // Still the default vault plus "Games", so nothing was deleted.
        QCOMPARE(core::vault::get_all_groups().size(), std::size_t(2));

        button_with_text(&dialog, QStringLiteral("Save Changes"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const core::Json stored = core::vault::get_all_groups()[1];
        QCOMPARE(text(stored, "name"), QStringLiteral("Play"));
        // Description and icon were not touched in the form and must come through the save
        // unchanged.
        QCOMPARE(text(stored, "description"), QStringLiteral("fun"));
        QCOMPARE(text(stored, "avatar"), QStringLiteral("\U0001F3AE"));
    }

    void delete_moves_the_entries_to_the_default_vault() {
        TestHome home;
        hold_test_key();
        core::vault::Vault vault;
        const core::Json group = core::vault::create_group(QStringLiteral("Work"));
        const QString id = text(group, "id");
        // Entries a and c go into the vault to be deleted; b is saved without a vault id and so
        // belongs to the default one. Having b between them lets the last check notice a change of
        // order.
        vault.save_entry(QStringLiteral("a"), QString(), QStringLiteral("1"), id);
        vault.save_entry(QStringLiteral("b"), QString(), QStringLiteral("2"));
        vault.save_entry(QStringLiteral("c"), QString(), QStringLiteral("3"), id);
        ui::EditVaultDialog dialog(group);
        ui::VaultActions actions(vault, nullptr);
        actions.take_vault_edit(&dialog, id);
        auto confirm = answer_question(QStringLiteral("Delete Vault"), QStringLiteral("Yes"));
        button_with_text(&dialog, QStringLiteral("Delete This Vault"))->click();
        QVERIFY(confirm.wait());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(core::vault::get_all_groups().size(), std::size_t(1));
        // All three are now in the default vault: b was there already, a and c were moved.
        QCOMPARE(vault.load_by_group(core::vault::DEFAULT_VAULT_ID).size(), std::size_t(3));
        // The move must keep the stored order, so c is still the third entry, at index 2.
        QCOMPARE(text(vault.load()[2], "site"), QStringLiteral("c"));
    }

    void a_store_error_keeps_the_dialog_open() {
        TestHome home;
        hold_test_key();
        // Cut-off JSON makes the store fail when the vault is created. The name itself is valid,
        // so the refusal below can only come from the store.
        put_raw_file(QStringLiteral("vaultgroups.json"), QByteArrayLiteral("[{"));
        ui::CreateVaultDialog dialog;
        VaultTestAccess::name(dialog)->setText(QStringLiteral("Work"));
        button_with_text(&dialog, QStringLiteral("Create Vault"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(VaultTestAccess::name(dialog)->text(), QStringLiteral("Work"));
        // The user is told, in the dialog's own error line.
        QCOMPARE(VaultTestAccess::error(dialog), QStringLiteral("vaultgroups.json is not valid JSON."));
        // The error must not also appear in a message box belonging to the dialog.
        QVERIFY(!dialog.findChild<ui::MessageDialog*>());
    }

    void save_dialog_lists_and_selects_data() {
        QTest::addColumn<QStringList>("vaults");
        // An index into the expected buttons, which list the created vaults first and the default
        // vault last. With A and B stored, 0 therefore means A; with none stored, it means the
        // default vault.
        QTest::addColumn<int>("selected"); // position in the list of buttons
        QTest::newRow("only the default vault") << QStringList() << 0;
        QTest::newRow("two vaults first") << QStringList({QStringLiteral("A"), QStringLiteral("B")}) << 0;
    }

    void save_dialog_lists_and_selects() {
        QFETCH(QStringList, vaults);
        QFETCH(int, selected);
        TestHome home;
        hold_test_key();
        core::vault::Vault vault;
        QStringList expected;
        // Runs parallel to the expected labels, so that one index gives both a button's label and
        // its vault id.
        QStringList ids;
        for (const QString& name : vaults) {
            ids << text(core::vault::create_group(name), "id");
            // These vaults have no description, so the label ends after the name, without the
            // dash.
            expected << QStringLiteral("\U0001F511  ") + name;
        }
        expected << DEFAULT_LABEL;
        ids << core::vault::DEFAULT_VAULT_ID;
        ui::SaveToVaultDialog dialog(vault, QStringLiteral("s3cret"));
        QCOMPARE(VaultTestAccess::button_labels(dialog), expected);
        QCOMPARE(VaultTestAccess::selected(dialog), ids.at(selected));
        // The 1.5px border marks the selected button. Other tests look for the same text, or for
        // its absence.
        QVERIFY(VaultTestAccess::button_of(dialog, ids.at(selected))
                    ->styleSheet()
                    .contains(QStringLiteral("1.5px")));

        VaultTestAccess::site(dialog)->setText(QStringLiteral("  github.com "));
        VaultTestAccess::user(dialog)->setText(QStringLiteral(" me "));
        button_with_text(&dialog, QStringLiteral("Save Password"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The new entry is the only one stored. Site and user name arrive trimmed, and the entry
        // goes to the preselected vault because no button was clicked.
        const core::Json saved = vault.load().at(0);
        QCOMPARE(text(saved, "site"), QStringLiteral("github.com"));
        QCOMPARE(text(saved, "username"), QStringLiteral("me"));
        QCOMPARE(text(saved, "password"), QStringLiteral("s3cret"));
        QCOMPARE(text(saved, "vault_id"), ids.at(selected));
    }

    void save_needs_a_site() {
        TestHome home;
        hold_test_key();
        core::vault::Vault vault;
        ui::SaveToVaultDialog dialog(vault, QStringLiteral("pw"));
        // Blanks and a tab count as no site, just as they do for a vault name.
        VaultTestAccess::site(dialog)->setText(QStringLiteral(" \t "));
        button_with_text(&dialog, QStringLiteral("Save Password"))->click();
        QCOMPARE(VaultTestAccess::error(dialog), QStringLiteral("Website / App name is required."));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(vault.load().size(), std::size_t(0));
    }

    void save_dialog_creates_and_selects_a_new_vault() {
        TestHome home;
        hold_test_key();
        core::vault::Vault vault;
        ui::SaveToVaultDialog dialog(vault, QStringLiteral("pw"));
        dialog.show();
        // Armed before the click below, which opens the create dialog. The blanks around the name
        // show that trimming also applies when the dialog is opened from here.
        auto answer = answer_create(QStringLiteral(" New "), QStringLiteral("desc"));
        button_with_text(&dialog, QStringLiteral("  + Create New Vault"))->click();
        QVERIFY(answer.wait());
        const QString id = text(core::vault::get_all_groups()[1], "id");
        // A vault created while the dialog is open is added after the default one, whereas vaults
        // that existed beforehand are listed ahead of it.
        QCOMPARE(VaultTestAccess::button_labels(dialog),
                 QStringList({DEFAULT_LABEL, QStringLiteral("\U0001F511  New  \u2014  desc")}));
        QCOMPARE(VaultTestAccess::selected(dialog), id);
        // The new button stands below the default vault and above the creation button.
        QPushButton* created = VaultTestAccess::button_of(dialog, id);
        QLayout* list = created->parentWidget()->layout();
        QCOMPARE(list->indexOf(created),
                 list->indexOf(VaultTestAccess::button_of(dialog, core::vault::DEFAULT_VAULT_ID)) + 1);
        QCOMPARE(list->indexOf(button_with_text(&dialog, QStringLiteral("  + Create New Vault"))),
                 list->indexOf(created) + 1);
        QVERIFY(created->styleSheet().contains(QStringLiteral("1.5px")));

        // Cancelling the save keeps the vault.
        button_with_text(&dialog, QStringLiteral("Cancel"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(core::vault::get_all_groups().size(), std::size_t(2));
        QCOMPARE(vault.load().size(), std::size_t(0));
    }

    void save_dialog_list_grows_with_new_vaults_up_to_220() {
        TestHome home;
        hold_test_key();
        core::vault::Vault vault;
        ui::SaveToVaultDialog dialog(vault, QStringLiteral("pw"));
        dialog.show();
        // Heights are only meaningful once the window is shown and laid out, so the starting
        // values are read after this.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* scroll = dialog.findChild<QScrollArea*>();
        QPushButton* create = button_with_text(&dialog, QStringLiteral("  + Create New Vault"));
        int last_height = dialog.height();
        int last_list = scroll->height();
        // Four vaults must be enough to reach the limit, since the height is expected to be
        // exactly 220 after the loop.
        for (int i = 0; i < 4; ++i) {
            auto answer = answer_create(QStringLiteral("Vault %1").arg(i), QString());
            create->click();
            QVERIFY(answer.wait());
            // Adding a button only schedules a new layout. Activating it and then running the
            // pending events settles the sizes before they are measured; without that, the heights
            // of the previous round could be read.
            dialog.layout()->activate();
            QCoreApplication::processEvents();
            const int list_height = scroll->height();
            QVERIFY(list_height <= 220);
            // Tests the height before this round. A list that stood below 220 must have grown, and
            // the dialog with it; once it stood at 220, no more growth is asked for.
            if (last_list < 220) {
                // Every button stays in view until the list reaches its maximum height.
                QVERIFY2(list_height > last_list, qPrintable(QString::number(list_height)));
                QVERIFY(dialog.height() > last_height);
                // At exactly 220 the contents may already be taller than the list, so a hidden
                // scroll bar is only required below that height.
                if (list_height < 220)
                    QVERIFY(!scroll->verticalScrollBar()->isVisible());
            }
            last_list = list_height;
            last_height = dialog.height();
        }
        QCOMPARE(scroll->height(), 220);
        // Beyond it the list scrolls, and the creation button is scrolled into reach.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    void long_texts_are_cut_and_never_widen_the_dialogs() {
        TestHome home;
        hold_test_key();
        core::vault::Vault vault;
        // QString counts UTF-16 units, so the emoji takes two and the phrase has 21. Four repeats
        // give 84, and the cut to 80 ends in "Überstun": no surrogate pair is split and no blank
        // is left at the end for trimming to remove.
        const QString name = QStringLiteral("Ärger 🎉 Überstunden ").repeated(4).left(80);
        const QString description = QStringLiteral("Passwords not yet assigned anywhere in particular");
        // 124 times 4 characters plus 4 more make a site of 500 characters.
        const QString site = QStringLiteral("sub.").repeated(124) + QStringLiteral("ab.c");
        core::vault::create_group(name, description);
        const QString label =
            QStringLiteral("\U0001F511  ") + name + QStringLiteral("  \u2014  ") + description;

        ui::SaveToVaultDialog save(vault, QStringLiteral("pw"));
        ui::MoveVaultDialog move(core::Json{{"site", core::json::to_utf8(site)}});
        const core::Json entry = {{"site", core::json::to_utf8(site)},
                                  {"username", core::json::to_utf8(name)}};
        ui::PasswordViewDialog view(entry);
        // The width is read before showing and compared afterwards, because a long text would push
        // the dialog wider when its layout takes effect.
        for (QDialog* dialog : std::initializer_list<QDialog*>{&save, &move, &view}) {
            const int width = dialog->width();
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCOMPARE(dialog->width(), width);
            for (QScrollArea* scroll : dialog->findChildren<QScrollArea*>()) {
                QVERIFY(!scroll->horizontalScrollBar()->isVisible());
                QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
            }
        }
        for (QDialog* dialog : std::initializer_list<QDialog*>{&save, &move}) {
            // The button is looked up by its full label although it shows a shortened one. Casting
            // to ElidedButton gives null for a plain button, which the next check catches.
            auto* button = qobject_cast<ui::ElidedButton*>(button_with_text(dialog, label));
            QVERIFY(button);
            QVERIFY(button->elided());
            QVERIFY(button->shown_text().endsWith(QStringLiteral("…")));
            // The tooltip has to hold the uncut label, since the button itself no longer shows all
            // of it.
            QCOMPARE(button->tool_tip_text(), label);
            QVERIFY(button->geometry().right() < dialog->width());
        }
        QStringList shown;
        for (ui::ElidedLabel* line : view.findChildren<ui::ElidedLabel*>()) {
            QVERIFY(line->elided());
            QCOMPARE(line->tool_tip_text(), line->text());
            // A label's own coordinates are relative to itself, so its right edge is translated
            // into the dialog's before it is compared with the dialog's width.
            QVERIFY(line->mapTo(&view, QPoint(line->width(), 0)).x() <= view.width());
            shown << line->text();
        }
        // Also guards the loop above, which would pass without checking anything if no label were
        // found: exactly two are expected, the site before the user name.
        QCOMPARE(shown, QStringList({site, name}));
        auto* moving = move.findChild<ui::ElidedLabel*>();
        QVERIFY(moving && moving->elided());
        QCOMPARE(moving->text(), QStringLiteral("Moving: ") + site);
    }

    void move_dialog_selects_the_current_vault() {
        TestHome home;
        hold_test_key();
        core::vault::Vault vault;
        const QString work =
            text(core::vault::create_group(QStringLiteral("Work"), QStringLiteral("office")), "id");
        // Not const, because the vault id is replaced further down to build the entry without an
        // existing vault.
        core::Json entry = {{"site", "s"}, {"vault_id", core::json::to_utf8(work)}};
        ui::MoveVaultDialog dialog(entry);
        // This dialog lists the default vault first, unlike the save dialog, which puts stored
        // vaults ahead of it.
        QCOMPARE(VaultTestAccess::button_labels(dialog),
                 QStringList({DEFAULT_LABEL, QStringLiteral("\U0001F511  Work  \u2014  office")}));
        QCOMPARE(VaultTestAccess::selected(dialog), work);

        // A vault created here shows its icon and name only.
        dialog.show();
        auto answer = answer_create(QStringLiteral("Home"), QStringLiteral("with a description"));
        button_with_text(&dialog, QStringLiteral("  + Create New Vault"))->click();
        QVERIFY(answer.wait());
        // Index 2 because the default vault and "Work" come first.
        const QString home_id = text(core::vault::get_all_groups()[2], "id");
        QCOMPARE(VaultTestAccess::button_labels(dialog).last(), QStringLiteral("\U0001F511  Home"));
        QCOMPARE(VaultTestAccess::selected(dialog), home_id);

        // An entry in a vault that does not exist: nothing selected, the id kept.
        entry["vault_id"] = "gone";
        // A second dialog is built because the first one has already been given the entry with the
        // old id.
        ui::MoveVaultDialog orphan(entry);
        QCOMPARE(VaultTestAccess::selected(orphan), QStringLiteral("gone"));
        for (const QString& label : VaultTestAccess::button_labels(orphan))
            QVERIFY(!label.isEmpty());
        QVERIFY(!VaultTestAccess::button_of(orphan, work)->styleSheet().contains(QStringLiteral("1.5px")));
        QVERIFY(!VaultTestAccess::button_of(orphan, core::vault::DEFAULT_VAULT_ID)
                     ->styleSheet()
                     .contains(QStringLiteral("1.5px")));
    }

    // Works from an entry held in memory, so no vault or entry is stored first. Timers are looked
    // up by name and fired by hand, which spares the test the real delay.
    void view_dialog_reveals_and_confirms_the_copy() {
        TestHome home;
        const core::Json entry = {{"site", "abc"}, {"password", "pw"}};
        ui::PasswordViewDialog dialog(entry);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("View Entry"));
        QLabel* avatar = nullptr;
        // The avatar is recognised by its size of 36 by 36; if several labels had that size, the
        // last one would be taken. Its letter is the upper-case first letter of the site.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->size() == QSize(36, 36))
                avatar = label;
        QVERIFY(avatar);
        QCOMPARE(avatar->text(), QStringLiteral("A"));
        QVERIFY(avatar->styleSheet().contains(QStringLiteral("stop:0 #22c322,stop:1 #22c38d")));

        QLineEdit* pwd = VaultTestAccess::password_field(dialog);
        // The password starts out masked, and the two clicks below must bring both the masking and
        // the button's text back to that state.
        QCOMPARE(pwd->echoMode(), QLineEdit::Password);
        VaultTestAccess::show_button(dialog)->click();
        QCOMPARE(pwd->echoMode(), QLineEdit::Normal);
        QCOMPARE(VaultTestAccess::show_button(dialog)->text(), QStringLiteral("Hide Password"));
        VaultTestAccess::show_button(dialog)->click();
        QCOMPARE(pwd->echoMode(), QLineEdit::Password);
        QCOMPARE(VaultTestAccess::show_button(dialog)->text(), QStringLiteral("Show Password"));

        // Two copies: the first return already restores the label, the second finds it so.
        QPushButton* copy = VaultTestAccess::copy_button(dialog);
        // Taken before the first click, as the copy changes the style and the test needs the
        // original to compare with later.
        const QString idle_style = copy->styleSheet();
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pw"));
        QVERIFY(ui::clipboard::clear_timer()->isActive()); // cleared like the generator's copy
        ui::clipboard::clear_own_secret();
        // Checked after the clipboard call above, so the confirmation on the button does not
        // depend on the clipboard still holding the password.
        QCOMPARE(copy->text(), QStringLiteral("Copied \u2713"));
        QVERIFY(copy->styleSheet().contains(QStringLiteral("#4ade80")));
        copy->click();
        // A second click does not replace the first one's timer: each click leaves its own, so two
        // are pending, the first set to 1500 milliseconds.
        QCOMPARE(pending_timers(&dialog, QStringLiteral("viewCopyReturn")).size(), 2);
        QCOMPARE(pending_timers(&dialog, QStringLiteral("viewCopyReturn")).first()->interval(), 1500);
        QVERIFY(fire_next(&dialog, QStringLiteral("viewCopyReturn")));
        QCOMPARE(copy->text(), QStringLiteral("Copy Password"));
        QCOMPARE(copy->styleSheet(), idle_style);
        QVERIFY(fire_next(&dialog, QStringLiteral("viewCopyReturn")));
        QCOMPARE(copy->text(), QStringLiteral("Copy Password"));
    }

    // The dialog hands back raw text: an emptied site is accepted and blanks around the user name
    // stay. Whoever reads the values has to trim or check them where that matters.
    void edit_entry_dialog_returns_the_fields_as_typed() {
        TestHome home;
        const core::Json entry = {{"site", "s"}, {"username", "u"}, {"password", "p"}};
        ui::EditEntryDialog dialog(entry);
        QCOMPARE(VaultTestAccess::edit_site(dialog)->text(), QStringLiteral("s"));
        VaultTestAccess::edit_site(dialog)->clear();
        VaultTestAccess::edit_user(dialog)->setText(QStringLiteral(" u "));
        VaultTestAccess::edit_password(dialog)->clear();
        button_with_text(&dialog, QStringLiteral("Show / Hide"))->click();
        QCOMPARE(VaultTestAccess::edit_password(dialog)->echoMode(), QLineEdit::Normal);
        // This button keeps its text in both states, unlike the one in the view dialog, which
        // switches between "Show Password" and "Hide Password".
        QCOMPARE(button_with_text(&dialog, QStringLiteral("Show / Hide"))->text(),
                 QStringLiteral("Show / Hide"));
        button_with_text(&dialog, QStringLiteral("Save Changes"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const ui::EditEntryDialog::Values values = dialog.get_values();
        // A null QString compares equal to an empty one, so this holds whichever of the two the
        // cleared field returns.
        QCOMPARE(values.site, QString());
        QCOMPARE(values.username, QStringLiteral(" u "));
        QCOMPARE(values.password, QString());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestUiVaultDialogs)
#include "test_ui_vault_dialogs.moc"
