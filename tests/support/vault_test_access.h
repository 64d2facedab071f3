/*
 * Opens the private state of vault rows, group headers and dialogs to tests, so that they can read
 * it, set it or run a single step without mouse events or timers. Nothing is kept here: each call
 * works on the object passed in, and a returned pointer is the one that object holds. A hover
 * test, for instance, sets the flag, runs steps by hand and then reads the glow.
 */
#pragma once

// Reach into the vault list widgets and dialogs from the tests (each is a friend of this).

#include "support/modal_answer.h"
#include "ui/dialogs/edit_entry_dialog.h"
#include "ui/dialogs/edit_vault_dialog.h"
#include "ui/dialogs/move_vault_dialog.h"
#include "ui/dialogs/password_view_dialog.h"
#include "ui/dialogs/save_to_vault_dialog.h"
#include "ui/dialogs/totp_code_row.h"
#include "ui/dialogs/vault_form_dialog.h"
#include "ui/list/site_swatch.h"
#include "ui/list/vault_group_header.h"
#include "ui/list/vault_row.h"
#include "ui/widgets/elided_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace ui {

// Everything is static, and overloads are picked by the argument's type: name() gives a label for
// a header but a line edit for a vault form.
struct VaultTestAccess {
    // Rows
    static bool open(const VaultRow& row) { return row._open; }
    static double glow(const VaultRow& row) { return row._hover_glow; }
    static bool hover_running(const VaultRow& row);
    // Runs one step directly, so a test counts steps instead of waiting for the timer.
    static void tick_hover(VaultRow& row) { row._tick_hover(); }
    // Writes the flag alone: no enter or leave event runs and no timer is started by it.
    static void set_hovering(VaultRow& row, bool on) { row._hovering = on; }
    static void toggle(VaultRow& row) { row._toggle(); }
    // The row is const but the widget is not: const stops at the pointer, so a test can still
    // change what it gets.
    static QWidget* tray(const VaultRow& row) { return row._tray; }
    static QWidget* info(const VaultRow& row) { return row._info_w; }
    static list::AccentStrip* accent(const VaultRow& row) { return row._accent; }
    static list::LetterAvatar* avatar(const VaultRow& row) { return row._avatar; }
    static QPushButton* chev(const VaultRow& row) { return row._chev; }
    // What the tray's buttons ask for.
    static void view(VaultRow& row) { row._ask(list::EntryAsk::view); }
    // These requests go straight to _ask, so no button is clicked and the button's own connection
    // stays untested.
    static void copy_user(VaultRow& row) { row._ask(list::EntryAsk::copy_user); }
    static void copy(VaultRow& row) { row._ask(list::EntryAsk::copy_password); }
    static void edit(VaultRow& row) { row._ask(list::EntryAsk::edit); }
    static void move(VaultRow& row) { row._ask(list::EntryAsk::move); }
    static void remove(VaultRow& row) { row._ask(list::EntryAsk::remove); }

    // Headers
    static bool collapsed(const VaultGroupHeader& header) { return header._collapsed; }
    static QPushButton* pencil(const VaultGroupHeader& header) { return header._pencil; }
    static QLabel* count_badge(const VaultGroupHeader& header) { return header._count_lbl; }
    static ElidedLabel* name(const VaultGroupHeader& header) { return header._name; }
    static ElidedLabel* site_label(const VaultRow& row) { return row._site_lbl; }

    // Vault create / edit dialogs
    static QLineEdit* name(VaultFormDialog& d) { return d._name; }
    static QLineEdit* description(VaultFormDialog& d) { return d._desc; }
    static QString error(VaultFormDialog& d);
    static QString selected_avatar(VaultFormDialog& d) { return d._selected_avatar; }
    // The index counts from 0 and must lie within _av_btns; each element is a pair whose second
    // half is the button.
    static QPushButton* avatar_button(VaultFormDialog& d, int i) { return d._av_btns.at(i).second; }

    // Save / move dialogs
    static QLineEdit* site(SaveToVaultDialog& d) { return d._site; }
    static QLineEdit* user(SaveToVaultDialog& d) { return d._user; }
    static QString error(SaveToVaultDialog& d);
    static QString selected(const SaveToVaultDialog& d) { return d._selected_gid; }
    static QString selected(const MoveVaultDialog& d) { return d._selected_gid; }
    // Fits any dialog that befriends this struct and keeps pairs of id and button in _vault_btns;
    // labels come in that container's order.
    template <typename Dialog> static QStringList button_labels(const Dialog& d) {
        QStringList labels;
        for (const auto& [id, btn] : d._vault_btns)
            labels << btn->text();
        return labels;
    }
    // Returns the first button whose id matches: with ids a and b, asking for b skips one pair,
    // and asking for c gives nullptr, so check before clicking.
    template <typename Dialog> static QPushButton* button_of(const Dialog& d, const QString& gid) {
        for (const auto& [id, btn] : d._vault_btns)
            if (id == gid)
                return btn;
        return nullptr;
    }

    // Entry dialogs
    static QLineEdit* password_field(PasswordViewDialog& d) { return d._pwd_field; }
    static QPushButton* show_button(PasswordViewDialog& d) { return d._show_btn; }
    static QPushButton* copy_button(PasswordViewDialog& d) { return d._copy_btn; }
    static QLineEdit* edit_site(EditEntryDialog& d) { return d._site; }
    static QLineEdit* edit_user(EditEntryDialog& d) { return d._user; }
    static QLineEdit* edit_password(EditEntryDialog& d) { return d._pwd; }
    static QLineEdit* edit_url(EditEntryDialog& d) { return d._url; }
    // A multi-line editor, so its text goes through toPlainText() and setPlainText(), unlike the
    // line edits above.
    static QPlainTextEdit* edit_notes(EditEntryDialog& d) { return d._notes; }
    static QLineEdit* totp_code(TotpCodeRow& r) { return r._code; }
    static QLabel* totp_left(TotpCodeRow& r) { return r._left; }
    static QTimer* totp_timer(TotpCodeRow& r) { return r._timer; }
    // Runs the tick at once, whether or not the row's timer is active.
    static void totp_tick(TotpCodeRow& r) { r._tick(); }
};

} // namespace ui

// Asks the timer, not the _hovering flag, so the two can differ after set_hovering().
inline bool ui::VaultTestAccess::hover_running(const VaultRow& row) {
    return row._hover_timer->isActive();
}
// Gives the label's text even while the label is hidden, as a copy that later messages do not
// change.
inline QString ui::VaultTestAccess::error(VaultFormDialog& d) {
    return d._err->text();
}
inline QString ui::VaultTestAccess::error(SaveToVaultDialog& d) {
    return d._err->text();
}
