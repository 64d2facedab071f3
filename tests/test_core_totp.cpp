/*
 * Checks time-based one-time codes from stored text to digits: base32 decoding, parsing a bare
 * secret or an otpauth address into parameters, and computing the code for a given moment. Most
 * tests are driven by tables: a slot ending in _data adds the rows, and the slot of the same name
 * without the ending runs once per row. Both must agree on the names and types of the columns. The
 * moment is passed in as a number, so no clock has to be faked.
 */
#include "core/totp.h"

#include <QtTest>

namespace {
// Seeds as long as the output of their hash: 32 symbols of 5 bits make 20 bytes here, 52 make 32
// bytes for SHA256 and 103 make 64 bytes for SHA512.
const QString SHA1_SEED = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
const QString SHA256_SEED = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====");
const QString SHA512_SEED = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"
                                           "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNA=");

// The eight-digit, thirty-second form of the RFC 6238 appendix B vectors.
QString rfc_uri(const QString& seed, const char* algorithm) {
    // The seed goes in unescaped, so the padding signs of the two longer seeds stand inside a
    // query value and the parser has to cope with them.
    return QStringLiteral("otpauth://totp/Example:alice?secret=%1&algorithm=%2&digits=8&period=30")
        .arg(seed, QLatin1String(algorithm));
}
} // namespace

class TestCoreTotp : public QObject {
    Q_OBJECT
private slots:
    void base32_rfc4648_vectors_data() {
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QByteArray>("decoded");
        // No text decodes to no bytes, which is a success here; as a stored secret it is refused
        // further down.
        QTest::newRow("empty") << QString() << QByteArray();
        // Two symbols carry 10 bits: one byte and two spare bits.
        QTest::newRow("f") << QStringLiteral("MY======") << QByteArray("f");
        QTest::newRow("fo") << QStringLiteral("MZXQ====") << QByteArray("fo");
        QTest::newRow("foo") << QStringLiteral("MZXW6===") << QByteArray("foo");
        QTest::newRow("foob") << QStringLiteral("MZXW6YQ=") << QByteArray("foob");
        QTest::newRow("fooba") << QStringLiteral("MZXW6YTB") << QByteArray("fooba");
        QTest::newRow("foobar") << QStringLiteral("MZXW6YTBOI======") << QByteArray("foobar");
        // Padding may be missing, and the next row shows that case and spaces do not matter
        // either.
        QTest::newRow("no padding") << QStringLiteral("MZXW6YTBOI") << QByteArray("foobar");
        QTest::newRow("lower case, spaced") << QStringLiteral("mzxw 6ytb oi") << QByteArray("foobar");
    }

    void base32_rfc4648_vectors() {
        QFETCH(QString, encoded);
        QFETCH(QByteArray, decoded);
        const std::optional<QByteArray> bytes = core::totp::base32_decode(encoded);
        // Checked before the value is read, since an empty optional means the text was refused.
        QVERIFY(bytes);
        QCOMPARE(*bytes, decoded);
    }

    void base32_refuses_what_is_not_base32_data() {
        QTest::addColumn<QString>("encoded");
        QTest::newRow("digit 1") << QStringLiteral("MZXW1YTB");
        // Nine symbols: eight make five bytes, and the ninth carries 5 bits, too few for a byte.
        QTest::newRow("one symbol left") << QStringLiteral("MZXW6YTBO");
        // Eleven symbols leave three over. One more byte takes two symbols and two bytes take
        // four, so no data ends with three.
        QTest::newRow("three symbols left") << QStringLiteral("MZXW6YTBOIA");
        QTest::newRow("punctuation") << QStringLiteral("MZXW6YT!");
        // Built from a valid symbol, so that the length is what gets tested.
        QTest::newRow("too long") << QString(core::totp::MAX_STORED_LENGTH + 8, u'A');
    }

    void base32_refuses_what_is_not_base32() {
        QFETCH(QString, encoded);
        QVERIFY(!core::totp::base32_decode(encoded));
    }

    void rfc6238_appendix_b_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("time");
        QTest::addColumn<QString>("code");
        // The last moment does not fit in 32 bits, which would catch a time cut down to that size.
        const struct {
            double time;
            const char* sha1;
            const char* sha256;
            const char* sha512;
        } vectors[] = {{59, "94287082", "46119246", "90693936"},
                       {1111111109, "07081804", "68084774", "25091201"},
                       {1111111111, "14050471", "67062674", "99943326"},
                       {1234567890, "89005924", "91819424", "93441116"},
                       {2000000000, "69279037", "90698825", "38618901"},
                       {20000000000, "65353130", "77737706", "47863826"}};
        for (const auto& v : vectors) {
            // The time is part of the row name, as in "SHA1 59"; six moments with three algorithms
            // give 18 rows.
            QTest::addRow("SHA1 %.0f", v.time) << rfc_uri(SHA1_SEED, "SHA1") << v.time << QString(v.sha1);
            QTest::addRow("SHA256 %.0f", v.time)
                << rfc_uri(SHA256_SEED, "SHA256") << v.time << QString(v.sha256);
            QTest::addRow("SHA512 %.0f", v.time)
                << rfc_uri(SHA512_SEED, "SHA512") << v.time << QString(v.sha512);
        }
    }

    void rfc6238_appendix_b() {
        QFETCH(QString, stored);
        QFETCH(double, time);
        QFETCH(QString, code);
        QString error;
        const std::optional<core::totp::Params> params = core::totp::parse(stored, &error);
        QVERIFY2(params, qPrintable(error));
        // At second 59 with a period of 30 the step number is 1, and the SHA1 code must be
        // 94287082.
        QCOMPARE(core::totp::code_at(*params, time).code, code);
    }

    // A bare secret means SHA1, six digits, thirty seconds: the last six digits of the vectors.
    void bare_secret_takes_the_defaults() {
        // Lower case and a trailing space are added on purpose: a secret pasted that way has to
        // parse as well.
        const std::optional<core::totp::Params> params = core::totp::parse(SHA1_SEED.toLower() + u' ');
        QVERIFY(params);
        QCOMPARE(params->digits, 6);
        QCOMPARE(params->period, 30);
        QCOMPARE(core::totp::code_at(*params, 59).code, QStringLiteral("287082"));
        // From 07081804 the last six digits are 081804. The code is text, so the leading zero
        // stays.
        QCOMPARE(core::totp::code_at(*params, 1111111109).code, QStringLiteral("081804"));
    }

    void seconds_left_count_down_to_the_next_code_data() {
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("left");
        // At 60 a new step has just begun and the full 30 seconds are left. Parts of a second
        // round up: 14.5 becomes 15 at 75.5, and 0.1 becomes 1 at 89.9, so a code still in force
        // does not show 0.
        QTest::newRow("step start") << 60.0 << 30;
        QTest::newRow("mid step") << 75.5 << 15;
        QTest::newRow("last second") << 89.9 << 1;
    }

    void seconds_left_count_down_to_the_next_code() {
        QFETCH(double, time);
        QFETCH(int, left);
        const std::optional<core::totp::Params> params = core::totp::parse(SHA1_SEED);
        QVERIFY(params);
        QCOMPARE(core::totp::code_at(*params, time).seconds_left, left);
    }

    void bad_secrets_are_clear_errors_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        const QString not_base32 = QStringLiteral("The one-time code secret is not valid base32.");
        QTest::newRow("empty") << QString() << not_base32;
        QTest::newRow("not base32") << QStringLiteral("hello world 1") << not_base32;
        // A missing secret gives the same message as one that cannot be decoded.
        QTest::newRow("uri without secret") << QStringLiteral("otpauth://totp/x?digits=6") << not_base32;
        QTest::newRow("counter based")
            << QStringLiteral("otpauth://hotp/x?secret=MZXW6YTB&counter=1")
            << QStringLiteral("Only otpauth://totp/ addresses give time-based codes.");
        QTest::newRow("md5") << QStringLiteral("otpauth://totp/x?secret=MZXW6YTB&algorithm=MD5")
                             << QStringLiteral("The one-time code algorithm must be SHA1, SHA256 or SHA512.");
        // One message covers both limits, the digits and the period.
        const QString range =
            QStringLiteral("The one-time code needs 6 to 8 digits and a period of 1 to 3600 seconds.");
        QTest::newRow("ten digits") << QStringLiteral("otpauth://totp/x?secret=MZXW6YTB&digits=10") << range;
        QTest::newRow("period 0") << QStringLiteral("otpauth://totp/x?secret=MZXW6YTB&period=0") << range;
        // 520 symbols are 65 full groups of valid base32, so the message must name the length and
        // not the encoding.
        QTest::newRow("secret too long")
            << QString(520, u'A') << QStringLiteral("The one-time code secret is too long.");
    }

    void bad_secrets_are_clear_errors() {
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!core::totp::parse(stored, &error));
        // Compares the whole message, so a change of wording in the parser has to be made here
        // too.
        QCOMPARE(error, message);
    }
};

QTEST_GUILESS_MAIN(TestCoreTotp)
#include "test_core_totp.moc"
