/*
 * Checks how files are written, read and sealed: that they are private to their owner, replaced
 * whole or not at all, synced in the right order, and refused with a StoreError when they cannot
 * be used. Each test works in a TestHome and mostly compares the raw bytes before and after a
 * call, as a failed operation must leave the file as it was. Two things outlive a call because the
 * process holds them: the storage key, and the sync function that some tests replace and then take
 * out again with nullptr.
 */
#include "core/store.h"
#include "support/file_size_limit.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <vector>

using testing_support::read_raw;
using testing_support::write_raw;

namespace {

// Read and write for the owner and nothing for anyone else, mode 0600.
constexpr QFile::Permissions OWNER_RW = QFile::ReadOwner | QFile::WriteOwner;

QFile::Permissions permissions_of(const QString& path) {
    // Qt reports the owner bits twice (as "user" and "owner"); compare the owner/group/other ones.
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// Equal letters give equal keys and different letters different ones, so a test can name the right
// key 'k' and a wrong one 'o'.
core::crypto::Key test_key(char fill) {
    core::crypto::Key key;
    key.bytes.fill(static_cast<unsigned char>(fill));
    return key;
}

} // namespace

class TestCoreStore : public QObject {
    Q_OBJECT
private slots:
    void data_dir_and_files_are_private() {
        testing_support::TestHome home;
        QCOMPARE(core::store::data_dir(), home.data_dir());
        // data_dir() just works out the path; the folder is made by ensure_data_dir(), with mode
        // 0700.
        QVERIFY(!QFileInfo::exists(home.data_dir()));
        core::store::ensure_data_dir();
        QCOMPARE(permissions_of(home.data_dir()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString path = core::store::data_file(QStringLiteral("config.json"));
        write_raw(path, "{}");
        // Opened to group and others first, so the check shows that a write makes an existing file
        // private again instead of taking over its mode.
        QFile::setPermissions(path, OWNER_RW | QFile::ReadGroup | QFile::ReadOther);
        core::store::write_json_file(path, core::Json{{"a", 1}}, 4);
        QCOMPARE(permissions_of(path), OWNER_RW);
        QCOMPARE(read_raw(path), QByteArray("{") + core::json::platform_line_end() + "    \"a\": 1" +
                                     core::json::platform_line_end() + "}");
        QCOMPARE(core::store::read_json_file(path), (core::Json{{"a", 1}}));

        const QString log = core::store::data_file(QStringLiteral("audit.jsonl"));
        // The first append creates the file, and it must be private from then on, like one made by
        // a write.
        core::store::append_file(log, "one\n");
        core::store::append_file(log, "two\n");
        QCOMPARE(read_raw(log), QByteArray("one\ntwo\n"));
        QCOMPARE(permissions_of(log), OWNER_RW);
    }

    void loose_data_dir_is_made_private_at_start() {
        testing_support::TestHome home;
        QCOMPARE(core::store::tighten_data_dir(), std::optional<QString>()); // missing: nothing made
        QVERIFY(!QFileInfo::exists(home.data_dir()));
        QVERIFY(QDir().mkpath(home.data_dir()));
        const auto owner_all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // Mode 0755, as a folder often has by default, has to become 0700. An empty optional means
        // that there is nothing to report.
        QVERIFY(QFile::setPermissions(home.data_dir(), owner_all | QFile::ReadGroup | QFile::ExeGroup |
                                                           QFile::ReadOther | QFile::ExeOther));
        QCOMPARE(core::store::tighten_data_dir(), std::optional<QString>());
        QCOMPARE(permissions_of(home.data_dir()), owner_all);
#ifdef Q_OS_LINUX
        // A folder whose mode cannot change (the proc file system refuses even root) is reported.
        testing_support::TestHome fixed;
        QVERIFY(QFile::link(QStringLiteral("/proc/self"), fixed.data_dir()));
        const std::optional<QString> failure = core::store::tighten_data_dir();
        QVERIFY(failure.has_value());
        QVERIFY2(failure->startsWith(QStringLiteral("Cannot make ") + fixed.data_dir() + " private: "),
                 qPrintable(*failure));
#endif
    }

    void failed_write_keeps_the_old_file() {
        testing_support::TestHome home;
        core::store::ensure_data_dir();
        const QString path = core::store::data_file(QStringLiteral("vaultgroups.json"));
        write_raw(path, "[\"old\"]");
        {
            // The limit makes the write fail after 64 of 4096 bytes. Writing straight into the old
            // file would have cut it short by then, so the new content has to go elsewhere first.
            const testing_support::FileSizeLimit limit(64);
            QVERIFY_THROWS_EXCEPTION(core::StoreError, core::store::write_file(path, QByteArray(4096, 'x')));
        }
        QCOMPARE(read_raw(path), QByteArray("[\"old\"]"));
        // Hidden files are listed too, so a temporary file left by the failed write would show.
        QCOMPARE(QDir(home.data_dir()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"vaultgroups.json"});
    }

    void failed_syncs_and_short_writes_say_why_data() {
        QTest::addColumn<int>("failing_sync"); // which sync call fails: 1 the file, 2 the folder; 0 none
        QTest::addColumn<bool>("short_write");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("left");
        // The system's text for an error differs between platforms and languages, so it is looked
        // up, not spelled out.
        const QString io = QString::fromLocal8Bit(std::strerror(EIO));
        // Failing at the file's own sync comes before the replacement, so the old content stays.
        QTest::newRow("file sync") << 1 << false << "Cannot write vaultgroups.json: " + io
                                   << QByteArray("[\"old\"]");
        QTest::newRow("short write") << 0 << true
                                     << "Cannot write vaultgroups.json: " +
                                            QString::fromLocal8Bit(std::strerror(EFBIG))
                                     << QByteArray("[\"old\"]");
        // By the time the folder is synced the new file is in place. The write still reports an
        // error, but one that says so, and the file holds the new content.
        QTest::newRow("folder sync")
            << 2 << false
            << "vaultgroups.json was replaced, but a power cut may still undo it: Cannot write "
               ".quillvane: " +
                   io
            << QByteArray(4096, 'x');
    }
    void failed_syncs_and_short_writes_say_why() {
        QFETCH(int, failing_sync);
        QFETCH(bool, short_write);
        QFETCH(QString, message);
        QFETCH(QByteArray, left);
        testing_support::TestHome home;
        core::store::ensure_data_dir();
        const QString path = core::store::data_file(QStringLiteral("vaultgroups.json"));
        write_raw(path, "[\"old\"]");
        // The sync function is a lambda without captures, which can reach static variables but no
        // locals. Statics keep their values from row to row, so both are set anew on each run.
        static int calls;
        static int fail_at;
        calls = 0;
        fail_at = failing_sync;
        core::store::set_sync_function([](int) {
            // The count is raised before it is compared, so the first call is 1 and a fail_at of 0
            // matches none. A failure looks like that of fsync: -1, with the reason in errno.
            if (++calls != fail_at)
                return 0;
            errno = EIO;
            return -1;
        });
        try {
            // Declared inside the try block so that the limit is lifted before the catch block
            // runs and the results are read.
            std::optional<testing_support::FileSizeLimit> limit;
            if (short_write)
                limit.emplace(64);
            core::store::write_file(path, QByteArray(4096, 'x'));
            QFAIL("the write reported success");
        } catch (const core::StoreError& error) {
            QCOMPARE(error.message(), message);
        }
        core::store::set_sync_function(nullptr);
        // A short write fails before any sync, which gives 0 calls. A failed file sync gives 2 - 1
        // = 1, as the folder's turn never comes, and a failed folder sync gives 2 - 0 = 2.
        QCOMPARE(calls, short_write ? 0 : 2 - (failing_sync == 1));
        QCOMPARE(read_raw(path), left);
        QCOMPARE(QDir(home.data_dir()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"vaultgroups.json"});
    }

    void every_write_syncs_the_file_then_the_folder() {
        testing_support::TestHome home;
        core::store::ensure_data_dir();
        static std::vector<bool> synced_folder;
        synced_folder.clear();
        core::store::set_sync_function([](int fd) {
            struct stat info {};
            // The function gets just a descriptor, so fstat has to tell whether it belongs to a
            // folder or a file.
            fstat(fd, &info);
            synced_folder.push_back(S_ISDIR(info.st_mode));
            return 0;
        });
        core::store::write_file(core::store::data_file(QStringLiteral("config.json")), "{}");
        core::store::set_sync_function(nullptr);
        // Exactly one sync of each, file first. The content must be on disk before the new name is
        // made lasting, or a power cut could leave the name pointing at an incomplete file.
        QCOMPARE(synced_folder, (std::vector<bool>{false, true}));
    }

    void unwritable_places_are_store_errors() {
        testing_support::TestHome home;
        const QString blocker = QDir(home.path()).filePath(QStringLiteral("plain-file"));
        write_raw(blocker, "x");
        // A path through a plain file fails for root as well, which a read-only folder would not.
        // Reading it must be an error too and not pass for a missing file.
        const QString inside = QDir(blocker).filePath(QStringLiteral("config.json"));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::store::write_file(inside, "{}"));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::store::append_file(inside, "{}\n"));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::store::read_file(inside));
        // The data directory cannot be made where a file stands in its place.
        write_raw(home.data_dir(), "x");
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::store::ensure_data_dir());
        QCOMPARE(read_raw(blocker), QByteArray("x"));
    }

    void sealed_round_trip_uses_lf_and_the_held_key() {
        testing_support::TestHome home;
        core::store::ensure_data_dir();
        const QString path = core::store::data_file(QStringLiteral("vault.json"));
        const core::Json entries = core::json::parse("[{\"site\": \"a\\u00e9\", \"created\": 1}]");

        // No key may be held yet at this point. Writing without one must fail and leave no file,
        // above all not a plain one.
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::store::write_sealed(path, entries, 4));
        QVERIFY(!QFile::exists(path));

        core::store::hold_storage_key(test_key('k'));
        core::store::write_sealed(path, entries, 4);
        const QByteArray sealed = read_raw(path);
        QVERIFY(sealed.startsWith("QVS\x01"));
        QVERIFY(!sealed.contains("site"));
        QCOMPARE(core::store::read_sealed(path), entries);
        // The sealed text has "\n" line ends on every platform, unlike write_json_file, which uses
        // the platform's own.
        QCOMPARE(core::store::open_sealed_text(path, test_key('k')),
                 QByteArray::fromStdString(core::json::dump_indented(entries, 4, "\n")));
        QCOMPARE(permissions_of(path), OWNER_RW);

        core::store::forget_storage_key();
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::store::read_sealed(path));
        core::store::hold_storage_key(test_key('o'));
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::store::read_sealed(path));
        // Neither the read without a key nor the one with the wrong key may touch the file, which
        // still opens with the right one.
        QCOMPARE(read_raw(path), sealed);
    }

    void legacy_plain_file_is_read_then_sealed() {
        testing_support::TestHome home;
        core::store::ensure_data_dir();
        const QString path = core::store::data_file(QStringLiteral("history.json"));
        // Blanks, line ends and a tab come before the bracket: plain text has to be recognised by
        // its first character that is not white space.
        write_raw(path, " \r\n\t[{\"password\": \"x\", \"created\": 5}]");
        const core::Json legacy = core::store::read_sealed(path); // no key needed for plain text
        QCOMPARE(legacy.size(), std::size_t{1});
        // Plain text comes back byte for byte whatever key is given. The next write_sealed then
        // turns the file into a sealed one.
        QCOMPARE(core::store::open_sealed_text(path, test_key('z')), read_raw(path));

        core::store::hold_storage_key(test_key('k'));
        core::store::write_sealed(path, legacy, 4);
        QVERIFY(read_raw(path).startsWith("QVS\x01"));
        QCOMPARE(core::store::read_sealed(path), legacy);
    }

    // The numbers choose a case of the switch in the test below, where 3 falls to its default.
    void damaged_sealed_files_are_refused_and_left_alone_data() {
        QTest::addColumn<int>("damage");
        QTest::newRow("truncated") << 0;
        QTest::newRow("flipped bit") << 1;
        QTest::newRow("copied over another file") << 2;
        QTest::newRow("garbage") << 3;
    }

    void damaged_sealed_files_are_refused_and_left_alone() {
        testing_support::TestHome home;
        QFETCH(int, damage);
        core::store::ensure_data_dir();
        core::store::hold_storage_key(test_key('k'));
        const QString vault = core::store::data_file(QStringLiteral("vault.json"));
        const QString notes = core::store::data_file(QStringLiteral("notes.json"));
        core::store::write_sealed(vault, core::Json::array({1, 2, 3}), 4);
        QByteArray content = read_raw(vault);
        QString target = vault;
        switch (damage) {
        case 0:
            content.chop(1);
            break;
        case 1:
            // Flips a single bit of one byte and leaves the length alone, so the damage can be
            // found just by checking the content.
            content[20] = static_cast<char>(content[20] ^ 0x40);
            break;
        case 2:
            // The container is whole and the key is right, but it was sealed as vault.json. Under
            // the name notes.json it must be refused, or one file's content could pass for
            // another's.
            target = notes;
            break;
        default:
            content = "not a container";
            break;
        }
        write_raw(target, content);
        try {
            core::store::read_sealed(target);
            QFAIL("a damaged sealed file was read");
        } catch (const core::StoreError& error) {
            // The message has to name the file, so that the user learns which one is damaged.
            QVERIFY(error.message().contains(QFileInfo(target).fileName()));
        }
        QCOMPARE(read_raw(target), content);
    }
};

QTEST_GUILESS_MAIN(TestCoreStore)
#include "test_core_store.moc"
