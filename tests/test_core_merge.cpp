/*
 * Merges two copies of the same data, "ours" and "theirs", and compares the result with what both
 * computers should end up with. Rows carry JSON as text, which the test slots parse and pass to
 * the merge function for that kind of data: entries by field, vaults and notes as whole items,
 * logs as unions, settings by key. Entries and settings are merged a second time with the sides
 * swapped, since two computers that merge separately must agree. The counts describe only what
 * changes for "ours", so they are compared for the first direction alone. A separate table covers
 * recognising conflict copies by their file names.
 */
#include "core/conflict_names.h"
#include "core/json.h"
#include "core/merge.h"

#include <QtTest>

using core::Json;
namespace merge = core::merge;

namespace {
Json parsed(const QString& text) {
    return Json::parse(text.toStdString());
}

// An entry made at 100 with id `id`; `extra` holds the members that differ from the base.
Json entry(const char* id, const Json& extra = Json::object()) {
    // The base has no "changed" member, so a field without a recorded time loses to the same field
    // changed at 200 in the rows below.
    Json e{{"site", "a.com"}, {"username", "ann"}, {"password", "pw"}, {"vault_id", "not_stored_yet"},
           {"created", 100},  {"id", id}};
    // Members of `extra` replace those of the base or are added to it: {"site", "b.com"} replaces
    // "a.com", while "changed" is new.
    for (const auto& [key, value] : extra.items())
        e[key] = value;
    return e;
}

// Appending keeps the nesting unambiguous: list({a}) is an array holding one entry, whereas a
// braced Json with a single element can be taken as a plain copy of that element.
Json list(std::initializer_list<Json> items) {
    Json out = Json::array();
    for (const Json& item : items)
        out.push_back(item);
    return out;
}

// The record names its target by kind and id together, so an entry and a vault may share an id
// without one's deletion touching the other.
Json deletion(const char* kind, const char* id, qint64 at) {
    return Json{{"kind", kind}, {"id", id}, {"deleted", at}};
}

// The entries by id in their canonical text, for comparing results whose order (of entries, of
// keys) may differ.
std::map<std::string, std::string> by_id(const Json& entries) {
    // Both sides of a comparison go through this map, which sorts by id, so only the content of
    // the entries decides.
    std::map<std::string, std::string> out;
    for (const auto& e : entries)
        out[e.value("id", "")] = core::json::dump_canonical(e);
    return out;
}
} // namespace

class TestCoreMerge : public QObject {
    Q_OBJECT
private slots:
    void conflict_names_give_the_file_they_copy_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base"); // empty: not a conflict copy
        // The part after the time is a device id of seven characters. The row further down with
        // only three, "ABC", must not be recognised.
        QTest::newRow("syncthing") << "vault.sync-conflict-20261221-101500-ABCDEFG.json"
                                   << "vault.json";
        QTest::newRow("syncthing, jsonl") << "audit.sync-conflict-20261221-101500-ABC2EF7.jsonl"
                                          << "audit.jsonl";
        // Without a name before "conflicted copy", a time must follow the date; the same form with
        // the date alone is refused below. The form with a possessive name is accepted with just a
        // date.
        QTest::newRow("nextcloud") << "vault (conflicted copy 2026-12-21 101500).json"
                                   << "vault.json";
        QTest::newRow("dropbox") << "vault (laptop's conflicted copy 2026-12-21).json"
                                 << "vault.json";
        // The copy number sits in parentheses inside the outer ones, so the match must not end at
        // the first closing parenthesis.
        QTest::newRow("dropbox, numbered") << "notes (Ann's conflicted copy 2026-12-21 (1)).json"
                                           << "notes.json";
        QTest::newRow("the file itself") << "vault.json"
                                         << "";
        QTest::newRow("syncthing, short device") << "vault.sync-conflict-20261221-101500-ABC.json"
                                                 << "";
        QTest::newRow("nextcloud, no time") << "vault (conflicted copy 2026-12-21).json"
                                            << "";
        // Files that merely start with the vault's name are not conflict copies, and taking one
        // for a copy would offer unrelated bytes for merging.
        QTest::newRow("a side file") << "vault.json.rekey"
                                     << "";
        QTest::newRow("a temporary file") << "vault.json.Ab12Cd"
                                          << "";
    }
    void conflict_names_give_the_file_they_copy() {
        QFETCH(QString, name);
        QFETCH(QString, base);
        // A name that is not a conflict copy gives no value; the null QString put in its place
        // compares equal to the empty string in the row.
        QCOMPARE(core::sync::conflict_base_name(name).value_or(QString()), base);
    }

    // ours, theirs and deleted.json's records; the merged entries (any order) and the counts.
    void entries_merge_field_by_field_data() {
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("deletions");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QList<int>>("counts"); // added, changed, deleted, kept
        const auto text = [](const Json& value) { return QString::fromStdString(value.dump()); };
        const Json none = Json::array();
        const Json a = entry("aaaaaaaaaaaaaaaa");
        const Json b = entry("bbbbbbbbbbbbbbbb", {{"site", "b.com"}});
        // "changed" holds a time for each changed field, here 200 for the password. The user name
        // has no time of its own, so another copy can still win that field.
        const Json pw_later =
            entry("aaaaaaaaaaaaaaaa", {{"password", "new"}, {"changed", {{"password", 200}}}});
        const Json user_later =
            entry("aaaaaaaaaaaaaaaa", {{"username", "bob"}, {"changed", {{"username", 150}}}});
        // The union of the two edits: the password with its time 200 and the user name with its
        // time 150. Both times have to survive, or a later merge could not tell which field is
        // newer.
        const Json both = entry(
            "aaaaaaaaaaaaaaaa",
            {{"password", "new"}, {"username", "bob"}, {"changed", {{"password", 200}, {"username", 150}}}});
        // Same time as pw_later but another value. "zz" is greater than "new" byte by byte, so it
        // wins the tie.
        const Json pw_z = entry("aaaaaaaaaaaaaaaa", {{"password", "zz"}, {"changed", {{"password", 200}}}});
        QTest::newRow("adds on both sides") << text(list({a})) << text(list({b})) << text(none)
                                            << text(list({a, b})) << QList<int>{1, 0, 0, 0};
        QTest::newRow("the same on both") << text(list({a, b})) << text(list({a, b})) << text(none)
                                          << text(list({a, b})) << QList<int>{0, 0, 0, 0};
        // Our password is already the newer one and only the user name comes from the other side.
        // The count is by entry, so this is one change.
        QTest::newRow("different fields of one entry")
            << text(list({pw_later})) << text(list({user_later})) << text(none) << text(list({both}))
            << QList<int>{0, 1, 0, 0};
        QTest::newRow("the newer change of one field")
            << text(list({a})) << text(list({pw_later})) << text(none) << text(list({pw_later}))
            << QList<int>{0, 1, 0, 0};
        QTest::newRow("the older change of one field loses")
            << text(list({pw_later})) << text(list({a})) << text(none) << text(list({pw_later}))
            << QList<int>{0, 0, 0, 0};
        // At equal times the value decides and not the side it came from. This row and the next
        // swap the sides and expect "zz" both times; only the count differs, since ours changes
        // just when it held "new".
        QTest::newRow("equal times: the greater bytes")
            << text(list({pw_later})) << text(list({pw_z})) << text(none) << text(list({pw_z}))
            << QList<int>{0, 1, 0, 0};
        QTest::newRow("equal times, the other way round")
            << text(list({pw_z})) << text(list({pw_later})) << text(none) << text(list({pw_z}))
            << QList<int>{0, 0, 0, 0};
        // The deletion at 300 is later than the edit at 200, so the entry stays away. Ours had
        // already lost it, which is why nothing is counted as deleted.
        QTest::newRow("deleted here, older edit there")
            << text(none) << text(list({pw_later}))
            << text(list({deletion("entry", "aaaaaaaaaaaaaaaa", 300)})) << text(none)
            << QList<int>{0, 0, 0, 0};
        QTest::newRow("deleted there, older edit here")
            << text(list({pw_later})) << text(none)
            << text(list({deletion("entry", "aaaaaaaaaaaaaaaa", 300)})) << text(none)
            << QList<int>{0, 0, 1, 0};
        // Deletion and edit are both at 200 and the deletion wins: an edit has to be strictly
        // later to bring an entry through.
        QTest::newRow("deleted at the time of the change")
            << text(list({pw_later})) << text(none)
            << text(list({deletion("entry", "aaaaaaaaaaaaaaaa", 200)})) << text(none)
            << QList<int>{0, 0, 1, 0};
        // The edit at 200 outlives the deletion at 150. The entry is new to ours, so it counts as
        // added, and also as kept because it survived a deletion.
        QTest::newRow("deleted here, newer edit there")
            << text(none) << text(list({pw_later}))
            << text(list({deletion("entry", "aaaaaaaaaaaaaaaa", 150)})) << text(list({pw_later}))
            << QList<int>{1, 0, 0, 1};
        // Ours never lost the entry, so it is counted as kept but not as added.
        QTest::newRow("deleted there, newer edit here")
            << text(list({pw_later})) << text(none)
            << text(list({deletion("entry", "aaaaaaaaaaaaaaaa", 150)})) << text(list({pw_later}))
            << QList<int>{0, 0, 0, 1};
        // Both sides still hold the entry, so the old record settled nothing in this merge and
        // kept stays 0. Otherwise the same survivor would be reported again at each later merge.
        QTest::newRow("a deletion both outlived") << text(list({pw_later})) << text(list({pw_later}))
                                                  << text(list({deletion("entry", "aaaaaaaaaaaaaaaa", 150)}))
                                                  << text(list({pw_later})) << QList<int>{0, 0, 0, 0};
        // The record has the entry's id and a later time, 900 against 100. Only its kind, "vault",
        // keeps the entry from being removed.
        QTest::newRow("a deletion of a vault leaves entries")
            << text(list({a})) << text(none) << text(list({deletion("vault", "aaaaaaaaaaaaaaaa", 900)}))
            << text(list({a})) << QList<int>{0, 0, 0, 0};
    }
    void entries_merge_field_by_field() {
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, deletions);
        QFETCH(QString, expected);
        QFETCH(QList<int>, counts);
        const merge::Merged merged = merge::merge_entries(parsed(ours), parsed(theirs), parsed(deletions));
        QCOMPARE(by_id(merged.value), by_id(parsed(expected)));
        const merge::Changes& c = merged.changes;
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        QCOMPARE((QList<int>{c.added, c.changed, c.deleted, c.kept}), counts);
        // There is one detail for each counted event, not for each entry: a row with counts {1, 0,
        // 0, 1} needs two details for its single entry.
        QCOMPARE(int(c.details.size()), c.added + c.changed + c.deleted + c.kept);
        // The other computer, merging the other way round, reaches the same entries.
        QCOMPARE(by_id(merge::merge_entries(parsed(theirs), parsed(ours), parsed(deletions)).value),
                 by_id(parsed(expected)));
    }

    // Entries of ours keep their places and those only in theirs follow. Although "c" comes first
    // in theirs, the result is a, b, c. Members present on one side only, "note" and "extra", both
    // end up in the merged entry.
    void an_entry_keeps_its_order_and_other_keys() {
        const Json ours = list({entry("aaaaaaaaaaaaaaaa", {{"note", "mine"}}), entry("bbbbbbbbbbbbbbbb")});
        const Json theirs = list({entry("cccccccccccccccc"), entry("aaaaaaaaaaaaaaaa", {{"extra", 1}})});
        const Json merged = merge::merge_entries(ours, theirs, Json::array()).value;
        // The size is checked before the elements are indexed, so a short result fails here
        // instead of reading past its end.
        QCOMPARE(merged.size(), std::size_t{3});
        QCOMPARE(merged[0]["id"], Json("aaaaaaaaaaaaaaaa"));
        QCOMPARE(merged[0]["note"], Json("mine"));
        QCOMPARE(merged[0]["extra"], Json(1));
        QCOMPARE(merged[2]["id"], Json("cccccccccccccccc"));
    }

    // Vaults by `changed`, notes by `updated`; a newer deletion record removes.
    void whole_items_merge_by_their_change_time_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("deletions");
        QTest::addColumn<QStringList>("names"); // the merged items' names or titles, in order
        QTest::addColumn<QList<int>>("counts");
        const QString v1 = R"({"id":"v1","name":"Work","created":10,"changed":10})";
        const QString v1_renamed = R"({"id":"v1","name":"Job","created":10,"changed":20})";
        const QString v2 = R"({"id":"v2","name":"Home","created":15,"changed":15})";
        const QString n1 = R"({"id":"n1","title":"old","body":"","created":10,"updated":10})";
        const QString n1_saved = R"({"id":"n1","title":"new","body":"","created":10,"updated":30})";
        const QString n2 = R"({"id":"n2","title":"other","body":"","created":12,"updated":12})";
        // The rename at 20 beats the 10 of our copy and takes over its place in the list; the
        // vault only they have is appended, giving Job, Home.
        QTest::newRow("vault renamed there") << "vault"
                                             << "[" + v1 + "]"
                                             << "[" + v1_renamed + "," + v2 + "]"
                                             << "[]" << QStringList{"Job", "Home"} << QList<int>{1, 1, 0};
        QTest::newRow("vault renamed here") << "vault"
                                            << "[" + v1_renamed + "]"
                                            << "[" + v1 + "]"
                                            << "[]" << QStringList{"Job"} << QList<int>{0, 0, 0};
        // The vault last changed at 10 and was deleted at 12, so it goes, and it counts as deleted
        // because ours still had it.
        QTest::newRow("vault deleted there")
            << "vault"
            << "[" + v1 + "," + v2 + "]"
            << "[" + v2 + "]"
            << R"([{"kind":"vault","id":"v1","deleted":12}])" << QStringList{"Home"} << QList<int>{0, 0, 1};
        // The rename at 20 is later than the deletion at 12, so the vault comes back. It counts as
        // added and stands after the vault ours already had.
        QTest::newRow("vault renamed after its deletion")
            << "vault"
            << "[" + v2 + "]"
            << "[" + v1_renamed + "]"
            << R"([{"kind":"vault","id":"v1","deleted":12}])" << QStringList{"Home", "Job"}
            << QList<int>{1, 0, 0};
        QTest::newRow("notes on both sides") << "note"
                                             << "[" + n1 + "]"
                                             << "[" + n2 + "]"
                                             << "[]" << QStringList{"old", "other"} << QList<int>{1, 0, 0};
        QTest::newRow("note saved there") << "note"
                                          << "[" + n1 + "]"
                                          << "[" + n1_saved + "]"
                                          << "[]" << QStringList{"new"} << QList<int>{0, 1, 0};
        // The deletion at 20 is later than the note's last save at 10. Ours no longer has the
        // note, so the deleted count is 0.
        QTest::newRow("note deleted here")
            << "note"
            << "[" + n2 + "]"
            << "[" + n1 + "," + n2 + "]"
            << R"([{"kind":"note","id":"n1","deleted":20}])" << QStringList{"other"} << QList<int>{0, 0, 0};
    }
    void whole_items_merge_by_their_change_time() {
        QFETCH(QString, kind);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, deletions);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, counts);
        // The choice is between two function pointers, so merge_vaults and merge_notes must keep
        // the same signature for this to compile.
        const auto run = kind == "vault" ? merge::merge_vaults : merge::merge_notes;
        const merge::Merged merged = run(parsed(ours), parsed(theirs), parsed(deletions));
        QStringList got;
        for (const auto& item : merged.value)
            got << QString::fromStdString(item.value(kind == "vault" ? "name" : "title", ""));
        QCOMPARE(got, names);
        QCOMPARE((QList<int>{merged.changes.added, merged.changes.changed, merged.changes.deleted}), counts);
    }

    // History (newest first, 10), the trails (500) and deleted.json as unions without repeats.
    void logs_merge_as_unions_data() {
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<int>("order"); // 0 newest first, 1 oldest first
        QTest::addColumn<int>("cap");
        QTest::addColumn<QList<int>>("times");
        // The record with time 3 is in both lists and appears once in the result.
        QTest::newRow("newest first") << R"([{"t":5},{"t":3}])"
                                      << R"([{"t":4},{"t":3}])" << 0 << 10 << QList<int>{5, 4, 3};
        QTest::newRow("oldest first") << R"([{"t":1},{"t":3}])"
                                      << R"([{"t":2},{"t":3}])" << 1 << 10 << QList<int>{1, 2, 3};
        QTest::newRow("capped: the newest kept") << R"([{"t":5},{"t":3},{"t":1}])"
                                                 << R"([{"t":4},{"t":2}])" << 0 << 3 << QList<int>{5, 4, 3};
        // The cap drops the oldest records whichever way the list runs. In this order they stand
        // at the front: 1, 2, 3, 4, 5 capped at 2 leaves 4, 5.
        QTest::newRow("capped, oldest first") << R"([{"t":1},{"t":3},{"t":5}])"
                                              << R"([{"t":2},{"t":4}])" << 1 << 2 << QList<int>{4, 5};
    }
    void logs_merge_as_unions() {
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(int, order);
        QFETCH(int, cap);
        QFETCH(QList<int>, times);
        // "t" names the member that holds a record's time and by which the result is ordered.
        const Json merged = merge::merge_records(
            parsed(ours), parsed(theirs), "t",
            order == 0 ? merge::Order::newest_first : merge::Order::oldest_first, std::size_t(cap));
        QList<int> got;
        for (const auto& record : merged)
            got << record["t"].get<int>();
        QCOMPARE(got, times);
    }

    void settings_merge_by_who_changed_them_last_data() {
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("expected"); // the members that must hold these values
        QTest::newRow("a setting changed there reaches here")
            << R"({"auto_lock_minutes":5,"settings_changed":{"auto_lock_minutes":10}})"
            << R"({"auto_lock_minutes":1,"settings_changed":{"auto_lock_minutes":20}})"
            << R"({"auto_lock_minutes":1,"settings_changed":{"auto_lock_minutes":20}})";
        QTest::newRow("an older change there does not flip it back")
            << R"({"auto_lock_minutes":5,"settings_changed":{"auto_lock_minutes":30}})"
            << R"({"auto_lock_minutes":1,"settings_changed":{"auto_lock_minutes":20}})"
            << R"({"auto_lock_minutes":5,"settings_changed":{"auto_lock_minutes":30}})";
        // Neither side has change times here. A setting known to one side only is taken over,
        // whatever its value, so the false must not be treated as absent.
        QTest::newRow("a setting only there") << R"({"theme":"dark"})"
                                              << R"({"auto_clear_clipboard":false})"
                                              << R"({"theme":"dark","auto_clear_clipboard":false})";
        // Each counter takes its maximum separately, without change times: 3 from 1 and 3, 12.5
        // from 0 and 12.5. A merge thus cannot lower a count of failed attempts or shorten a
        // lockout.
        QTest::newRow("counters: the larger, the later") << R"({"failed_attempts":1,"lockout_until":0})"
                                                         << R"({"failed_attempts":3,"lockout_until":12.5})"
                                                         << R"({"failed_attempts":3,"lockout_until":12.5})";
        // Hash and salt move together by "password_changed", 20 against 10, since a hash is no use
        // with another password's salt. The replaced salt "s1" must be listed once among the
        // earlier ones.
        QTest::newRow("the newer password wins, its salt kept as earlier")
            << R"({"password_hash":"h1","salt":"s1","password_changed":10})"
            << R"({"password_hash":"h2","salt":"s2","password_changed":20,"earlier_salts":[{"salt":"s1","replaced":20}]})"
            << R"({"password_hash":"h2","salt":"s2","earlier_salts":[{"salt":"s1","replaced":20}]})";
        QTest::newRow("the newer password here stays")
            << R"({"password_hash":"h2","salt":"s2","password_changed":20,"earlier_salts":[{"salt":"s1","replaced":20}]})"
            << R"({"password_hash":"h1","salt":"s1","password_changed":10})"
            << R"({"password_hash":"h2","salt":"s2","earlier_salts":[{"salt":"s1","replaced":20}]})";
        // Ours keeps its own digest whatever theirs holds, so the caller has to set it to suit the
        // merged data.
        QTest::newRow("the digest is left for the caller") << R"({"vault_integrity_hash":"d1"})"
                                                           << R"({"vault_integrity_hash":"d2"})"
                                                           << R"({"vault_integrity_hash":"d1"})";
    }
    void settings_merge_by_who_changed_them_last() {
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, expected);
        const Json merged = merge::merge_settings(parsed(ours), parsed(theirs)).value;
        const Json wanted = parsed(expected);
        // Only the members named in the row are compared; the result may hold more, such as
        // "password_changed". A missing member reads as null and so fails.
        for (const auto& [key, value] : wanted.items())
            QVERIFY2(merged.value(key, Json()) == value, (key + ": " + merged.dump()).c_str());
        // Merged the other way round on the other computer: the same settings.
        const Json other = merge::merge_settings(parsed(theirs), parsed(ours)).value;
        // The digest is left out because it stays with the side that merges: swapped, the result
        // holds "d2" and not "d1".
        for (const auto& [key, value] : wanted.items())
            if (key != "vault_integrity_hash")
                QCOMPARE(other.value(key, Json()), value);
    }
};

QTEST_GUILESS_MAIN(TestCoreMerge)
#include "test_core_merge.moc"
