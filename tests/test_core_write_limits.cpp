// No writer writes what the readers would refuse: a save, an import or a note that would take its
// file past the read limit is refused before anything is written, and says which limit.
#include "core/notes.h"
#include "core/store.h"
#include "core/vault.h"
#include "support/store_files.h"
#include "support/test_home.h"

#include <QDir>
#include <QtTest>
#include <functional>

namespace vault = core::vault;
using testing_support::raw_file;

namespace {

// A small limit, so the bound is reached with little memory; the limit in force afterwards.
class LoweredLimit {
public:
    explicit LoweredLimit(qint64 bytes) { core::store::set_file_limit(bytes); }
    ~LoweredLimit() { core::store::set_file_limit(0); }
    LoweredLimit(const LoweredLimit&) = delete;
    LoweredLimit& operator=(const LoweredLimit&) = delete;
};

constexpr qint64 LIMIT = 64 * 1024;

// Characters of four UTF-8 bytes, which the store writes as twelve (a surrogate pair of escapes).
QString wide(int count) {
    return QString(QStringLiteral("\U0001F4E6")).repeated(count);
}

// Raw UTF-8 in the import file stays under the limit; escaped in the entry file it passes it.
QString import_file_of_wide_sites() {
    QByteArray document = "[";
    for (int i = 0; i < 40; ++i)
        document += (i ? ", " : "") + QByteArray(R"({"site": ")") + QByteArray::number(i) +
                    wide(200).toUtf8() + R"(", "password": "p"})";
    document += "]";
    const QString path = QDir::home().filePath(QStringLiteral("import.json"));
    testing_support::write_raw(path, document);
    return path;
}

struct Writer {
    const char* name;
    QString file;
    std::function<void()> write; // throws StoreError when refused
};

} // namespace

class TestCoreWriteLimits : public QObject {
    Q_OBJECT
private slots:
    void writes_past_the_read_limit_are_refused_before_anything_changes() {
        // 6,000 wide characters: 24 KB of UTF-8, 72 KB escaped.
        const Writer writers[] = {
            {"note", "notes.json", [] { core::notes::save_note("n2", "big", wide(6000)); }},
            {"saved entry", "vault.json", [] { vault::Vault().save_entry("big.com", "u", wide(6000)); }},
            {"edited entry", "vault.json",
             [] {
                 const core::Json shown = vault::Vault().load()[0];
                 vault::Vault().update_entry(core::json::text(shown, "id"), shown, "a.com", "ann",
                                             wide(6000));
             }},
            {"import", "vault.json",
             [] {
                 const QString path = import_file_of_wide_sites();
                 if (const auto error = vault::Vault().import_json(path).error)
                     throw core::StoreError(*error);
             }},
        };
        for (const Writer& writer : writers) {
            testing_support::TestHome home;
            testing_support::hold_test_key();
            vault::Vault().save_entry("a.com", "ann", "pa");
            core::notes::save_note("n1", "kept", "small");
            const LoweredLimit limit(LIMIT);
            const QByteArray config = raw_file("config.json");
            const QByteArray file = raw_file(writer.file);
            const QStringList names = QDir(home.data_dir()).entryList(QDir::Files | QDir::Hidden);
            try {
                writer.write();
                QFAIL(writer.name);
            } catch (const core::StoreError& error) {
                const QString expected = "Nothing was saved: " + writer.file + " would be ";
                QVERIFY2(error.message().startsWith(expected), qPrintable(error.message()));
                QVERIFY2(error.message().contains("past the limit of 0.1 MB"), qPrintable(error.message()));
            }
            QVERIFY2(raw_file(writer.file) == file, writer.name);
            QVERIFY2(raw_file("config.json") == config, writer.name); // no pending digest either
            QCOMPARE(QDir(home.data_dir()).entryList(QDir::Files | QDir::Hidden), names);
            QCOMPARE(core::notes::get_notes().size(), std::size_t{1});
            QCOMPARE(vault::Vault().load().size(), std::size_t{1});
            QVERIFY(vault::check_integrity());
        }
    }

    void the_largest_file_a_writer_makes_reads_back() {
        testing_support::TestHome home;
        testing_support::hold_test_key();
        core::notes::save_note("n1", "t", wide(1000));
        const qint64 size = QFileInfo(home.data_file("notes.json")).size();
        const LoweredLimit limit(size);
        QCOMPARE(core::notes::get_notes().size(), std::size_t{1}); // exactly at the limit
        core::notes::save_note("n1", "t", wide(1000));             // the same size again: allowed
        QVERIFY_THROWS_EXCEPTION(core::StoreError, core::notes::save_note("n1", "t", wide(1001)));
        QCOMPARE(core::json::text(core::notes::get_notes()[0], "body"), wide(1000));
    }
};

QTEST_GUILESS_MAIN(TestCoreWriteLimits)
#include "test_core_write_limits.moc"
