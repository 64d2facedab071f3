// One computer of a synced vault, for the sync check: HOME names the computer, the master
// password comes as the first line of standard input (an earlier one, when a merge asks for it,
// as the next line), and the action is the command line:
//   init                          make the master password
//   add SITE USERNAME PASSWORD    save an entry
//   edit SITE FIELD VALUE         change one field (site, username, password) of the entry SITE
//   delete SITE                   delete the entry SITE
//   note ID TITLE BODY            save a note
//   vault NAME                    create a vault
//   change-password NEW           change the master password
//   merge [--dry-run]             merge the conflict copies; prints the notice
//   dump                          prints the entries, vaults and notes as canonical JSON
// Exit status: 0 done, 1 bad input or a store error, 2 wrong password, 3 a copy waits.
#include "core/deletions.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/sync_merge.h"
#include "core/vault.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using core::Json;
namespace vault = core::vault;

namespace {

QTextStream& input() {
    static QTextStream in(stdin);
    return in;
}

void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputs("\n", stdout);
}

int fail(const QString& message, int status = 1) {
    std::fprintf(stderr, "sync_peer: %s\n", message.toUtf8().constData());
    return status;
}

Json find_entry(const vault::Vault& store, const QString& site) {
    for (const auto& entry : store.load())
        if (core::json::text(entry, "site") == site)
            return entry;
    throw core::StoreError(QStringLiteral("no entry for %1").arg(site));
}

// The members two computers must agree on, sorted by id so order does not count.
Json picked(const Json& items, std::initializer_list<const char*> keys) {
    Json out = Json::array();
    for (const auto& item : items) {
        Json kept = Json::object();
        for (const char* key : keys)
            if (item.contains(key))
                kept[key] = item[key];
        out.push_back(kept);
    }
    std::sort(out.begin(), out.end(),
              [](const Json& a, const Json& b) { return a.value("id", "") < b.value("id", ""); });
    return out;
}

int dump() {
    const vault::Vault store;
    Json copies = Json::array();
    for (const QString& copy : core::sync::conflict_copies())
        copies.push_back(core::json::to_utf8(copy));
    const Json state{{"entries", picked(store.load(), {"id", "site", "username", "password", "vault_id"})},
                     {"vaults", picked(vault::get_all_groups(), {"id", "name"})},
                     {"notes", picked(core::notes::get_notes(), {"id", "title", "body"})},
                     {"copies", copies},
                     {"integrity", vault::check_integrity()}};
    print(QString::fromStdString(core::json::dump_canonical(state)));
    return 0;
}

int merge(bool dry_run) {
    const core::sync::MergeReport report = core::sync::merge_conflict_copies(dry_run, [] {
        const QString line = input().readLine();
        return line.isNull() ? std::optional<QString>() : std::optional<QString>(line);
    });
    print(core::sync::notice(report));
    return report.waiting.empty() && report.refused.empty() ? 0 : 3;
}

int run(const QStringList& args, const QString& password) {
    const QString action = args.value(0);
    if (action == QLatin1String("init")) {
        vault::set_master_password(password);
        vault::Vault();
        return 0;
    }
    const vault::VerifyResult unlocked = vault::verify_master_password(password);
    if (!unlocked.ok)
        return fail(unlocked.message, 2);
    // Before anything opens the entry file: the merge may have to seal it again first.
    if (action == QLatin1String("merge"))
        return merge(args.contains(QStringLiteral("--dry-run")));
    const vault::Vault store;
    if (action == QLatin1String("add") && args.size() == 4) {
        store.save_entry(args[1], args[2], args[3]);
    } else if (action == QLatin1String("edit") && args.size() == 4) {
        const Json entry = find_entry(store, args[1]);
        QString site = args[1];
        QString username = core::json::text(entry, "username");
        QString secret = core::json::text(entry, "password");
        if (args[2] == QLatin1String("site"))
            site = args[3];
        else if (args[2] == QLatin1String("username"))
            username = args[3];
        else
            secret = args[3];
        store.update_entry(core::json::text(entry, "id"), entry, site, username, secret);
    } else if (action == QLatin1String("delete") && args.size() == 2) {
        const Json entry = find_entry(store, args[1]);
        store.delete_entry(core::json::text(entry, "id"), entry);
    } else if (action == QLatin1String("note") && args.size() == 4) {
        core::notes::save_note(args[1], args[2], args[3]);
    } else if (action == QLatin1String("vault") && args.size() == 2) {
        vault::create_group(args[1]);
    } else if (action == QLatin1String("change-password") && args.size() == 2) {
        vault::set_master_password(args[1]);
    } else if (action == QLatin1String("dump")) {
        return dump();
    } else {
        return fail(QStringLiteral("unknown action: %1").arg(args.join(QLatin1Char(' '))));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const QString password = input().readLine();
    try {
        return run(args, password);
    } catch (const core::StoreError& error) {
        return fail(error.message());
    }
}
