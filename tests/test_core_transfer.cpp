/*
 * Checks the export of the entries to a JSON file and the import from one. The tests build a home
 * with a held key, mostly with a fixed clock and one entry in it, then compare the result of the
 * call with what is stored afterwards. Import is all or nothing: a malformed entry or a requested
 * stop leaves the store untouched, while blank entries and duplicates are merely counted as
 * skipped. An export has to be readable by the import again, so the limits on kept values are
 * tested from both sides.
 */
#include "core/entry_ids.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>
#include <set>
#include <stop_token>
#include <vector>

using core::Json;
using namespace core::vault;
using testing_support::raw_file;

namespace {
// Imported entries without a time of their own get this one, which is why the expected JSON below
// can spell out 1766260500.
constexpr double NOW = 1766260500.0;

// Writes the bytes to import.json in the home and returns its path. The name is fixed because the
// expected error messages contain it. The file is closed on return, so the import reads complete
// content.
QString write_import_file(const testing_support::TestHome& home, const QByteArray& bytes) {
    const QString path = QDir(home.path()).filePath("import.json");
    QFile file(path);
    // QVERIFY returns without a value and so cannot be used in a function that returns a QString;
    // a failure ends the program instead.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the import file");
    return path;
}

// A store with one entry, the key held and the clock fixed.
struct Installation {
    // Home and clock are built before the constructor body runs, so the entry is saved into this
    // home at the time NOW. The import tests rely on github.com with user me as the existing
    // entry.
    testing_support::TestHome home;
    testing_support::FakeClock clock{NOW};
    Installation() {
        testing_support::hold_test_key();
        Vault().save_entry("github.com", "me", "pw", "work");
    }
};
} // namespace

class TestCoreTransfer : public QObject {
    Q_OBJECT
private slots:
    void export_of_fresh_installation() {
        testing_support::TestHome home;
        testing_support::FakeClock clock(NOW);
        testing_support::hold_test_key();
        const QString path = QDir(home.path()).filePath("out/export.json");
        // The folder has to be made first: export does not create it, as the "missing folder" row
        // below shows.
        QDir().mkpath(QFileInfo(path).path());
        QVERIFY(Vault().export_json(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Compared as text, because the order of the keys, the indentation and the time written as
        // a whole number are part of the format. The groups are left out here and compared as
        // parsed JSON below.
        QVERIFY(bytes.startsWith("{\n    \"app\": \"QuillVane\",\n    \"version\": \"2.0.0\",\n"
                                 "    \"exported\": 1766260500,\n    \"groups\": [\n"));
        QVERIFY(bytes.endsWith("\n    ],\n    \"entries\": []\n}"));
        const Json document = core::json::parse(bytes);
        QCOMPARE(document["groups"], get_all_groups());
        // Takes away the read and write rights of the owner; nothing may remain, so no rights for
        // group or others and none to execute.
        QCOMPARE(file.permissions() &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
    }

    void export_to_unwritable_path_fails_cleanly_data() {
        QTest::addColumn<QString>("target");
        // Three ways for the target to be unusable: its folder does not exist, its parent is a
        // plain file, or the target itself is a folder.
        QTest::newRow("missing folder") << "missing/folder/export.json";
        QTest::newRow("below a plain file") << "plain.txt/export.json";
        QTest::newRow("a folder") << "folder";
    }
    void export_to_unwritable_path_fails_cleanly() {
        QFETCH(QString, target);
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        QDir root(home.path());
        QVERIFY(root.mkdir("folder"));
        // The helper can only write import.json, so the file is renamed to plain.txt afterwards.
        write_import_file(home, "x");
        QVERIFY(QFile::rename(root.filePath("import.json"), root.filePath("plain.txt")));
        // Hidden names are listed too, so that a temporary file left by the failed export would be
        // noticed.
        const QStringList before = root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QVERIFY(!vault.export_json(root.filePath(target)));
        QCOMPARE(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        // The listing above does not look into subfolders, so this one is checked by itself.
        QVERIFY(QDir(root.filePath("folder")).isEmpty());
    }

    void export_of_unopenable_store_fails() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const Vault vault;
        // Neither sealed nor complete JSON, so the entries cannot be loaded. Export must then
        // report failure and leave no file, not write an empty list that looks like a good backup.
        testing_support::put_raw_file("vault.json", "[{");
        const QString path = QDir(home.path()).filePath("export.json");
        QVERIFY(!vault.export_json(path));
        QVERIFY(!QFileInfo::exists(path));
    }

    void own_export_is_all_skipped() {
        Installation setup;
        const Vault vault;
        // An entry without a user name, to show that the duplicate check also matches on an empty
        // one.
        vault.save_entry("b.com", "", "pb");
        const QString path = QDir(setup.home.path()).filePath("export.json");
        QVERIFY(vault.export_json(path));
        const Json before = vault.load();
        const ImportResult result = vault.import_json(path);
        QCOMPARE(result.imported, 0);
        // Both github.com and b.com are already there, so each counts as skipped and the store
        // stays equal to what it was.
        QCOMPARE(result.skipped, 2);
        QVERIFY(!result.error.has_value());
        QCOMPARE(vault.load(), before);
        QVERIFY(check_integrity());
    }

    void deepest_kept_values_survive_export_and_import_again() {
        // Fifteen arrays around one object give 16 levels, the deepest value an entry may keep; 17
        // are refused further down.
        const QByteArray deep = QByteArray(15, '[') + "{\"x\": 1}" + QByteArray(15, ']'); // 16 levels
        const QTemporaryDir carried; // the export outlives the installation that wrote it
        const QString exported = carried.filePath("export.json");
        {
            Installation setup;
            const QString path = write_import_file(
                setup.home, R"([{"site": "deep.example", "password": "p", "created": )" + deep + "}]");
            QCOMPARE(Vault().import_json(path).imported, 1);
            QVERIFY(Vault().export_json(exported));
        }
        Installation fresh;
        const ImportResult result = Vault().import_json(exported);
        QCOMPARE(result.error, std::optional<QString>());
        // The export holds two entries, but github.com already exists in the new installation,
        // which leaves one to import.
        QCOMPARE(result.imported, 1);
        // New entries are appended, so the imported one is the last.
        QCOMPARE(Vault().load().back().at("created"), core::json::parse(deep));
    }

    void import_merges_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("imported");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QByteArray>("added"); // the entries appended after the existing one

        // What the file leaves out is filled in: an empty user name, the vault_id "not_stored_yet"
        // and the present time.
        QTest::newRow("bare array, no user name")
            << QByteArray(R"([{"site": "a.com", "password": "x"}])") << 1 << 0
            << QByteArray(R"([{"site": "a.com", "username": "", "password": "x", "vault_id": "not_stored_yet",
                               "created": 1766260500}])");
        // Site and user name are trimmed before they are compared. The second entry then equals
        // the first, and the third equals the stored github.com entry although its password
        // differs: 1 imported, 2 skipped.
        QTest::newRow("duplicates after trimming")
            << QByteArray(R"({"entries": [{"site": " a.com ", "username": "u", "password": "1"},
                                          {"site": "a.com", "username": "u ", "password": "2"},
                                          {"site": "github.com", "username": "me", "password": "3"}]})")
            << 1 << 2
            << QByteArray(
                   R"([{"site": "a.com", "username": "u", "password": "1", "vault_id": "not_stored_yet",
                               "created": 1766260500}])");
        // A password of spaces is empty once trimmed, and a blank or missing site counts the same
        // way, so three are skipped. For " p w " only the outer spaces go.
        QTest::newRow("blank and padded passwords")
            << QByteArray(R"([{"site": "a.com", "password": "   "}, {"site": "b.com", "password": " p w "},
                              {"site": "  ", "password": "p"}, {"password": "p"}])")
            << 1 << 3
            << QByteArray(
                   R"([{"site": "b.com", "username": "", "password": "p w", "vault_id": "not_stored_yet",
                               "created": 1766260500}])");
        // A created that is present but null is kept and not replaced by the present time. The
        // vault_id may even be a number, while the unknown key x is dropped.
        QTest::newRow("created and vault id kept as they came")
            << QByteArray(
                   R"([{"created": null, "vault_id": "faraway", "site": "a.com", "password": "p", "x": 1},
                              {"site": "b.com", "password": "p", "created": 1.5, "vault_id": 7}])")
            << 2 << 0
            << QByteArray(R"([{"site": "a.com", "username": "", "password": "p", "vault_id": "faraway",
                               "created": null},
                              {"site": "b.com", "username": "", "password": "p", "vault_id": 7, "created": 1.5}])");
        QTest::newRow("nothing to import") << QByteArray("[]") << 0 << 0 << QByteArray("[]");
    }
    void import_merges() {
        QFETCH(QByteArray, file);
        QFETCH(int, imported);
        QFETCH(int, skipped);
        QFETCH(QByteArray, added);
        Installation setup;
        const Vault vault;
        const Json existing = vault.load();
        const ImportResult result = vault.import_json(write_import_file(setup.home, file));
        QCOMPARE(result.error, std::optional<QString>());
        QCOMPARE(result.imported, imported);
        QCOMPARE(result.skipped, skipped);
        // The expected store is the old entries unchanged, followed by the added ones in the order
        // of the file.
        Json expected = existing;
        for (const auto& entry : core::json::parse(added))
            expected.push_back(entry);
        // Each new entry gets an id of its own and no change times: nothing changed since it came.
        Json stored = vault.load();
        std::set<std::string> ids;
        // Starts behind the existing entries, which must keep their ids and are compared as they
        // are.
        for (std::size_t i = existing.size(); i < stored.size(); ++i) {
            QVERIFY(entry_ids::is_id(stored[i]["id"]));
            ids.insert(stored[i]["id"].get<std::string>());
            QVERIFY(!stored[i].contains("changed"));
            // The id is not known in advance; once checked, it is taken out so that the rest can
            // be compared.
            stored[i].erase("id");
            stored[i].erase("changed");
        }
        // As many different ids as new entries, so none was given out twice.
        QCOMPARE(ids.size(), stored.size() - existing.size());
        QCOMPARE(core::json::dump_oneline(stored), core::json::dump_oneline(expected));
        QVERIFY(check_integrity());
        // The one record comes from the entry saved by Installation.
        QCOMPARE(_load_audit().size(), std::size_t(1)); // import records nothing
    }

    // The file's id is kept when it is an id and free here; otherwise the entry gets a new one.
    void import_takes_free_ids_from_the_file() {
        Installation setup;
        const Vault vault;
        // The id of the stored github.com entry, offered again by b.com below.
        const std::string taken = vault.load()[0]["id"].get<std::string>();
        Json file = Json::array();
        // In turn: a free id, one held by a stored entry, one already used earlier in the same
        // file, a text that is no id, and a number. None of them is an error, so all five entries
        // are imported.
        for (const auto& [site, id] : std::vector<std::pair<const char*, Json>>{{"a.com", "00000000000000aa"},
                                                                                {"b.com", taken},
                                                                                {"c.com", "00000000000000aa"},
                                                                                {"d.com", "NOT-AN-ID"},
                                                                                {"e.com", 7}})
            file.push_back(Json{{"site", site}, {"password", "p"}, {"id", id}});
        QCOMPARE(
            vault.import_json(write_import_file(setup.home, QByteArray::fromStdString(file.dump()))).imported,
            5);
        const Json stored = vault.load();
        // Index 0 is github.com, so this is a.com, the one entry whose id was valid and free.
        QCOMPARE(stored[1]["id"], Json("00000000000000aa"));
        std::set<std::string> ids;
        for (const auto& entry : stored) {
            QVERIFY(entry_ids::is_id(entry["id"]));
            ids.insert(entry["id"].get<std::string>());
        }
        // Unique across the whole store, not just among the imported entries.
        QCOMPARE(ids.size(), stored.size());
    }

    void import_failures_write_nothing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("object without entries")
            << QByteArray(R"({"app": "QuillVane", "version": "2.0.0"})") << "Unrecognised file format.";
        QTest::newRow("text") << QByteArray(R"("hello")") << "Unrecognised file format.";
        QTest::newRow("number") << QByteArray("42") << "Unrecognised file format.";
        QTest::newRow("entries not a list")
            << QByteArray(R"({"entries": {"site": "a"}})") << "The entries in the file are not a list.";
        // Good entries come before the bad one, which shows that a failure late in the file keeps
        // the earlier ones out as well. Messages count entries from 1.
        QTest::newRow("third element a number")
            << QByteArray(R"([{"site": "a.com", "password": "p"}, {"site": "b.com", "password": "p"}, 3])")
            << "Entry 3 is not an object.";
        QTest::newRow("site not text")
            << QByteArray(R"([{"site": "a.com", "password": "p"}, {"site": 5, "password": "p"}])")
            << "Entry 2: the site is not text.";
        // A user name that is null is an error, whereas a missing one is read as empty.
        QTest::newRow("user name not text")
            << QByteArray(R"([{"site": "a.com", "username": null, "password": "p"}])")
            << "Entry 1: the user name is not text.";
        QTest::newRow("password not text") << QByteArray(R"([{"site": "a.com", "password": ["p"]}])")
                                           << "Entry 1: the password is not text.";
        QTest::newRow("not JSON") << QByteArray("[{\"site\": ") << "import.json is not valid JSON.";
        // Correct by the grammar of JSON, but 1e400 is larger than a double can hold, so the file
        // is refused as invalid.
        QTest::newRow("number beyond a double")
            << QByteArray(R"([{"site": "a.com", "password": "p", "created": 1e400}])")
            << "import.json is not valid JSON.";
        // A reader that recursed without a limit could run out of stack on this; the file has to
        // be turned down at 64 levels.
        QTest::newRow("nested 400,000 deep") << R"([{"site": "a.com", "password": "p", "created": )" +
                                                    QByteArray(400000, '[') + QByteArray(400000, ']') + "}]"
                                             << "import.json is nested more than 64 levels deep.";
        // Kept values are bounded far below what the reader takes, so an export always reads back.
        QTest::newRow("kept value too deep")
            << R"([{"site": "a.com", "password": "p"}, {"site": "b.com", "password": "p", "vault_id": )" +
                   QByteArray(17, '[') + QByteArray(17, ']') + "}]"
            << "Entry 2: the vault_id is nested more than 16 levels deep.";
        // The empty content and the empty message mark this row: the test then points to a file
        // that was never written.
        QTest::newRow("missing file") << QByteArray() << QString();
    }
    void import_failures_write_nothing() {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        Installation setup;
        const QString path = file.isEmpty() ? QDir(setup.home.path()).filePath("absent.json")
                                            : write_import_file(setup.home, file);
        // Raw bytes are kept, not loaded entries, so that even a rewrite with the same content
        // could show.
        const QByteArray entries = raw_file("vault.json");
        const QByteArray config = raw_file("config.json");

        const ImportResult result = Vault().import_json(path);
        QCOMPARE(result.imported, 0);
        QCOMPARE(result.skipped, 0);
        QVERIFY(result.error.has_value());
        // The rest of the message is left open in this case; it only has to name the file.
        if (message.isEmpty())
            QVERIFY(result.error->contains("absent.json"));
        else
            QCOMPARE(*result.error, message);
        QCOMPARE(raw_file("vault.json"), entries);
        QCOMPARE(raw_file("config.json"), config);
    }

    // A stop asked for at any entry, the last one too, leaves the store as it was.
    void a_stopped_import_writes_nothing_data() {
        QTest::addColumn<std::size_t>("stop_at");
        QTest::newRow("first entry") << std::size_t(0);
        QTest::newRow("second entry") << std::size_t(1);
        // With three entries, the progress function is last called with 2, before the third one is
        // finished, so a stop is still honoured there.
        QTest::newRow("last entry") << std::size_t(2);
    }
    void a_stopped_import_writes_nothing() {
        QFETCH(std::size_t, stop_at);
        Installation setup;
        const QString path = write_import_file(
            setup.home,
            R"([{"site": "a", "password": "1"}, {"site": "b", "password": "2"}, {"site": "c", "password": "3"}])");
        const QByteArray entries = raw_file("vault.json");
        std::stop_source stop;
        std::vector<std::size_t> seen;
        // The progress function asks for the stop from within the import, which makes the moment
        // exact without a second thread.
        const ImportResult result =
            Vault().import_json(path, stop.get_token(), [&](std::size_t done, std::size_t total) {
                QCOMPARE(total, std::size_t(3));
                seen.push_back(done);
                if (done == stop_at)
                    stop.request_stop();
            });
        // A stop is reported as cancelled and not as an error.
        QVERIFY(result.cancelled);
        QCOMPARE(result.imported, 0);
        QVERIFY(!result.error);
        // Progress starts at 0, so a stop at 2 means three calls (0, 1, 2); after the request no
        // further call may come.
        QCOMPARE(seen.size(), stop_at + 1);
        QCOMPARE(raw_file("vault.json"), entries);
    }

    void an_import_says_how_far_it_has_come() {
        Installation setup;
        const QString path = write_import_file(
            setup.home, R"([{"site": "a", "password": "1"}, {"site": "b", "password": "2"}])");
        std::vector<std::size_t> seen;
        // The empty stop token can never ask for a stop. Each call is packed into one number, done
        // times ten plus total.
        const ImportResult result = Vault().import_json(
            path, {}, [&](std::size_t done, std::size_t total) { seen.push_back(done * 10 + total); });
        QVERIFY(!result.cancelled);
        QCOMPARE(result.imported, 2);
        // 2 stands for 0 of 2 and 12 for 1 of 2. There is no closing call with 2 of 2, so a caller
        // has to take the end from the returned result.
        QCOMPARE(seen, std::vector<std::size_t>({2, 12}));
        // The entry from Installation and the two imported ones.
        QCOMPARE(Vault().load().size(), std::size_t(3));
    }
};

QTEST_GUILESS_MAIN(TestCoreTransfer)
#include "test_core_transfer.moc"
