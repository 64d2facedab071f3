/*
 * Takes password files of other programs, and the program's own exports, through the import: the
 * CSV reader alone, then planning, then writing to the store. plan_import() reads a file and
 * compares it with the store without writing; apply_import() compares again and writes vaults,
 * notes and entries. Tests that touch the store make an Installation first, because both calls
 * work on the current home with the key it holds. Refused, stopped and failed imports are checked
 * to leave the store as it was. The last tests send entries out and back in, which ties the
 * exporters to the same readers.
 */
#include "core/entry_ids.h"
#include "core/formats/csv_export.h"
#include "core/formats/csv_reader.h"
#include "core/formats/import_plan.h"
#include "core/formats/import_reader.h"
#include "core/import_journal.h"
#include "core/notes.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using core::Json;
using namespace core::formats;

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(QUILLVANE_TEST_DATA_DIR "/import/") + name;
}

// Puts the bytes into the home as they are, with no text conversion, so that line ends and broken
// UTF-8 reach the reader unchanged. The file is closed on return, so its content is complete when
// the caller opens the path.
QString write_file(const testing_support::TestHome& home, const QByteArray& bytes,
                   const QString& name = QStringLiteral("import.txt")) {
    const QString path = QDir(home.path()).filePath(name);
    QFile file(path);
    // A short write counts as a failure too. qFatal ends the whole run, since a cut-off file could
    // be refused for a reason the test didn't mean.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the import file");
    return path;
}

// Records as one text: fields joined by "|", records by "/".
QString records_text(const std::vector<csv::Record>& records) {
    QStringList lines;
    for (const csv::Record& record : records) {
        QStringList fields;
        for (const std::string& field : record.fields)
            fields.append(QString::fromStdString(field));
        // The line number goes in first because it can't hold a percent sign; field text put in
        // first could contain a place marker that the second arg() would fill.
        lines.append(QStringLiteral("%1:%2").arg(record.line).arg(fields.join(QLatin1Char('|'))));
    }
    return lines.join(QLatin1Char('/'));
}

// Gives the message of the StoreError that ends the action, or an empty string when there is none.
// Other exceptions aren't caught and fail the test.
QString error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const core::StoreError& error) {
        return error.message();
    }
    return {};
}

// The entry with that site, or an empty object.
Json entry_with_site(const Json& entries, const std::string& site) {
    // Sites are compared exactly and the first match wins, so a test that looks up an entry this
    // way needs distinct sites.
    for (const Json& entry : entries)
        if (entry.value("site", std::string()) == site)
            return entry;
    return Json::object();
}

// Turns a vault id into its name through the stored groups. Tests compare names because the ids of
// new vaults aren't known beforehand. An id that no vault has gives an empty string.
QString vault_name(const std::string& id) {
    for (const Json& group : core::vault::get_all_groups())
        if (group.value("id", std::string()) == id)
            return core::json::text(group, "name");
    return {};
}

// A fresh store that can be used at once. Members are built in the order written and before the
// constructor's body, so the home is in place when the key is held.
struct Installation {
    testing_support::TestHome home;
    // The clock starts from a fixed time, so a run doesn't depend on the real one.
    testing_support::FakeClock clock{1766260500.0};
    Installation() { testing_support::hold_test_key(); }
};

} // namespace

// From refused_files() on, the tests go through the same two steps as a user's import, plan and
// then apply, and judge the result by what the store gives back.
class TestCoreImportFormats : public QObject {
    Q_OBJECT
private slots:
    void csv_dialect_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("records");
        QTest::newRow("LF") << QByteArray("a,b\nc,d\n") << "1:a|b/2:c|d";
        QTest::newRow("CRLF, no final line end") << QByteArray("a,b\r\nc,d") << "1:a|b/2:c|d";
        // A separator always has a field on both sides: "," makes two empty fields, and ",x,"
        // makes three with x in the middle.
        QTest::newRow("empty fields") << QByteArray(",\n,x,\n") << "1:|/2:|x|";
        QTest::newRow("comma and quote in quotes")
            << QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n") << "1:a,b|say \"hi\"";
        QTest::newRow("line breaks kept as written")
            << QByteArray("\"1\n2\",\"3\r\n4\"\nx,y\n") << "1:1\n2|3\r\n4/4:x|y";
        QTest::newRow("tabs and spaces kept") << QByteArray(" a\t, b \n") << "1: a\t| b ";
        QTest::newRow("empty lines are no records") << QByteArray("a\n\n\r\nb\n") << "1:a/4:b";
        QTest::newRow("quoted empty") << QByteArray("\"\",x\n") << "1:|x";
        QTest::newRow("non-ASCII") << QByteArray("ü,日本\n") << "1:ü|日本";
    }
    void csv_dialect() {
        QFETCH(QByteArray, text);
        QFETCH(QString, records);
        // The size is passed along with the pointer, so the text is taken at its full length and
        // not up to a first zero byte.
        QCOMPARE(records_text(csv::read(std::string_view(text.constData(), text.size()))), records);
    }

    // One field for each thing that quoting has to carry: a separator, quotes, a CRLF, nothing at
    // all, and outer spaces. front() is enough because the break inside the third field must not
    // split the record.
    void csv_write_reads_back() {
        const std::vector<std::string> fields{"a,b", "say \"hi\"", "1\r\n2", "", " x "};
        const std::string line = csv::write_record(fields);
        QCOMPARE(csv::read(line).front().fields, fields);
    }

    void refused_files_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QByteArray chrome = "name,url,username,password\n";
        QTest::newRow("unterminated quote") << chrome + "a,b,c,d\n\"e,f\nmore\n"
                                            << "Line 3: a quoted field is not closed";
        QTest::newRow("text after a closing quote") << chrome + "\"a\"b,c,d,e\n"
                                                    << "Line 2: text after the closing quote of a field";
        QTest::newRow("quote inside unquoted")
            << chrome + "a\"b,c,d,e\n"
            << "Line 2: a quote inside a field that does not start with one";
        QTest::newRow("too few fields") << chrome + "a,b,c,d\n\"x\ny\",b,c\n"
                                        << "Line 3: 3 fields where the header has 4";
        QTest::newRow("too many fields") << chrome + "a,b,c,d,e\n"
                                         << "Line 2: 5 fields where the header has 4";
        QTest::newRow("invalid UTF-8") << chrome + "a,b,c,d\nok,\xff,c,d\n"
                                       << "Line 3: text that is not valid UTF-8";
        // These two bytes would spell "/" in a longer form than needed, which UTF-8 forbids; a
        // lenient decoder would let them through as a slash.
        QTest::newRow("overlong UTF-8") << chrome + "\xc0\xaf,b,c,d\n"
                                        << "Line 2: text that is not valid UTF-8";
        // The two empty lines are passed over when the header is looked for, but the message still
        // counts them.
        QTest::newRow("unknown header")
            << QByteArray("\n\ntitle,secret\nx,y\n") << "Line 3: a header row of no format we know";
        // MAX_FIELDS commas make MAX_FIELDS + 1 fields, so this row is just one field over the
        // limit.
        QTest::newRow("too many fields in a row")
            << QByteArray(QByteArray(",").repeated(int(csv::MAX_FIELDS)) + "\n")
            << QStringLiteral("Line 1: more than %1 fields in a row").arg(csv::MAX_FIELDS);
        // The quote is closed and the row has its four fields, so its length is the only thing to
        // refuse.
        QTest::newRow("row too long")
            << chrome + "a,b,c,\"" + QByteArray(int(csv::MAX_RECORD_BYTES) + 2, 'x') + "\"\n"
            << QStringLiteral("Line 2: a row longer than %1 bytes").arg(csv::MAX_RECORD_BYTES);
        // A byte order mark and white space alone don't count as content.
        QTest::newRow("empty") << QByteArray("\xEF\xBB\xBF \n") << "The file is empty.";
        QTest::newRow("XML with a DTD")
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE KeePassFile [<!ENTITY x SYSTEM "
                   "\"file:///etc/passwd\">]>\n"
                   "<KeePassFile><Root><Group><Name>R</Name><Entry><String><Key>Title</Key><Value>&x;</Value>"
                   "</String></Entry></Group></Root></KeePassFile>\n")
            << "Line 2: a document type declaration, which this import does not read";
        QTest::newRow("XML protected value")
            << QByteArray(
                   "<KeePassFile><Root><Group><Name>R</Name><Entry>\n<String><Key>Password</Key>"
                   "<Value Protected=\"True\">c2VjcmV0</Value></String></Entry></Group></Root></KeePassFile>")
            << "Line 2: a protected value: export the database as unencrypted XML";
        // The root and 70 more elements make 71 levels. None is closed, so the depth limit has to
        // stop the reader before the missing end tags do.
        QTest::newRow("XML too deep") << QByteArray("<KeePassFile>") + QByteArray("<a>").repeated(70)
                                      << "Line 1: elements nested more than 64 levels deep";
        // Well-formed XML isn't enough; the root element has to belong to a known format.
        QTest::newRow("XML of another program")
            << QByteArray("<html><body/></html>") << "Unrecognised file format.";
        // The flag alone decides: the empty item list must not pass for an export with nothing in
        // it.
        QTest::newRow("encrypted Bitwarden")
            << QByteArray(R"({"encrypted": true, "items": []})")
            << "This Bitwarden export is encrypted: export it again unencrypted.";
        // The program's name without an "entries" list doesn't make a file one of its own exports.
        QTest::newRow("JSON of another program")
            << QByteArray(R"({"app": "QuillVane"})") << "Unrecognised file format.";
        // A value of the wrong type is refused, not turned into the text "5", and items are
        // numbered from 1.
        QTest::newRow("Bitwarden item not text")
            << QByteArray(R"({"items": [{"type": 1, "name": 5}]})") << "Item 1: the name is not text";
    }
    // The error may come from planning or from applying, so both run inside error_of(). An entry
    // is saved first so that there is a vault.json to compare byte for byte: a refused file must
    // not even cause it to be sealed again.
    void refused_files() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        Installation installation;
        core::vault::Vault().save_entry("kept.example", "me", "pw");
        const QByteArray before = testing_support::raw_file("vault.json");
        const QString path = write_file(installation.home, text);
        const QString error = error_of([&] { apply_import(plan_import(path)); });
        QCOMPARE(error, message);
        QCOMPARE(testing_support::raw_file("vault.json"), before);
    }

    void a_format_that_does_not_match_is_refused() {
        Installation installation;
        // The header is recognised on its own and then held against the format that was asked for,
        // so the message can name both.
        QCOMPARE(error_of([&] { plan_import(fixture("chrome.csv"), QStringLiteral("Firefox CSV")); }),
                 QStringLiteral("Line 1: the header row of Chrome CSV, not of Firefox CSV"));
        QCOMPARE(error_of([&] { plan_import(fixture("chrome.csv"), QStringLiteral("Nonesuch")); }),
                 QStringLiteral("No import format is named \"Nonesuch\"."));
        // Naming the right format gives the same three logins that the "Chrome" row below expects
        // without a name.
        QCOMPARE(plan_import(fixture("chrome.csv"), QStringLiteral("Chrome CSV")).preview.logins_added, 3);
        QVERIFY(known_formats().contains(QStringLiteral("KeePass XML")));
    }

    // The counts describe the whole file and `login` picks one entry out of it, so a file with two
    // rows has the same counts in both. "Not Stored Yet" is the vault of a login that brings no
    // folder with it.
    void each_program_s_file_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("logins");
        QTest::addColumn<int>("notes");
        QTest::addColumn<QStringList>("vaults");
        QTest::addColumn<int>("not_imported");
        QTest::addColumn<QStringList>("skipped");
        // One login of each file, as site, user, password, url, notes, totp, vault name.
        QTest::addColumn<QStringList>("login");
        const QStringList none;
        // Outer spaces in a password and a line break in the notes belong to the value and must
        // come through untouched.
        QTest::newRow("Chrome") << "chrome.csv"
                                << "Chrome CSV" << 3 << 0 << none << 0 << none
                                << QStringList{"bank.example", "", "  spaced  ",    "https://bank.example/",
                                               "two\nlines",   "", "Not Stored Yet"};
        QTest::newRow("Chrome, older")
            << "chrome_old.csv"
            << "Chrome CSV" << 1 << 0 << none << 0 << none
            << QStringList{"github.com", "alice", "p,w\"1",        "https://github.com/login",
                           "",           "",      "Not Stored Yet"};
        QTest::newRow("Firefox")
            << "firefox.csv"
            << "Firefox CSV" << 1 << 0 << none << 0 << none
            << QStringList{"accounts.example.org", "bob", "tab\there", "https://accounts.example.org", "", "",
                           "Not Stored Yet"};
        // The CRLF inside the notes isn't reduced to LF, and the one-time code's address is kept
        // whole.
        QTest::newRow("1Password") << "onepassword.csv"
                                   << "1Password CSV" << 1 << 0 << none << 1 << none
                                   << QStringList{"Mail",
                                                  "carol",
                                                  "s3cret",
                                                  "https://mail.example.com",
                                                  "line one\r\nline two",
                                                  "otpauth://totp/Mail?secret=JBFHX9CSUMMI2IFV",
                                                  "Not Stored Yet"};
        // The file holds a login and a secure note, which are counted apart; the login's folder
        // becomes a new vault.
        QTest::newRow("LastPass")
            << "lastpass.csv"
            << "LastPass CSV" << 1 << 1 << QStringList{"Personal"} << 0 << none
            << QStringList{"Shop", "dave",    "hunter2", "https://shop.example", "note, with comma",
                           "",     "Personal"};
        QTest::newRow("Bitwarden CSV")
            << "bitwarden.csv"
            << "Bitwarden CSV" << 2 << 1 << QStringList{"Work"} << 1 << none
            << QStringList{"Jira", "erin", "pa\"ss", "https://jira.example", "", "JBFHX9CSUMMI2IFV", "Work"};
        QTest::newRow("Bitwarden CSV, no name")
            << "bitwarden.csv"
            << "Bitwarden CSV" << 2 << 1 << QStringList{"Work"} << 1 << none
            << QStringList{"nameless.example", "frank", "pw", "https://nameless.example/path", "", "",
                           "Not Stored Yet"};
        QTest::newRow("Bitwarden JSON")
            << "bitwarden.json"
            << "Bitwarden JSON" << 2 << 1 << QStringList{"Personal"} << 3 << none
            << QStringList{"Forum", "heidi", "  keep spaces ", "https://forum.example", "", "", "Personal"};
        // An empty password doesn't keep a Bitwarden login out, whereas the program's own export
        // skips such an entry as incomplete.
        QTest::newRow("Bitwarden JSON, empty password")
            << "bitwarden.json"
            << "Bitwarden JSON" << 2 << 1 << QStringList{"Personal"} << 3 << none
            << QStringList{"Empty password", "", "", "", "", "", "Not Stored Yet"};
        // Nested folders become one vault whose name joins them with " / ". An entry from the
        // recycle bin is left out and given as a skipped reason, not counted in `not_imported`.
        QTest::newRow("KeePassXC CSV")
            << "keepassxc.csv"
            << "KeePassXC CSV" << 2 << 0 << QStringList{"Work / Email"} << 0
            << QStringList{"1 in the recycle bin"} << QStringList{"Mail",
                                                                  "grace",
                                                                  "m@il",
                                                                  "https://mail.example",
                                                                  "a \"quoted\" note",
                                                                  "otpauth://totp/x?secret=ABC",
                                                                  "Work / Email"};
        // An entry right under the root group has no folder of its own, so it goes where logins
        // without a folder go and makes no vault called after the root.
        QTest::newRow("KeePassXC CSV, root")
            << "keepassxc.csv"
            << "KeePassXC CSV" << 2 << 0 << QStringList{"Work / Email"} << 0
            << QStringList{"1 in the recycle bin"}
            << QStringList{"Root entry", "root", "r00t", "", "", "", "Not Stored Yet"};
        QTest::newRow("KeePass XML")
            << "keepass.xml"
            << "KeePass XML" << 2 << 0 << QStringList{"Work / Email"} << 2
            << QStringList{"1 in the recycle bin"}
            << QStringList{"Webmail", "ivan", "новый", "", "", "otpauth://totp/w?secret=XYZ", "Work / Email"};
        // The password's markup characters must arrive decoded, as "<a&b>" and not as XML escapes.
        QTest::newRow("KeePass XML, root")
            << "keepass.xml"
            << "KeePass XML" << 2 << 0 << QStringList{"Work / Email"} << 2
            << QStringList{"1 in the recycle bin"}
            << QStringList{"Router", "admin", "<a&b>", "http://192.168.1.1", "", "", "Not Stored Yet"};
    }
    // Plans the file, checks the preview against an untouched store, applies it and checks what
    // was stored, then does the same again to show that a second import changes nothing.
    void each_program_s_file() {
        QFETCH(QString, file);
        QFETCH(QString, format);
        QFETCH(int, logins);
        QFETCH(int, notes);
        QFETCH(QStringList, vaults);
        QFETCH(int, not_imported);
        QFETCH(QStringList, skipped);
        QFETCH(QStringList, login);
        Installation installation;
        const ImportPlan plan = plan_import(fixture(file));
        QCOMPARE(plan.preview.format, format);
        QCOMPARE(plan.preview.logins_added, logins);
        QCOMPARE(plan.preview.notes_added, notes);
        QCOMPARE(plan.preview.vaults_made, vaults);
        QCOMPARE(plan.preview.not_imported.size(), not_imported);
        QCOMPARE(plan.preview.skipped_reasons, skipped);
        QVERIFY(core::vault::Vault().load().empty()); // a plan writes nothing

        // The result is empty when the import was stopped before writing, so it is checked before
        // its counts are read.
        const auto written = apply_import(plan);
        QVERIFY(written);
        QCOMPARE(written->logins_added, logins);
        const Json entries = core::vault::Vault().load();
        QCOMPARE(int(entries.size()), logins);
        // Looked up by site, so the test doesn't depend on the order in which entries are stored.
        const Json entry = entry_with_site(entries, login[0].toStdString());
        QVERIFY2(!entry.empty(), qPrintable(login[0]));
        const char* keys[] = {"site", "username", "password", "url", "notes", "totp"};
        // The keys stand in the same order as the first six items of `login`; the seventh is the
        // vault's name and is compared after the loop.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(core::json::text(entry, keys[i]), login[i]);
        QCOMPARE(vault_name(entry.value("vault_id", std::string())), login[6]);
        // The files of other programs bring no id of ours, so the import has to give each login
        // one.
        QVERIFY(core::vault::entry_ids::is_id(entry["id"]));
        QCOMPARE(int(core::notes::get_notes().size()), notes);
        QVERIFY(core::vault::check_integrity());

        // The same file again adds nothing.
        const ImportPlan again = plan_import(fixture(file));
        QCOMPARE(again.preview.logins_added, 0);
        QCOMPARE(again.preview.notes_added, 0);
        // Logins and notes share this one count: the LastPass file, with one of each, gives 2.
        QCOMPARE(again.preview.duplicates_skipped, logins + notes);
        // The folders now match vaults by name, so none would be made a second time.
        QVERIFY(again.preview.vaults_made.isEmpty());
        apply_import(again);
        QCOMPARE(int(core::vault::Vault().load().size()), logins);
        // A new installation already lists one vault, so the LastPass file, which makes
        // "Personal", ends with two.
        QCOMPARE(int(core::vault::get_all_groups().size()), 1 + vaults.size());
    }

    // The note's text has several lines in one quoted field; it must stay one note with its breaks
    // in place.
    void a_secure_note_keeps_title_and_text() {
        Installation installation;
        apply_import(plan_import(fixture("lastpass.csv")));
        const Json notes = core::notes::get_notes();
        QCOMPARE(core::json::text(notes[0], "title"), QStringLiteral("Server notes"));
        QCOMPARE(core::json::text(notes[0], "body"), QStringLiteral("NoteType:Server\nHostname:db1"));
    }

    // Only a login that also has the same password is a duplicate. This one is counted twice in
    // the preview, as added and as differing in its password, and the older entry stays.
    void another_password_is_added_beside() {
        Installation installation;
        core::vault::Vault().save_entry("github.com", "alice", "older");
        const ImportPlan plan = plan_import(fixture("chrome_old.csv"));
        QCOMPARE(plan.preview.logins_added, 1);
        QCOMPARE(plan.preview.same_site_user_other_password, 1);
        apply_import(plan);
        QCOMPARE(int(core::vault::Vault().load().size()), 2);
    }

    // The vault is matched by its name: the login from folder "Work" must get the id of the vault
    // made here, not that of a second one with the same name.
    void a_folder_that_exists_is_used() {
        Installation installation;
        const Json work = core::vault::create_group(QStringLiteral("Work"));
        const ImportPlan plan = plan_import(fixture("bitwarden.csv"));
        QVERIFY(plan.preview.vaults_made.isEmpty());
        apply_import(plan);
        QCOMPARE(entry_with_site(core::vault::Vault().load(), "Jira")["vault_id"], work["id"]);
    }

    // A plan can be out of date when it is applied. This one is made against an empty store and
    // counts the login as new; the same login is then saved by hand, so apply_import() has to find
    // it and add nothing.
    void the_store_is_compared_again_when_applied() {
        Installation installation;
        const ImportPlan plan = plan_import(fixture("chrome_old.csv"));
        core::vault::Vault().save_entry("github.com", "alice", "p,w\"1");
        const auto written = apply_import(plan);
        QCOMPARE(written->logins_added, 0);
        QCOMPARE(written->duplicates_skipped, 1);
        QCOMPARE(int(core::vault::Vault().load().size()), 1);
    }

    // The stop is requested before either call starts. apply_import() then returns an empty result
    // instead of throwing, and plan_import() returns a plan without a source.
    void a_stop_writes_nothing() {
        Installation installation;
        const ImportPlan plan = plan_import(fixture("keepass.xml"));
        std::stop_source stop;
        stop.request_stop();
        QVERIFY(!apply_import(plan, stop.get_token()));
        QVERIFY(core::vault::Vault().load().empty());
        // The one vault is the one that a new installation has, so no folder of the file was made
        // into a vault.
        QCOMPARE(int(core::vault::get_all_groups().size()), 1);
        QVERIFY(!plan_import(fixture("keepass.xml"), {}, stop.get_token()).source);
    }

    // The vaults are written before the entries. When the entries then can't be written, the new
    // vaults must go again and the journal with them, or the next unlock would finish an import
    // that was reported as failed.
    void a_failed_entry_write_puts_the_vaults_back() {
        Installation installation;
        core::vault::Vault().save_entry("kept.example", "me", "pw");
        const QByteArray groups = testing_support::raw_file("vaultgroups.json");
        const QByteArray entries = testing_support::raw_file("vault.json");
        const ImportPlan plan = plan_import(fixture("keepass.xml"));
        // The journal and the vaults' file land (each its own sync and its folder's), the next sync fails.
        static int syncs;
        // Set here because a static keeps its value between calls. It is static so that the lambda
        // can count without a capture.
        syncs = 0;
        // Syncs 1 and 2 are the journal's, 3 and 4 the vaults' and 5 the first for the entries.
        // Only the fifth fails, so the syncs needed to put the vaults back go through.
        core::store::set_sync_function([](int fd) { return ++syncs == 5 ? -1 : ::fsync(fd); });
        const QString error = error_of([&] { apply_import(plan); });
        // Taken off before the first check, because a failed check returns at once and would leave
        // the counting function in place for later tests.
        core::store::set_sync_function(nullptr);
        QVERIFY(!error.isEmpty());
        QCOMPARE(testing_support::raw_file("vaultgroups.json"), groups);
        QCOMPARE(testing_support::raw_file("vault.json"), entries);
        QVERIFY(!QFile::exists(core::vault::IMPORT_JOURNAL_FILE()));
    }

    // The program's own format is matched by site and user name alone, so the second entry is
    // skipped although its password differs, unlike a login from another program. The store was
    // empty, so earlier entries of the same file count as already here.
    void own_export_keeps_everything_between_installations() {
        Installation installation;
        // Every field that an entry can bring, with outer spaces to be trimmed from the site, a
        // vault id that no vault here has, and one unknown key.
        const Json full{{"site", " a.example "},
                        {"username", "u"},
                        {"password", "p"},
                        {"vault_id", "elsewhere"},
                        {"created", 5},
                        {"id", "0123456789abcdef"},
                        {"url", "https://a.example"},
                        {"notes", "n"},
                        {"totp", "T"},
                        {"other", 1}};
        const Json document{
            {"app", "QuillVane"},
            {"entries", Json::array({full,
                                     {{"site", "a.example"}, {"username", "u"}, {"password", "other"}},
                                     {{"site", "b.example"}, {"username", "u"}, {"password", "  "}}})}};
        const QString path = write_file(installation.home, QByteArray::fromStdString(document.dump()));
        const ImportPlan plan = plan_import(path);
        QCOMPARE(plan.preview.format, QStringLiteral("QuillVane JSON"));
        QCOMPARE(plan.preview.logins_added, 1);
        // The third entry's password is only spaces, which counts as having none.
        QCOMPARE(plan.preview.skipped_reasons, QStringList({"1 already here with the same site and user name",
                                                            "1 incomplete (no site or no password)"}));
        apply_import(plan);
        const Json entry = core::vault::Vault().load()[0];
        Json expected = full;
        // The trimmed site and the missing unknown key are the only changes allowed; the id, the
        // time and even the foreign vault id are kept.
        expected["site"] = "a.example";
        expected.erase("other");
        // Compared as dumped text, so the order of the keys has to agree too and a mismatch can be
        // read in the test's output.
        QCOMPARE(QString::fromStdString(entry.dump()), QString::fromStdString(expected.dump()));
    }

    // The layout travels through the table as an int and is cast back to CsvLayout by the test.
    void csv_export_reads_back_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("format");
        QTest::newRow("KeePassXC") << int(CsvLayout::keepassxc) << "KeePassXC CSV";
        QTest::newRow("Bitwarden") << int(CsvLayout::bitwarden) << "Bitwarden CSV";
    }
    // Exports from one installation and imports into another. Comparing with `exported` and not
    // with the fixture makes this a test of the exporter and reader together.
    void csv_export_reads_back() {
        QFETCH(int, layout);
        QFETCH(QString, format);
        QString path;
        Json exported;
        {
            Installation installation;
            apply_import(plan_import(fixture("keepass.xml")));
            // Adds what the layout could lose: a separator and quotes in the site, outer spaces in
            // the user name, and a line break in the password.
            core::vault::Vault().save_entry("odd, \"site\"", " spaced ", "line\nbreak");
            exported = core::vault::Vault().load();
            path = QDir(installation.home.path()).filePath("out.csv");
            export_csv(path, CsvLayout(layout));
            struct stat status {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
            // The mask leaves out the bits for the kind of file. The export holds passwords in
            // plain text, so only its owner may read it.
            QCOMPARE(status.st_mode & 0777, mode_t(0600));
            // The first installation ends with this block, so the file is copied out of its home
            // for the second one to read.
            const QString copy = QDir::temp().filePath("quillvane_csv_export_test.csv");
            // QFile::copy() doesn't overwrite, so a copy left by an earlier run would make it
            // fail.
            QFile::remove(copy);
            QVERIFY(QFile::copy(path, copy));
            path = copy;
        }
        Installation other;
        const ImportPlan plan = plan_import(path);
        // The plan already holds what was read, so the plain-text copy can go before the plan is
        // applied and is gone even when a later check fails.
        QFile::remove(path);
        QCOMPARE(plan.preview.format, format);
        apply_import(plan);
        const Json entries = core::vault::Vault().load();
        QCOMPARE(entries.size(), exported.size());
        for (const Json& before : exported) {
            // Entries are paired by site, which works because the three sites here differ.
            const Json after = entry_with_site(entries, before["site"]);
            for (const char* key : {"username", "password", "url", "notes", "totp"})
                QCOMPARE(core::json::text(after, key), core::json::text(before, key));
        }
        // The layouts carry the vault as a folder name, so the second installation is asked for
        // the name and not for the first one's id.
        QCOMPARE(vault_name(entry_with_site(entries, "Webmail")["vault_id"]), QStringLiteral("Work / Email"));
    }
};

QTEST_GUILESS_MAIN(TestCoreImportFormats)
#include "test_core_import_formats.moc"
