// Enter and the default buttons of every dialog: Enter typed into any field, or anywhere in the
// dialog, never reveals a secret, deletes anything or throws typed text away.

#include "core/audit.h"
#include "core/notes.h"
#include "core/vault.h"
#include "core/vault_history.h"
#include "core/vault_settings.h"
#include "support/store_files.h"
#include "support/test_home.h"
#include "support/vault_test_access.h"
#include "ui/dialogs/audit_log_dialog.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/dialogs/edit_entry_dialog.h"
#include "ui/dialogs/edit_vault_dialog.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/dialogs/message_dialog.h"
#include "ui/dialogs/move_vault_dialog.h"
#include "ui/dialogs/note_dialog.h"
#include "ui/dialogs/password_view_dialog.h"
#include "ui/dialogs/save_to_vault_dialog.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/main_window/vault_actions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// What a row expects of its dialog once Enter was typed: still open, or closed with
// QDialog::Accepted or QDialog::Rejected as its result.
enum class AfterEnter { Stays, Accepted, Rejected };

// One dialog under test. make returns a new dialog that the caller owns, and may first store what
// the dialog is to show. name also picks out the checks that hold for single rows, so renaming a
// row means changing the comparisons in the test too.
struct DialogCase {
    const char* name;
    std::function<QDialog*(core::vault::Vault&)> make;
    AfterEnter after;
};

// Buttons Enter must never press unless the user put the focus on them.
const QStringList REVEAL_OR_DELETE = {
    QStringLiteral("Show Password"),
    QStringLiteral("Show / Hide"),
    QStringLiteral("Delete This Vault"),
    QStringLiteral("🗑  Delete"),
    QStringLiteral("Clear"),
    QStringLiteral("Clear All"),
    QStringLiteral("Wipe Vault and Reset Everything"),
    QStringLiteral("Yes"), // what a delete or wipe question confirms with
};

const core::Json ENTRY = {{"site", "example.org"}, {"username", "me"}, {"password", "secret"}};

// The table holds factories, not dialogs: each round of the test needs a fresh dialog, and the
// data behind it must be written after that round's TestHome exists.
std::vector<DialogCase> dialog_cases() {
    using core::vault::Vault;
    return {
        {"view entry", [](Vault&) { return new ui::PasswordViewDialog(ENTRY); }, AfterEnter::Rejected},
        {"edit entry", [](Vault&) { return new ui::EditEntryDialog(ENTRY); }, AfterEnter::Accepted},
        {"create vault", [](Vault&) { return new ui::CreateVaultDialog; }, AfterEnter::Stays},
        {"edit vault",
         [](Vault& vault) {
             const core::Json group = core::vault::create_group(QStringLiteral("Work"), QString());
             auto* dialog = new ui::EditVaultDialog(group);
             // Its owner saves what it asks for; the actions go with the dialog.
             (new ui::VaultActions(vault, dialog))->take_vault_edit(dialog, core::json::text(group, "id"));
             return dialog;
         },
         AfterEnter::Accepted},
        {"save to vault", [](Vault& vault) { return new ui::SaveToVaultDialog(vault, QStringLiteral("pw")); },
         AfterEnter::Stays},
        {"move to vault", [](Vault&) { return new ui::MoveVaultDialog(ENTRY); }, AfterEnter::Accepted},
        {"settings",
         [](Vault&) {
             core::vault::set_master_password(QStringLiteral("master"));
             return new ui::SettingsDialog;
         },
         AfterEnter::Stays},
        {"notes",
         [](Vault&) {
             // Gives the dialog a note to lose: after Enter the test expects one note for this row
             // and none for the others.
             core::notes::save_note(QStringLiteral("00000000000000aa"), QStringLiteral("Kept"),
                                    QStringLiteral("body"));
             return new ui::NoteDialog;
         },
         AfterEnter::Stays},
        {"audit log",
         [](Vault&) {
             // Logged before the dialog is made, so that the later check for a log that is not
             // empty has something to find.
             core::audit::log(QStringLiteral("generate"), QString());
             return new ui::AuditLogDialog;
         },
         AfterEnter::Stays},
        {"history",
         [](Vault&) {
             core::vault::add_to_history(QStringLiteral("old-password"));
             return new ui::HistoryDialog;
         },
         AfterEnter::Accepted},
        {"question",
         [](Vault&) {
             // Enter has to end the question as Rejected, so Yes can't be what it presses.
             return ui::MessageDialog::question(nullptr, QStringLiteral("Delete Entry"),
                                                QStringLiteral("Delete 'example.org' from vault?"),
                                                QStringLiteral("Yes"));
         },
         AfterEnter::Rejected},
        {"message",
         [](Vault&) {
             return ui::MessageDialog::message(nullptr, QStringLiteral("Export"),
                                               QStringLiteral("Vault exported successfully."));
         },
         AfterEnter::Accepted},
    };
}

// Where Enter is typed: every enabled field, and the dialog itself (focus on no control).
QList<QWidget*> enter_targets(QDialog* dialog) {
    QList<QWidget*> targets;
    // A field counts as visible only once its dialog is shown, so a call before show() would find
    // the dialog alone.
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
        if (field->isEnabled() && field->isVisible())
            targets << field;
    // The dialog goes last and is added without a condition, so the list is never empty. With two
    // usable fields, indexes 0 and 1 are the fields and 2 is the dialog.
    targets << dialog;
    return targets;
}

// Compares each field with the state the test noted in wasPassword before typing. A field without
// that property reads as false and is passed over, like one that was readable from the start.
bool any_secret_shown(QDialog* dialog) {
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
        if (field->property("wasPassword").toBool() && field->echoMode() != QLineEdit::Password)
            return true;
    return false;
}

} // namespace

class TestUiDialogKeys : public QObject {
    Q_OBJECT

private slots:
    // Each round types one Enter into one target, with home, vault and dialog built anew, since
    // the key may have closed the dialog or changed stored data. The number of targets is known
    // only once the dialog is shown, so the inner loop has no limit of its own and breaks from
    // inside.
    void enter_never_reveals_deletes_or_loses_typing() {
        for (const DialogCase& row : dialog_cases()) {
            for (int target = 0;; ++target) {
                TestHome home;
                hold_test_key();
                core::vault::Vault vault;
                vault.save_entry(QStringLiteral("example.org"), QStringLiteral("me"),
                                 QStringLiteral("secret"), core::vault::DEFAULT_VAULT_ID);
                // Declared after home and vault and so destroyed before them, which matters for
                // the row whose actions were given the vault and live as long as the dialog.
                std::unique_ptr<QDialog> dialog(row.make(vault));
                dialog->show();
                // QApplication::focusWidget() is null while the application has no active window,
                // so the focus checks below need more than a visible dialog.
                QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
                // Has to happen before the key press, while the fields still have the echo mode
                // they opened with.
                for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                    field->setProperty("wasPassword", field->echoMode() == QLineEdit::Password);
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->isDefault())
                        QVERIFY2(!REVEAL_OR_DELETE.contains(button->text()),
                                 qPrintable(QStringLiteral("%1: %2").arg(row.name, button->text())));

                // The dialog opens with the focus on something Enter or Space may press (in the
                // settings and notes, not even the close button).
                if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget())) {
                    // True for create vault, save to vault, settings and notes. The audit log
                    // stays open on Enter too, but is exempt here and may open with the focus on
                    // its close button.
                    const bool keeps_open =
                        row.after == AfterEnter::Stays && row.name != QLatin1String("audit log");
                    QVERIFY2(!REVEAL_OR_DELETE.contains(focused->text()) &&
                                 !(keeps_open && focused->text() == QStringLiteral("✕")),
                             qPrintable(QStringLiteral("%1: %2").arg(row.name, focused->text())));
                }
                // These two must open ready for typing; with the focus on anything but a line edit
                // the cast gives null and the check fails.
                if (row.name == QLatin1String("create vault") || row.name == QLatin1String("edit vault"))
                    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));

                const QList<QWidget*> targets = enter_targets(dialog.get());
                // The last round repeats the opening checks but types nothing: with three targets,
                // rounds 0 to 2 press Enter and round 3 ends here.
                if (target >= targets.size())
                    break;
                const QString where = QStringLiteral("%1, target %2 (%3)")
                                          .arg(QLatin1String(row.name))
                                          .arg(target)
                                          .arg(QLatin1String(targets[target]->metaObject()->className()));
                // The key is sent to the target itself, whatever has the focus. A line edit passes
                // Return on to its parents, and a QDialog that receives it clicks its default
                // button.
                QTest::keyClick(targets[target], Qt::Key_Return);
                QVERIFY2(!any_secret_shown(dialog.get()), qPrintable(where));
                // Still the single entry saved above: none deleted, and none added by a dialog
                // that took Enter as a wish to save.
                QCOMPARE(vault.load().size(), std::size_t(1));
                QCOMPARE(core::notes::get_notes().size(), std::size_t(row.name == QLatin1String("notes")));
                if (row.name == QLatin1String("audit log"))
                    QVERIFY2(!core::audit::load().empty(), qPrintable(where));
                switch (row.after) {
                case AfterEnter::Stays:
                    QVERIFY2(dialog->isVisible(), qPrintable(where));
                    break;
                case AfterEnter::Accepted:
                    QVERIFY2(!dialog->isVisible() && dialog->result() == QDialog::Accepted,
                             qPrintable(where));
                    break;
                case AfterEnter::Rejected:
                    // Rejected is 0, which is also the result of a dialog that has not ended, so
                    // the result proves something only together with the visibility check.
                    QVERIFY2(!dialog->isVisible() && dialog->result() == QDialog::Rejected,
                             qPrintable(where));
                    break;
                }
            }
        }
    }

    // The other side of the rule: once the user moves the focus to a revealing button, both keys
    // must work it.
    void a_focused_button_runs_on_enter_and_space() {
        TestHome home;
        ui::PasswordViewDialog dialog(ENTRY);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // ENTRY has no further details, so the last line edit is taken to be the password; the
        // echo modes checked below depend on that.
        auto* field = dialog.findChildren<QLineEdit*>().last();
        QPushButton* show = button_with_text(&dialog, QStringLiteral("Show Password"));
        show->setFocus(Qt::TabFocusReason);
        QTest::keyClick(show, Qt::Key_Return);
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QTest::keyClick(show, Qt::Key_Space);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        // In this dialog Enter elsewhere closes it, so staying open shows that Return went to the
        // focused button alone.
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestUiDialogKeys)
#include "test_ui_dialog_keys.moc"
