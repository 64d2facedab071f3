// Pictures of the vault list (collapsed, expanded, an open tray) and of every vault dialog.
// Usage: shot_vault <output folder>

#include "core/crypto.h"
#include "core/store.h"
#include "core/vault.h"
#include "shot_support.h"
#include "ui/dialogs/create_vault_dialog.h"
#include "ui/dialogs/edit_entry_dialog.h"
#include "ui/dialogs/edit_vault_dialog.h"
#include "ui/dialogs/move_vault_dialog.h"
#include "ui/dialogs/password_view_dialog.h"
#include "ui/dialogs/save_to_vault_dialog.h"
#include "ui/list/vault_group_header.h"
#include "ui/list/vault_list_view.h"
#include "ui/list/vault_row.h"
#include "ui/main_window/dashboard.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Lets the reveal timers and slides of the list run their course.
void settle(int ms) {
    // An elapsed timer and not one single pass over the events, because animations need many
    // passes spread over real time. Each pass handles events for up to about 10 ms, so the wait
    // can run slightly over.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Picks the widgets of type T out of those the list shows now, in the list's order; qobject_cast
// gives null for the other types. Indexes into the result change when a vault is added, opened or
// scrolled, so call it again after each such step.
template <typename T> QList<T*> listed(const ui::Dashboard& dash) {
    QList<T*> found;
    for (QWidget* shown : dash.vault_list->shown_widgets())
        if (auto* widget = qobject_cast<T*>(shown))
            found.append(widget);
    return found;
}

// Sends a left press without a release. sendEvent delivers it before returning, which is why the
// event may live on the stack. The local and the global position must name the same point, here 4
// pixels in from the top left corner.
void press(QWidget* widget) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void hold_random_key() {
    core::crypto::Key key;
    const QByteArray random = core::crypto::random_bytes(static_cast<int>(key.bytes.size()));
    std::copy(random.begin(), random.end(), key.bytes.begin());
    core::store::hold_storage_key(key);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shot_vault <output folder>\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    shots::start_up_look(application);
    shots::ScratchHome home;
    // Needs to come after ScratchHome and before the first group is created, so that the whole
    // store is written under one key.
    hold_random_key();

    core::vault::Vault vault;
    const core::Json work = core::vault::create_group(
        QStringLiteral("Work"), QStringLiteral("Office accounts"), QStringLiteral("\U0001F4BC"));
    const core::Json games =
        core::vault::create_group(QStringLiteral("Games"), QString(), QStringLiteral("\U0001F3AE"));
    // Entries are tied to a vault by this id, not by its name. The bank entry below is saved
    // without one, which puts a login outside both vaults in the list.
    const QString work_id = core::json::text(work, "id");
    vault.save_entry(QStringLiteral("github.com"), QStringLiteral("octo@example.org"), QStringLiteral("x"),
                     work_id);
    vault.save_entry(QStringLiteral("Gmail"), QStringLiteral("me@example.org"), QStringLiteral("x"), work_id);
    // No user name, so that the pictures include a row with only a site.
    vault.save_entry(QStringLiteral("Slack"), QString(), QStringLiteral("x"), work_id);
    vault.save_entry(QStringLiteral("Steam"), QStringLiteral("player1"), QStringLiteral("x"),
                     core::json::text(games, "id"));
    vault.save_entry(QStringLiteral("bank.example"), QStringLiteral("me"), QStringLiteral("x"));

    bool ok = true;
    {
        ui::Dashboard dash;
        // This also shows the window and handles its pending events, so the headers exist when
        // listed() looks for them below.
        ok &= shots::save_window(dash, folder, QStringLiteral("vault_list_collapsed.png"));
        // at(1) depends on one header standing ahead of Work. Creating another vault before it, or
        // changing the order of the list, means changing this index.
        press(listed<ui::VaultGroupHeader>(dash).at(1)); // Work
        settle(400);
        ok &= shots::save_window(dash, folder, QStringLiteral("vault_list_expanded.png"));
        // Rows can be found only now that Work has been opened and settled, so the first one
        // belongs to Work.
        ui::VaultRow* row = listed<ui::VaultRow>(dash).first();
        // The button has no name to look it up by here, so it is found by its arrow character. If
        // the row's button text changes, nothing is clicked and the tray stays shut in the
        // picture.
        for (QPushButton* btn : row->findChildren<QPushButton*>())
            if (btn->text() == QStringLiteral("\u203a"))
                btn->click();
        settle(400);
        ok &= shots::save_window(dash, folder, QStringLiteral("vault_row_tray_open.png"));
    }

    // The first entry in the store, for which the GitHub details below are written.
    const core::Json entry = vault.load().at(0);
    {
        ui::PasswordViewDialog dialog(entry);
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_view_entry.png"));
    }
    {
        ui::EditEntryDialog dialog(entry);
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_edit_entry.png"));
    }
    // A copy: the extra fields are not saved to the store, and entry stays plain for the move
    // dialog further down.
    core::Json detailed = entry;
    detailed["url"] = "https://github.com/login";
    detailed["notes"] = "Recovery codes are in the safe.\nSecond account: octo-work.";
    // An otpauth address, the form in which authenticator apps take a secret, here with the
    // issuer's name.
    detailed["totp"] = "otpauth://totp/GitHub:octo?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&issuer=GitHub";
    {
        ui::PasswordViewDialog dialog(detailed);
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_view_entry_details.png"));
    }
    {
        ui::EditEntryDialog dialog(detailed);
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_edit_entry_details.png"));
    }
    {
        ui::CreateVaultDialog dialog;
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_create_vault.png"));
    }
    {
        ui::EditVaultDialog dialog(work);
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_edit_vault.png"));
    }
    {
        ui::SaveToVaultDialog dialog(vault, QStringLiteral("Gen3rated!"));
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_save_to_vault.png"));
    }
    {
        ui::MoveVaultDialog dialog(entry);
        ok &= shots::save_window(dialog, folder, QStringLiteral("dialog_move_vault.png"));
    }
    {
        // A vault with a long name full of accents and emoji, 1,004 entries, the first with a 500-character
        // site.
        const core::Json long_vault = core::vault::create_group(
            QStringLiteral("\U0001F510 Caf\u00e9 \u00c9t\u00e9 \u00fcber-l\u00e4ngster Tresor \u00b7 ")
                .repeated(3)
                .left(80),
            QStringLiteral("Accounts whose names go on and on, d\u00e9sormais tr\u00e8s longues"),
            QStringLiteral("\U0001F4BC"));
        // _write is given the whole list, so the new entries are added to the five loaded ones;
        // writing only the new ones would leave those out. One write also replaces 1,004 calls of
        // save_entry.
        core::Json entries = vault.load();
        // The first site is 500 times "x" with its first 20 characters replaced by a text of 20,
        // so it stays 500 long. The others run from "service-1.example.com" to
        // "service-1003.example.com".
        for (int i = 0; i < 1004; ++i)
            entries.push_back(
                core::Json{{"site", i == 0 ? std::string(500, 'x').replace(0, 20, "very-long-site-name-")
                                           : "service-" + std::to_string(i) + ".example.com"},
                           {"username", "user" + std::to_string(i) + "@example.org"},
                           {"password", "x"},
                           {"vault_id", core::json::to_utf8(core::json::text(long_vault, "id"))},
                           {"created", 1766260000}});
        vault._write(entries);
        ui::Dashboard dash;
        dash.show();
        QApplication::processEvents();
        // The long vault was created last, and its header is expected at the end of the list.
        ui::VaultGroupHeader* header = listed<ui::VaultGroupHeader>(dash).last();
        press(header);
        QScrollBar* bar = dash.vault_list->verticalScrollBar();
        // header->y() counts from the top of the visible part, so adding the scroll value gives
        // the place in the whole list. With the bar at 0 and the header at 200 the new value is
        // 196, which leaves 4 pixels above it. A scroll bar limits values to its range, so the
        // vault is opened first to make room below.
        bar->setValue(bar->value() + header->y() - 4); // the long vault at the top, its rows below
        settle(400);
        ok &= shots::save_window(dash, folder, QStringLiteral("vault_list_long_names.png"));
    }
    // Done once the last window is gone, as the windows and dialogs above work on the store.
    core::store::forget_storage_key();
    return ok ? 0 : 1;
}
