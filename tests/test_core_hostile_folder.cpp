// A data folder with traps in it: special files in place of store files, symbolic links inside
// the folder, a folder that someone else owns or can write to, unsealed files others could have
// written. Each is refused with words that say why; nothing hangs, nothing outside is written.
#include "core/folder_trust.h"
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QtTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace vault = core::vault;
using testing_support::read_raw;
using testing_support::write_raw;

namespace {

// The message of the StoreError that `run` ends with; empty when it ends without one.
QString refusal_of(const std::function<void()>& run) {
    // Only a StoreError counts as a refusal; another exception passes through and fails the test.
    try {
        run();
    } catch (const core::StoreError& error) {
        return error.message();
    }
    return {};
}

// import_json() hands its error back in the result, so it is thrown here for refusal_of() to catch
// like the other readers' errors.
void import_from(const QString& path) {
    if (const auto error = vault::Vault().import_json(path).error)
        throw core::StoreError(*error);
}

// One file and a call that makes the core read it. The store's own readers find their file by
// themselves and ignore the path; only the import is given it.
struct Reader {
    const char* file;
    std::function<void(const QString& path)> read;
};

const Reader READERS[] = {
    {"config.json", [](const QString&) { vault::_load_config(); }},
    {"vaultgroups.json", [](const QString&) { vault::get_all_groups(); }},
    {"vault.json", [](const QString&) { vault::Vault().load(); }},
    {"history.json", [](const QString&) { vault::load_history(); }},
    {"import.json", [](const QString& path) { import_from(path); }},
};

// Puts a special file at `path`: a FIFO, which a blocking open would wait on forever, or a folder.
void put_special(const QString& path, bool fifo) {
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(path));
}

} // namespace

// The traps are laid with plain file calls, not through the store, and then an ordinary core call
// is made to run into them.
class TestCoreHostileFolder : public QObject {
    Q_OBJECT
private slots:
    void special_files_are_refused_without_waiting_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("fifo") << true;
        QTest::newRow("folder") << false;
    }
    void special_files_are_refused_without_waiting() {
        QFETCH(bool, fifo);
        for (const Reader& reader : READERS) {
            // A new home for each reader, so that the trap laid for one can't stop the next before
            // it reaches its own file.
            testing_support::TestHome home;
            testing_support::hold_test_key();
            // mkfifo and mkdir make no parent folders, so the data folder has to exist before the
            // trap is put into it.
            core::store::ensure_data_dir();
            // The user picks the import file, so its trap lies in the home, outside the data
            // folder.
            const bool imported = QLatin1String(reader.file) == QLatin1String("import.json");
            const QString path =
                imported ? QDir(home.path()).filePath(reader.file) : home.data_file(reader.file);
            put_special(path, fifo);
            const QString message = refusal_of([&] { reader.read(path); });
            QVERIFY2(message.contains(QStringLiteral("not a regular file")),
                     qPrintable(reader.file + (": " + message)));
        }
        // A device picked as the import file, through a link the user made outside the folder.
        testing_support::TestHome home;
        testing_support::hold_test_key();
        // /dev/zero never ends, so the refusal has to come from the kind of file and not from
        // reading it through.
        QVERIFY(refusal_of([] { import_from(QStringLiteral("/dev/zero")); }).contains("not a regular file"));
        QCOMPARE(core::notes::get_notes(), core::Json::array()); // no notes file: nothing to refuse
    }

    // Each store file in turn is moved out of the folder with a link left in its place, then a
    // write is tried. Following the link would change the target, and renaming a new file over the
    // name would replace the link; both are ruled out below.
    void links_inside_the_folder_are_neither_followed_nor_replaced() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        // This line and the next make vault.json and config.json, so that those two cases move a
        // real store file out.
        vault::Vault().save_entry("a.com", "ann", "pa");
        vault::set_auto_lock_minutes(5);
        const QString outside = QDir(home.path()).filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(outside));
        struct Case {
            const char* file;
            std::function<void()> write;
        };
        const Case cases[] = {
            {"vault.json", [] { vault::Vault().save_entry("b.com", "bob", "pb"); }},
            {"config.json", [] { vault::set_auto_lock_minutes(10); }},
            {"notes.json", [] { core::notes::save_note("n", "t", "b"); }},
            {"audit.json", [] { vault::add_audit(QStringLiteral("SAVE"), QStringLiteral("x")); }},
        };
        for (const Case& c : cases) {
            const QString inside = home.data_file(c.file);
            const QString target = QDir(outside).filePath(c.file);
            // A file the store hasn't made yet gets an empty list as its target, so that the link
            // never dangles and the refusal is about the link, not about a file that isn't there.
            if (QFile::exists(inside))
                QVERIFY(QFile::rename(inside, target));
            else
                write_raw(target, "[]");
            QVERIFY(QFile::link(target, inside));
            const QByteArray before = read_raw(target);
            const QString message = refusal_of(c.write);
            QVERIFY2(message.contains(QStringLiteral("symbolic link")),
                     qPrintable(c.file + (": " + message)));
            QCOMPARE(read_raw(target), before);
            QVERIFY(QFileInfo(inside).isSymLink());
            // This removes the link and not its target; the rename then brings the file back, so
            // that the next case starts with an intact folder.
            QVERIFY(QFile::remove(inside));
            QVERIFY(QFile::rename(target, inside));
        }
    }

    // Unlike the plain writes above, a password change goes through without a StoreError when
    // vault.json is a link. The target keeps its old bytes, the link stays, and no
    // vault.json.rekey is left in the folder.
    void a_password_change_leaves_a_linked_file_alone() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        vault::Vault().save_entry("a.com", "ann", "pa");
        const QString target = QDir(home.path()).filePath(QStringLiteral("vault.json"));
        QVERIFY(QFile::rename(home.data_file("vault.json"), target));
        QVERIFY(QFile::link(target, home.data_file("vault.json")));
        const QByteArray before = read_raw(target);
        vault::set_master_password(QStringLiteral("new password"));
        QCOMPARE(read_raw(target), before);
        QVERIFY(QFileInfo(home.data_file("vault.json")).isSymLink());
        QVERIFY(!QFileInfo::exists(home.data_file("vault.json.rekey")));
    }

    // Links are refused for the files inside the folder, but the data folder itself may be one,
    // for example into a synced folder. The entry must then land in the link's target.
    void a_linked_data_folder_is_used_as_a_folder() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        const QString synced = QDir(home.path()).filePath(QStringLiteral("Sync/quillvane"));
        QVERIFY(QDir().mkpath(synced));
        // mkpath() leaves the permissions to the umask, which may let a group write; owner-only
        // rights keep this test about the link alone.
        QVERIFY(QFile::setPermissions(synced, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A link can only be made where nothing stands yet, so this comes before the first store
        // write.
        QVERIFY(QFile::link(synced, home.data_dir()));
        QCOMPARE(core::store::data_dir_refusal(), std::optional<QString>());
        vault::Vault().save_entry("a.com", "ann", "pa");
        QCOMPARE(vault::Vault().load().size(), std::size_t{1});
        QVERIFY(QFileInfo::exists(QDir(synced).filePath(QStringLiteral("vault.json"))));
        QVERIFY(vault::check_integrity());
    }

    void a_folder_of_another_user_is_refused_at_the_unlock() {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        testing_support::TestHome home;
        // Set while the folder is still our own, so that the unlock below has a password to check
        // and can't be refused for the lack of one.
        vault::set_master_password(QStringLiteral("pw"));
        QCOMPARE(::chown(QFile::encodeName(home.data_dir()).constData(), 4242, 4242), 0);
        const std::optional<QString> refusal = core::store::data_dir_refusal();
        QVERIFY(refusal.has_value());
        QVERIFY2(refusal->contains(QStringLiteral("belongs to another user (uid 4242)")),
                 qPrintable(*refusal));
        // The password is right, yet unlocking stops with the very text that data_dir_refusal()
        // gives, and so does setting a new one.
        QCOMPARE(refusal_of([] { vault::verify_master_password(QStringLiteral("pw")); }), *refusal);
        QCOMPARE(refusal_of([] { vault::set_master_password(QStringLiteral("new")); }), *refusal);
    }

    void a_loose_folder_that_can_be_tightened_is_used() {
        testing_support::TestHome home;
        core::store::ensure_data_dir();
        QVERIFY(QFile::setPermissions(home.data_dir(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::WriteGroup |
                                                           QFile::WriteOther));
        // The call mends as well as asks: it takes the write permission of group and others off
        // the folder and then has nothing to refuse. No other store call comes between loosening
        // the folder and the check below.
        QCOMPARE(core::store::data_dir_refusal(), std::optional<QString>());
        QCOMPARE(QFileInfo(home.data_dir()).permissions() & (QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void unsealed_files_are_read_only_where_no_one_else_writes_data() {
        QTest::addColumn<QString>("loosened"); // what others may write: "", "file" or "folder"
        QTest::addColumn<bool>("read");
        QTest::newRow("private") << "" << true;
        QTest::newRow("file writable by others") << "file" << false;
        // The file's own mode isn't touched in this row, but whoever can write the folder can put
        // another file in its place, so this is refused too.
        QTest::newRow("folder writable by others") << "folder" << false;
    }
    void unsealed_files_are_read_only_where_no_one_else_writes() {
        QFETCH(QString, loosened);
        QFETCH(bool, read);
        testing_support::TestHome home;
        testing_support::put_raw_file("vault.json",
                                      R"([{"site": "a.com", "password": "p", "vault_id": "x"}])");
        // In the "private" row this names the file but goes unused, because the chmod is skipped
        // when `loosened` is empty.
        const QString path = loosened == "folder" ? home.data_dir() : home.data_file("vault.json");
        if (!loosened.isEmpty())
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), loosened == "folder" ? 0777 : 0666), 0);
        // data_dir_refusal() isn't asked first, as it would tighten the folder and take the trap
        // away.
        const QString message = refusal_of([] { core::store::read_sealed(vault::VAULT_FILE()); });
        QCOMPARE(message.isEmpty(), read);
        if (!read)
            QVERIFY2(message.startsWith(QStringLiteral("vault.json is unsealed")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestCoreHostileFolder)
#include "test_core_hostile_folder.moc"
