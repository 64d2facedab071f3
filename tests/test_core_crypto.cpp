/*
 * Checks hashing, random values, storage keys, sealed containers and the thread that key
 * derivation runs on. Hashes and bounded random draws are compared with fixed answers, the draws
 * being fed from a given byte string. A sealed container is measured against its layout, then
 * spoiled in one way per row to show that opening it throws StoreError. Nothing passes from one
 * test to the next: each one builds the keys, homes and threads it needs.
 */
#include "core/crypto.h"
#include "core/store_error.h"
#include "core/wiped_stack_thread.h"
#include "support/fixed_random.h"
#include "support/test_home.h"

#include <QThread>
#include <QtTest>
#include <cerrno>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// Every byte of the key is the same, so two different fills give keys that differ throughout, with
// no derivation needed.
core::crypto::Key key_of(char fill) {
    core::crypto::Key key;
    key.bytes.fill(static_cast<unsigned char>(fill));
    return key;
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data only fills the table for the
// slot of the same name, which then runs once per row and reads its columns with QFETCH.
class TestCoreCrypto : public QObject {
    Q_OBJECT
private slots:
    // The first password begins and ends with a space, so trimming it anywhere on the way would
    // change the hash.
    void verification_hash_known_answers_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("expected");
        // Reference values from an independent PBKDF2-HMAC-SHA256 (260000 rounds over the salt text).
        QTest::newRow("spaces kept") << QStringLiteral(" correct horse ") << QStringLiteral("0f").repeated(32)
                                     << "9ce2cce26f091d7e69a401154e4567e1f4673fc7f049b39f5a1ad4d88c9c2935";
        // In UTF-8 this password is 10 bytes: the accented letter takes two and the key sign four.
        // Any other encoding gives another hash.
        QTest::newRow("utf-8") << QStringLiteral("caf\u00e9 \U0001F511") << QStringLiteral("ab").repeated(32)
                               << "df8c7cfecbbe685b9d51103063fd6f934afbdcbe4bf075c627a86c614e2eb7f1";
    }

    void verification_hash_known_answers() {
        testing_support::TestHome home;
        QFETCH(QString, password);
        QFETCH(QString, salt);
        QFETCH(QString, expected);
        // The salt goes in as its 64 characters, not as the 32 bytes they would decode to.
        QCOMPARE(core::crypto::pbkdf2_sha256_hex(password.toUtf8(), salt.toUtf8(), 260000), expected);
    }

    void digests_and_random_text() {
        testing_support::TestHome home;
        QCOMPARE(core::crypto::sha256_hex("abc"),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(core::crypto::md5_hex("github.com"), QStringLiteral("99cd2175108d157588c04758296d1cfc"));
        // The argument counts bytes and each byte gives two digits, so 8 bytes make an id of 16
        // digits.
        const QString id = core::crypto::random_hex(8);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(id).hasMatch());
        QVERIFY(core::crypto::random_hex(32) != core::crypto::random_hex(32));
        QCOMPARE(core::crypto::random_below(1), 0u);
        // The loop checks the range only; it says nothing about how evenly the values fall.
        for (int i = 0; i < 1000; ++i)
            QVERIFY(core::crypto::random_below(7) < 7u);
    }

    void random_below_reads_whole_bytes_data() {
        QTest::addColumn<uint>("bound");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint>("expected");
        // One byte up to 256; past the largest multiple of the bound a value is drawn again.
        QTest::newRow("1: one byte all the same") << 1u << QByteArray::fromHex("ff") << 0u;
        // 3 * 80 = 240, so 239 is below the cut-off and gives 239 - 160 = 79.
        QTest::newRow("80: 239 is the last kept") << 80u << QByteArray::fromHex("ef") << 79u;
        // 0xf0 is 240 and 0xff is 255, both at or past the cut-off. The third byte, 0x50, is 80
        // and leaves 0.
        QTest::newRow("80: 240 and 255 drawn again") << 80u << QByteArray::fromHex("f0ff50") << 0u;
        // 9 * 26 = 234, so 0xea is drawn again; 0xe9 is 233 and leaves 233 - 208 = 25.
        QTest::newRow("26: 234 drawn again, 233 kept") << 26u << QByteArray::fromHex("eae9") << 25u;
        QTest::newRow("256: nothing drawn again") << 256u << QByteArray::fromHex("ff") << 255u;
        // Two bytes, the first the higher: 65535 is past 255 * 257.
        QTest::newRow("257: two bytes") << 257u << QByteArray::fromHex("ffff0102") << 1u;
        // The first four bytes equal the bound itself and are drawn again; 0x00000105 is 261,
        // already below it.
        QTest::newRow("2^32 - 1: four bytes")
            << 0xffffffffu << QByteArray::fromHex("ffffffff00000105") << 261u;
    }

    void random_below_reads_whole_bytes() {
        QFETCH(uint, bound);
        QFETCH(QByteArray, bytes);
        const testing_support::FixedRandom random(bytes);
        QTEST(uint(core::crypto::random_below(bound, random.source())), "expected");
        // Nothing may be left over: this pins how many bytes a draw takes, which the result alone
        // would not show.
        QCOMPARE(random.unused(), 0);
    }

    void storage_key_depends_on_password_and_salt() {
        testing_support::TestHome home;
        const auto key = core::crypto::derive_storage_key("secret", "aa");
        QVERIFY(key.bytes == core::crypto::derive_storage_key("secret", "aa").bytes);
        QVERIFY(key.bytes != core::crypto::derive_storage_key("secret", "ab").bytes);
        QVERIFY(key.bytes != core::crypto::derive_storage_key("secreT", "aa").bytes);
        QVERIFY(key.bytes != core::crypto::Key().bytes);
    }

    void seal_round_trip() {
        testing_support::TestHome home;
        const auto key = key_of('k');
        for (const QByteArray& text : {QByteArray(), QByteArray("[\n    {\n        \"a\": 1\n    }\n]")}) {
            const QByteArray sealed = core::crypto::seal(key, text, "vault.json");
            QVERIFY(sealed.startsWith(QByteArray("QVS\x01", 4)));
            // The layout is a 4-byte header, a 12-byte nonce, the ciphertext as long as the text,
            // and a 16-byte tag. An empty text therefore still seals to 32 bytes.
            QCOMPARE(sealed.size(), 4 + 12 + text.size() + 16);
            QCOMPARE(core::crypto::sealed_size(text.size()), qint64(sealed.size()));
            QCOMPARE(core::crypto::open(key, sealed, "vault.json"), text);
            // A fresh nonce every time: the same text never seals to the same bytes.
            QVERIFY(core::crypto::seal(key, text, "vault.json") != sealed);
        }
    }

    void open_refuses_damaged_containers_data() {
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<char>("key_fill");
        QTest::addColumn<QByteArray>("file_name");
        const QByteArray good = core::crypto::seal(key_of('k'), "[1, 2, 3]", "vault.json");
        // Changes the lowest bit of one byte in a copy, so each row carries a single fault and the
        // good container stays as it was.
        const auto flipped = [&](int at) {
            QByteArray copy = good;
            copy[at] = static_cast<char>(copy[at] ^ 0x01);
            return copy;
        };
        QTest::newRow("truncated") << good.left(good.size() - 1) << 'k' << QByteArray("vault.json");
        QTest::newRow("header only") << good.left(4) << 'k' << QByteArray("vault.json");
        QTest::newRow("other magic") << flipped(0) << 'k' << QByteArray("vault.json");
        QTest::newRow("other version") << flipped(3) << 'k' << QByteArray("vault.json");
        // The text is 9 bytes, so the container has 41: bytes 0 to 3 are the header, 4 to 15 the
        // nonce, 16 to 24 the ciphertext and 25 to 40 the tag. The offsets 5, 17 and 40 used here
        // each land in a different part.
        QTest::newRow("nonce bit") << flipped(5) << 'k' << QByteArray("vault.json");
        QTest::newRow("ciphertext bit") << flipped(17) << 'k' << QByteArray("vault.json");
        QTest::newRow("tag bit") << flipped(good.size() - 1) << 'k' << QByteArray("vault.json");
        QTest::newRow("other key") << good << 'x' << QByteArray("vault.json");
        // The container is whole and the key is right; only the name differs from the one it was
        // sealed under, so the name has to be part of what is authenticated.
        QTest::newRow("other file") << good << 'k' << QByteArray("history.json");
        QTest::newRow("empty") << QByteArray() << 'k' << QByteArray("vault.json");
    }

    void open_refuses_damaged_containers() {
        testing_support::TestHome home;
        QFETCH(QByteArray, container);
        QFETCH(char, key_fill);
        QFETCH(QByteArray, file_name);
        try {
            core::crypto::open(key_of(key_fill), container, file_name);
            QFAIL("a damaged container was opened");
        } catch (const core::StoreError& error) {
            // The message is the same for every kind of damage and names the file that was asked
            // for, so the "other file" row expects history.json.
            QCOMPARE(error.message(), QString::fromUtf8(file_name) + QStringLiteral(" cannot be opened."));
        }
    }

    // A key derivation's locals live on a stack of the program's own, which is gone once the
    // thread has been joined; what the work threw reaches the caller.
    void wiped_stack_thread_runs_and_lets_go_of_its_stack() {
        const QThread* caller = QThread::currentThread();
        const QThread* worker = nullptr;
        // The address is kept as a number because the variable it belongs to is gone by the time
        // it is used.
        std::uintptr_t local_address = 0;
        core::WipedStackThread thread([&] {
            int local = 0;
            local_address = reinterpret_cast<std::uintptr_t>(&local);
            worker = QThread::currentThread();
        });
        thread.join();
        QVERIFY(worker && worker != caller);
        const auto page_size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        // msync wants an address on a page boundary, so the low bits are cleared: with 4096-byte
        // pages, an address ending in abc becomes one ending in 000.
        void* page = reinterpret_cast<void*>(local_address & ~(page_size - 1));
        // msync fails with ENOMEM when the range is not mapped, which makes it a way to ask about
        // the page without touching it. A read of the address would crash the test instead.
        QCOMPARE(msync(page, page_size, MS_ASYNC), -1);
        QCOMPARE(errno, ENOMEM);

        core::WipedStackThread failing([] { throw core::StoreError(QStringLiteral("derivation failed")); });
        try {
            failing.join();
            QFAIL("the work's error was lost");
        } catch (const core::StoreError& error) {
            QCOMPARE(error.message(), QStringLiteral("derivation failed"));
        }
    }
};

QTEST_GUILESS_MAIN(TestCoreCrypto)
#include "test_core_crypto.moc"
