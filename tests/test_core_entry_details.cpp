/*
 * Saves entries with optional details (url, notes, totp) and edits them, then reads them back to
 * see which keys the stored entry holds. Each test starts in a fresh TestHome, sets a master
 * password and works through one Vault. Edits hand back the entry as last loaded, so an entry has
 * to be loaded again after each change before it can be edited again.
 */
#include "core/vault.h"
#include "support/test_home.h"

#include <QtTest>

using core::Json;
using namespace core::vault;

namespace {
// Keeps the order in which the entry lists its keys, so comparing two results checks the order as
// well as the presence of keys.
std::vector<std::string> keys_of(const Json& entry) {
    std::vector<std::string> keys;
    for (const auto& item : entry.items())
        keys.push_back(item.key());
    return keys;
}

// What an entry saved without details holds, in stored order; the rows below append their extra
// keys to this.
const std::vector<std::string> PLAIN_KEYS{"site", "username", "password", "vault_id", "created", "id"};
} // namespace

class TestCoreEntryDetails : public QObject {
    Q_OBJECT
private slots:
    // The details come after the entry's own keys, and only those that hold something.
    void saved_details_follow_the_usual_keys_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("totp");
        QTest::addColumn<QStringList>("extra_keys");
        // Three empty details must add no key at all, not three keys with empty text.
        QTest::newRow("none") << QString() << QString() << QString() << QStringList();
        QTest::newRow("url only") << QStringLiteral("https://a.example/") << QString() << QString()
                                  << QStringList{"url"};
        // The line break, the quotes and the accented letter in the notes must come back unchanged
        // from the store.
        QTest::newRow("all three") << QStringLiteral("https://a.example/")
                                   << QStringLiteral("line 1\nline 2, \"é\"") << QStringLiteral("MZXW6YTB")
                                   << QStringList{"url", "notes", "totp"};
    }

    void saved_details_follow_the_usual_keys() {
        QFETCH(QString, url);
        QFETCH(QString, notes);
        QFETCH(QString, totp);
        QFETCH(QStringList, extra_keys);
        testing_support::TestHome home;
        set_master_password(QStringLiteral("master"));
        const Vault vault;
        const QString id = vault.save_entry("a.com", "ann", "pa", DEFAULT_VAULT_ID, {url, notes, totp});
        const Json entry = vault.load()[0];
        QCOMPARE(core::json::text(entry, "id"), id);
        std::vector<std::string> expected = PLAIN_KEYS;
        for (const QString& key : extra_keys)
            expected.push_back(key.toStdString());
        QCOMPARE(keys_of(entry), expected);
        // A detail without a key reads back as empty text, so the same comparisons serve the rows
        // that left some out.
        const EntryDetails details = details_of(entry);
        QCOMPARE(details.url, url);
        QCOMPARE(details.notes, notes);
        QCOMPARE(details.totp, totp);
    }

    // The plain edit keeps the details; the edit with details sets, replaces and removes them.
    void edits_keep_set_and_remove_details() {
        testing_support::TestHome home;
        set_master_password(QStringLiteral("master"));
        const Vault vault;
        const QString id = vault.save_entry("a.com", "ann", "pa", DEFAULT_VAULT_ID, {"https://a/", "n", ""});
        Json shown = vault.load()[0];
        QCOMPARE(vault.update_entry(id, shown, "a.com", "ann", "pb"), EntryOutcome::done);
        // Loaded again because the edit above changed the password: an edit that hands in an
        // outdated copy is answered with EntryOutcome::changed, as the last check here shows.
        shown = vault.load()[0];
        QCOMPARE(details_of(shown).url, QStringLiteral("https://a/"));
        // One call covers three cases: the empty url removes a key, the notes replace a text, and
        // the totp adds a key the entry did not have.
        QCOMPARE(vault.update_entry(id, shown, "b.com", "bo", "pc", {"", "new notes", "MZXW6YTB"}),
                 EntryOutcome::done);
        const Json edited = vault.load()[0];
        QVERIFY(!edited.contains("url"));
        QCOMPARE(core::json::text(edited, "site"), QStringLiteral("b.com"));
        QCOMPARE(core::json::text(edited, "notes"), QStringLiteral("new notes"));
        QCOMPARE(core::json::text(edited, "totp"), QStringLiteral("MZXW6YTB"));
        // The removed url keeps its mark under "changed", though its own key is gone.
        QVERIFY(edited["changed"].contains("url"));
        const Json trail = _load_audit();
        // The newest record comes first. The earlier edit kept the site a.com, so b.com shows that
        // this record belongs to the second edit and names the new site.
        QCOMPARE(core::json::text(trail[0], "action"), QStringLiteral("EDIT"));
        QCOMPARE(core::json::text(trail[0], "detail"), QStringLiteral("b.com"));
        // The edit checks what was shown, as every action does.
        QCOMPARE(vault.update_entry(id, shown, "c.com", "", "p", {}), EntryOutcome::changed);
    }

    // An entry without details, edited with empty details, gains no key.
    void an_entry_without_details_keeps_its_keys() {
        testing_support::TestHome home;
        set_master_password(QStringLiteral("master"));
        const Vault vault;
        const QString id = vault.save_entry("a.com", "ann", "pa");
        const Json before = vault.load()[0];
        QCOMPARE(vault.update_entry(id, before, "a.com", "ann", "pa", {}), EntryOutcome::done);
        // Compares the whole entry, so an edit that alters nothing may not leave a "changed" mark
        // either.
        QCOMPARE(vault.load()[0], before);
    }
};

QTEST_GUILESS_MAIN(TestCoreEntryDetails)
#include "test_core_entry_details.moc"
