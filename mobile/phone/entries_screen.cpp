/*
 * Lists the vaults with their entries and turns a tap on an entry into a request to copy its
 * password. A refresh reads both lists from the store, groups the entries that match the search
 * and rebuilds all the rows; typing in the search field triggers the same refresh. A row carries
 * no password, just the entry's index in the stored list, and a tap loads the entries again to
 * fetch the password from there. The vault is borrowed from the caller of show_from, so clear has
 * to run before that vault is destroyed.
 */
#include "phone/entries_screen.h"

#include "core/list_query.h"
#include "core/vault_entries.h"
#include "core/vault_groups.h"
#include "phone/store_action.h"
#include "phone/touch_style.h"
#include "phone/vault_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <vector>

namespace phone {

namespace {

// Entries whose vault this installation does not have (an import from elsewhere) are listed
// under a header of their own rather than left out.
const QString OTHER_VAULTS = QStringLiteral("Other vaults");

// An entry with its position in the list this screen read.
struct Listed {
    // Counts in the full stored list, not among the rows shown: if a search leaves just the entry
    // at index 7, its row still holds 7 and a tap finds the right entry.
    int index = 0;
    core::Json entry;
};

struct Group {
    QString id;
    QString title;
    std::vector<Listed> entries;
};

// The vaults in their stored order, each with the entries the query finds, then the entries of
// vaults that do not exist.
std::vector<Group> grouped(const core::Json& groups, const core::Json& entries, const QString& query) {
    // The grouping holds indexes, not entries. Its members run parallel to the vaults, so
    // members[i] belongs to groups[i]; a vault without a match keeps an empty group here, and
    // refresh decides whether to show it.
    const core::list_query::Grouping grouping = core::list_query::group_entries(entries, groups, query);
    const auto listed = [&entries](const std::vector<int>& indexes) {
        std::vector<Listed> found;
        for (const int index : indexes)
            found.push_back({index, entries[std::size_t(index)]});
        return found;
    };
    std::vector<Group> result;
    for (std::size_t i = 0; i < grouping.members.size(); ++i)
        result.push_back(
            {core::json::text(groups[i], "id"), vault_label(groups[i]), listed(grouping.members[i])});
    if (!grouping.elsewhere.empty())
        result.push_back({{}, OTHER_VAULTS, listed(grouping.elsewhere)});
    return result;
}

// Gives a title such as "Work   (3)". The item gets no INDEX_ROLE, which is how _tapped tells a
// header from an entry.
QListWidgetItem* header_item(const Group& group) {
    auto* item = new QListWidgetItem(QStringLiteral("%1   (%2)").arg(group.title).arg(group.entries.size()));
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setForeground(QColor(0xa8, 0x55, 0xf7));
    // The width of 0 asks for no room of its own, so a long title is elided rather than widening
    // the list.
    item->setSizeHint(QSize(0, TOUCH_TARGET));
    return item;
}

// The user name goes on a second line, which is left out when it is empty; the extra 16 pixels of
// height make room for it.
QListWidgetItem* entry_item(const Listed& indexed) {
    const QString user = core::json::text(indexed.entry, "username");
    auto* item = new QListWidgetItem(core::json::text(indexed.entry, "site", QStringLiteral("?")) +
                                     (user.isEmpty() ? QString() : QStringLiteral("\n") + user));
    item->setData(EntriesScreen::INDEX_ROLE, indexed.index);
    item->setToolTip(QStringLiteral("Tap to copy the password"));
    item->setSizeHint(QSize(0, TOUCH_TARGET + 16));
    return item;
}

} // namespace

EntriesScreen::EntriesScreen(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->setSpacing(SPACING);

    auto* search_row = new QHBoxLayout;
    _search = touch_field(QStringLiteral("Search..."), QStringLiteral("search"));
    _search->setClearButtonEnabled(true);
    _entry_count = new QLabel;
    _entry_count->setObjectName(QStringLiteral("entry_count"));
    set_role(_entry_count, "hint");
    search_row->addWidget(_search, 1);
    search_row->addWidget(_entry_count);
    layout->addLayout(search_row);

    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("entries"));
    kinetic_scroll(_list);
    // A long vault name is cut in its middle, so that its end and the count stay in sight.
    _list->setTextElideMode(Qt::ElideMiddle);
    // Rows act on a tap and hold no selection; itemClicked is emitted all the same.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setUniformItemSizes(false);
    layout->addWidget(_list, 1);
    auto* hint = new QLabel(QStringLiteral("Tap an entry to copy its password."));
    set_role(hint, "hint");
    layout->addWidget(hint);

    _status = message_line("status");
    layout->addWidget(_status);
    _notice = message_line("notice", QStringLiteral("notice"));
    layout->addWidget(_notice);

    connect(_search, &QLineEdit::textChanged, this, &EntriesScreen::refresh);
    connect(_list, &QListWidget::itemClicked, this, &EntriesScreen::_tapped);
}

void EntriesScreen::show_from(const core::vault::Vault& vault) {
    // Just the address is kept, so later searches can reload without being handed the vault again.
    _vault = &vault;
    refresh();
}

// The old rows go first, so a failed read leaves an empty list with the error below it, not stale
// entries. The notice is left alone and outlasts a new search.
void EntriesScreen::refresh() {
    _list->clear();
    _status->clear();
    if (_vault == nullptr)
        return;
    core::Json groups;
    core::Json entries;
    if (!run_store_action(
            [&] {
                groups = core::vault::get_all_groups();
                entries = _vault->load();
            },
            _status))
        return;
    // "  GitHub " becomes "github"; a query of spaces alone counts as no search and lists all
    // vaults, empty ones included.
    const QString query = _search->text().trimmed().toLower();
    int shown = 0;
    for (const Group& group : grouped(groups, entries, query)) {
        // While searching only the vaults with a match are listed.
        if (!query.isEmpty() && group.entries.empty())
            continue;
        _list->addItem(header_item(group));
        for (const Listed& indexed : group.entries)
            _list->addItem(entry_item(indexed));
        shown += int(group.entries.size());
    }
    _entry_count->setText(shown == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(shown));
    // A new search reads from its first match, not from where the last list was scrolled.
    if (query != _shown_query)
        _list->scrollToTop();
    _shown_query = query;
}

void EntriesScreen::clear() {
    _vault = nullptr;
    // Clearing the field would emit textChanged and run refresh in the middle of the emptying.
    _search->blockSignals(true);
    _search->clear();
    _search->blockSignals(false);
    _list->clear();
    _entry_count->clear();
    _notice->clear();
    _status->clear();
}

void EntriesScreen::notify(const QString& text) {
    _notice->setText(text);
}

void EntriesScreen::_tapped(QListWidgetItem* item) {
    const QVariant index = item->data(INDEX_ROLE);
    // A header yields an invalid QVariant. Without this test toInt would turn it into 0 and the
    // tap would copy the first entry's password.
    if (!index.isValid() || _vault == nullptr)
        return;
    core::Json entry;
    const bool read = run_store_action(
        [&] {
            const core::Json entries = _vault->load();
            // The stored list may have become shorter since the rows were built, so the index is
            // checked against the fresh one.
            if (index.toInt() < int(entries.size()))
                entry = entries[index.toUInt()];
        },
        _status);
    QString password = core::json::text(entry, "password");
    if (read && !password.isEmpty())
        emit copy_requested(core::json::text(entry, "site", QStringLiteral("?")), password);
    password.fill(QLatin1Char(' '));
}

} // namespace phone
