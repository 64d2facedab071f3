/*
 * Resolves the ids, sites and vault names of a command line to stored data, and formats entries as
 * lines. The entry lookups load the vault afresh and return copies, which edit, mv and rm later
 * hand back with their change; require_done turns the outcome of that change into success or a
 * refusal. A site or vault name that fits several is refused with the candidates listed, not
 * settled by picking one.
 */
#include "cli/entry_lookup.h"

#include "cli/cli_error.h"
#include "core/json_fields.h"
#include "core/vault_groups.h"

#include <QStringList>

namespace cli::lookup {

namespace {
using core::json::text;

QString one_line(QString field) {
    // Each control character becomes one space, so a tab in a site cannot shift the columns of
    // entry_line.
    for (QChar& c : field)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return field;
}

// The pointer goes into entries, so callers copy the entry before their list goes out of scope.
const core::Json* with_id(const core::Json& entries, const QString& id) {
    const std::string wanted = core::json::to_utf8(id);
    for (const core::Json& entry : entries)
        if (core::json::text_equals(entry, "id", wanted))
            return &entry;
    return nullptr;
}
} // namespace

core::Json entry_by_id(const core::vault::Vault& vault, const QString& id) {
    const core::Json entries = vault.load();
    if (const core::Json* entry = with_id(entries, id))
        return *entry;
    refuse(QStringLiteral("No entry has the id %1.").arg(id));
}

core::Json entry_by_id_or_site(const core::vault::Vault& vault, const QString& key,
                               const std::optional<QString>& user) {
    const core::Json entries = vault.load();
    // Ids are tried over the whole list first, so an entry whose site equals another's id cannot
    // hide that one.
    if (const core::Json* entry = with_id(entries, key))
        return *entry;
    core::Json found = core::Json::array();
    // The user name, unlike the site, must match in case too.
    for (const core::Json& entry : entries)
        if (text(entry, "site").compare(key, Qt::CaseInsensitive) == 0 &&
            (!user || text(entry, "username") == *user))
            found.push_back(entry);
    if (found.empty())
        refuse(QStringLiteral("No entry has the id or site %1.").arg(key));
    if (found.size() > 1) {
        const core::Json groups = core::vault::get_all_groups();
        QStringList lines{QStringLiteral("%1 entries match %2; name one by its id (or add --user):")
                              .arg(found.size())
                              .arg(key)};
        for (const core::Json& entry : found)
            lines << entry_line(groups, entry);
        refuse(lines.join(u'\n'));
    }
    return found[0];
}

QString vault_id_named(const QString& name_or_id) {
    QStringList ids;
    // An id match wins even after names were collected: with vaults (id a, name b) and (id b, name
    // Work), "b" first puts a in ids, then returns b.
    for (const core::Json& group : core::vault::get_all_groups())
        if (text(group, "id") == name_or_id)
            return name_or_id;
        else if (text(group, "name") == name_or_id)
            ids << text(group, "id");
    if (ids.isEmpty())
        refuse(QStringLiteral("No vault is named %1.").arg(name_or_id));
    if (ids.size() > 1)
        refuse(QStringLiteral("Several vaults are named %1; name one by its id: %2")
                   .arg(name_or_id, ids.join(u' ')));
    return ids.first();
}

QString vault_name_of(const core::Json& groups, const core::Json& entry) {
    // An entry without a vault_id counts as being in the default vault.
    const QString id = text(entry, "vault_id", core::vault::DEFAULT_VAULT_ID);
    for (const core::Json& group : groups)
        if (text(group, "id") == id)
            return text(group, "name", id);
    return id;
}

QString entry_line(const core::Json& groups, const core::Json& entry) {
    return QStringList{text(entry, "id"), one_line(vault_name_of(groups, entry)),
                       one_line(text(entry, "site")), one_line(text(entry, "username"))}
        .join(u'\t');
}

void require_done(core::vault::EntryOutcome outcome, const QString& id) {
    // refuse does not return, so the refusing cases need no break.
    switch (outcome) {
    case core::vault::EntryOutcome::done:
        return;
    case core::vault::EntryOutcome::gone:
        refuse(QStringLiteral("No entry has the id %1 any more; nothing was changed.").arg(id));
    case core::vault::EntryOutcome::changed:
        refuse(QStringLiteral("The entry %1 changed while this command ran; nothing was changed. Try again.")
                   .arg(id));
    }
}

} // namespace cli::lookup
