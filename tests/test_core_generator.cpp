#include "core/password_generator.h"
#include "support/test_home.h"

#include <QHash>
#include <QtTest>

namespace {
const QString LOWER = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString UPPER = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString DIGITS = QStringLiteral("0123456789");
const QString SYMBOLS = QStringLiteral("!@#$%^&*()_+-=[]{}");
} // namespace

class TestCoreGenerator : public QObject {
    Q_OBJECT
private slots:
    void alphabet_follows_the_switches_data() {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<QString>("alphabet");
        for (int mask = 0; mask < 8; ++mask) {
            const bool upper = mask & 1, numbers = mask & 2, symbols = mask & 4;
            const QString alphabet = LOWER + (upper ? UPPER : QString()) + (numbers ? DIGITS : QString()) +
                                     (symbols ? SYMBOLS : QString());
            QTest::addRow("%d chars", int(alphabet.size())) << upper << numbers << symbols << alphabet;
        }
    }

    // 2000 draws leave a character of an 80-letter alphabet unseen with chance below 1e-9.
    void alphabet_follows_the_switches() {
        testing_support::TestHome home;
        QFETCH(bool, upper);
        QFETCH(bool, numbers);
        QFETCH(bool, symbols);
        QFETCH(QString, alphabet);
        const QString password = core::PasswordGenerator().generate(2000, upper, numbers, symbols);
        QCOMPARE(password.size(), 2000);
        for (const QChar c : password)
            QVERIFY2(alphabet.contains(c), qPrintable(QString(c)));
        for (const QChar c : alphabet)
            QVERIFY2(password.contains(c), qPrintable(QString(c)));
    }

    void lengths_and_defaults() {
        testing_support::TestHome home;
        const core::PasswordGenerator generator;
        QCOMPARE(generator.generate(0), QString());
        QCOMPARE(generator.generate(-3), QString());
        QCOMPARE(generator.generate().size(), 16);
        const QString lower = generator.generate(12, false, false, false);
        QCOMPARE(lower.size(), 12);
        for (const QChar c : lower)
            QVERIFY(LOWER.contains(c));
    }

    // Chi-square over 80 characters (79 degrees of freedom): 180 is exceeded by chance with
    // probability 7.5e-10, while a modulo-reduced byte (16 letters a third more likely) lands in the
    // thousands.
    void characters_are_equally_likely() {
        testing_support::TestHome home;
        const int per_char = 1000;
        const QString alphabet = LOWER + UPPER + DIGITS + SYMBOLS;
        const QString password =
            core::PasswordGenerator().generate(per_char * alphabet.size(), true, true, true);
        QHash<QChar, int> counts;
        for (const QChar c : password)
            ++counts[c];
        double chi_square = 0;
        for (const QChar c : alphabet) {
            const double diff = counts.value(c) - per_char;
            chi_square += diff * diff / per_char;
        }
        QVERIFY2(chi_square < 180.0, qPrintable(QString::number(chi_square)));
    }

    void strength_bands_and_hints_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("hint");
        QTest::newRow("defaults") << 16 << true << true << true << 47 << "Fair"
                                  << "#f59e0b"
                                  << "";
        QTest::newRow("8 none") << 8 << false << false << false << 8 << "Weak"
                                << "#ef4444"
                                << "Tip: increase length, add uppercase, add numbers, add symbols";
        QTest::newRow("46 all") << 46 << true << true << true << 80 << "Strong"
                                << "#22c55e"
                                << "";
        QTest::newRow("45 all") << 45 << true << true << true << 79 << "Good"
                                << "#a855f7"
                                << "";
        QTest::newRow("64 one") << 64 << false << true << false << 80 << "Strong"
                                << "#22c55e"
                                << "Tip: add uppercase, add symbols";
        QTest::newRow("63 one") << 63 << true << false << false << 78 << "Good"
                                << "#a855f7"
                                << "Tip: add numbers, add symbols";
        QTest::newRow("16 no symbols") << 16 << true << true << false << 37 << "Fair"
                                       << "#f59e0b"
                                       << "Tip: add symbols";
        QTest::newRow("31 none") << 31 << false << false << false << 33 << "Weak"
                                 << "#ef4444"
                                 << "Tip: add uppercase, add numbers, add symbols";
        QTest::newRow("32 none") << 32 << false << false << false << 35 << "Fair"
                                 << "#f59e0b"
                                 << "Tip: add uppercase, add numbers, add symbols";
        QTest::newRow("55 none") << 55 << false << false << false << 60 << "Good"
                                 << "#a855f7"
                                 << "Tip: add uppercase, add numbers, add symbols";
        QTest::newRow("64 all") << 64 << true << true << true << 100 << "Strong"
                                << "#22c55e"
                                << "";
        QTest::newRow("15 all") << 15 << true << true << true << 46 << "Fair"
                                << "#f59e0b"
                                << "Tip: increase length";
    }

    void strength_bands_and_hints() {
        testing_support::TestHome home;
        QFETCH(int, length);
        QFETCH(bool, upper);
        QFETCH(bool, numbers);
        QFETCH(bool, symbols);
        const core::Strength strength = core::strength_score(length, upper, numbers, symbols);
        QTEST(strength.score, "score");
        QTEST(strength.label, "label");
        QTEST(strength.colour, "colour");
        QTEST(strength.hint, "hint");
    }
};

QTEST_GUILESS_MAIN(TestCoreGenerator)
#include "test_core_generator.moc"
