/*
 * Checks the password generator and the strength score. Tests on the default random source look at
 * properties that hold for any draw: length, alphabet, presence of each switched class and an even
 * spread. Tests on FixedRandom feed chosen bytes and expect an exact password, which pins down how
 * bytes become characters and when they are drawn again. The alphabet is built from the four
 * constants in their order, and the byte rows depend on that order.
 */
#include "core/password_generator.h"
#include "support/fixed_random.h"
#include "support/test_home.h"

#include <QHash>
#include <QtTest>

namespace {
// The order within and between these four strings fixes each character's index. With everything
// switched on, 'a' is 0, 'A' is 26, '0' is 52 and '!' is 62, and the total is 26 + 26 + 10 + 18 =
// 80.
const QString LOWER = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString UPPER = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString DIGITS = QStringLiteral("0123456789");
const QString SYMBOLS = QStringLiteral("!@#$%^&*()_+-=[]{}");

// The parts of the alphabet, in its order, for the switches upper, numbers and symbols.
QStringList classes_of(bool upper, bool numbers, bool symbols) {
    // Lower case has no switch and is in every alphabet.
    QStringList classes{LOWER, upper ? UPPER : QString(), numbers ? DIGITS : QString(),
                        symbols ? SYMBOLS : QString()};
    // A class switched off is an empty string here; left in, it would count as a class that no
    // password can satisfy.
    classes.removeAll(QString());
    return classes;
}

// The index bytes that draw `password` from `alphabet`, one byte a character.
QByteArray indexes_of(const QString& password, const QString& alphabet) {
    // An index is smaller than the alphabet's size, so as a byte it is neither refused nor changed
    // by the reduction. In lower case + digits + symbols "a1!" gives 0, 27 and 36. The password
    // may only use characters of the alphabet, as indexOf gives -1 for others.
    QByteArray bytes;
    for (const QChar c : password)
        bytes.append(static_cast<char>(alphabet.indexOf(c)));
    return bytes;
}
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
            // Bit 0 is upper case, bit 1 numbers, bit 2 symbols, so the eight masks cover every
            // combination of the switches.
            const bool upper = mask & 1, numbers = mask & 2, symbols = mask & 4;
            const QString alphabet = LOWER + (upper ? UPPER : QString()) + (numbers ? DIGITS : QString()) +
                                     (symbols ? SYMBOLS : QString());
            // The size can serve as the row's name because the eight alphabets have different
            // sizes: 26, 52, 36, 62, 44, 70, 54 and 80.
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
        // The two loops check both directions: nothing outside the alphabet appears, and nothing
        // in it is left out.
        for (const QChar c : password)
            QVERIFY2(alphabet.contains(c), qPrintable(QString(c)));
        for (const QChar c : alphabet)
            QVERIFY2(password.contains(c), qPrintable(QString(c)));
    }

    void every_switched_class_occurs_data() {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<int>("length");
        for (int mask = 0; mask < 8; ++mask)
            for (const int length : {8, 9, 16, 64}) {
                const bool upper = mask & 1, numbers = mask & 2, symbols = mask & 4;
                QTest::addRow("lower%s%s%s, %d", upper ? "+upper" : "", numbers ? "+digits" : "",
                              symbols ? "+symbols" : "", length)
                    << upper << numbers << symbols << length;
            }
    }

    // At length 8 with all four classes about half of all uniform draws miss one, so a generator
    // that does not insist fails here at once.
    void every_switched_class_occurs() {
        testing_support::TestHome home;
        QFETCH(bool, upper);
        QFETCH(bool, numbers);
        QFETCH(bool, symbols);
        QFETCH(int, length);
        const QStringList classes = classes_of(upper, numbers, symbols);
        const QString alphabet = classes.join(QString());
        const core::PasswordGenerator generator;
        // Repeated because a single draw can hold every class by luck, even from a generator that
        // does not look for them.
        for (int draw = 0; draw < 300; ++draw) {
            const QString password = generator.generate(length, upper, numbers, symbols);
            QCOMPARE(password.size(), length);
            for (const QChar c : password)
                QVERIFY2(alphabet.contains(c), qPrintable(password));
            // Asks for at least one character of each class; where in the password it stands is
            // left open.
            for (const QString& cls : classes)
                QVERIFY2(
                    std::any_of(password.begin(), password.end(), [&](QChar c) { return cls.contains(c); }),
                    qPrintable(password + QStringLiteral(" lacks one of ") + cls));
        }
    }

    void fixed_bytes_give_known_passwords_data() {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString all = LOWER + UPPER + DIGITS + SYMBOLS;
        const QString upper_numbers = LOWER + UPPER + DIGITS;
        const QString numbers_symbols = LOWER + DIGITS + SYMBOLS;
        // A whole password that misses a class is refused, and the next one is returned as drawn.
        QTest::newRow("no symbol: drawn again")
            << true << true << true << indexes_of("abcABC01", all) + indexes_of("xY9}mN2!", all)
            << "xY9}mN2!";
        // "ABCD1234" has upper case and digits but no lower case, so all eight characters are
        // dropped, not just one replaced.
        QTest::newRow("no lower case: drawn again")
            << true << true << false
            << indexes_of("ABCD1234", upper_numbers) + indexes_of("ABCD123z", upper_numbers) << "ABCD123z";
        // The first draw lacks a digit and a symbol, the second lower case and a symbol. Only the
        // third has all three classes, so the refusal must be repeated as often as needed.
        QTest::newRow("twice refused")
            << false << true << true
            << indexes_of("aaaaaaaa", numbers_symbols) + indexes_of("11111111", numbers_symbols) +
                   indexes_of("a1!aaaaa", numbers_symbols)
            << "a1!aaaaa";
        // With a single class in the alphabet no draw can miss one, so eight bytes are enough.
        QTest::newRow("lower case only: the first draw stands")
            << false << false << false << indexes_of("qwertyui", LOWER) << "qwertyui";
        // One byte a character, reduced by the alphabet's size; bytes from the largest multiple of
        // that size up would favour the first characters and are drawn again.
        QTest::newRow("80 letters: from 240 drawn again")
            << true << true << true << QByteArray::fromHex("f0ff004f506aef84a0de") << "a}aA}0a!";
        // f8 is 248 and is skipped; f7 is 247, the highest byte kept, and 247 - 3 * 62 = 61 gives
        // '9'. 3e is 62 and wraps to 'a', 1a is 26 and gives 'A'.
        QTest::newRow("62 letters: from 248 drawn again")
            << true << true << false << QByteArray::fromHex("f8f73e1a0000000000") << "9aAaaaaa";
        // d8 is 216 and is skipped; d7 is 215, and 215 - 3 * 54 = 53 gives '}', the last
        // character. The ff near the end shows that a byte is also skipped when only one character
        // is still wanted.
        QTest::newRow("54 letters: from 216 drawn again")
            << false << true << true << QByteArray::fromHex("d8d71a0000000000ff00") << "}0aaaaaa";
        // ea and ff are skipped; e9 is 233, and 233 - 8 * 26 = 25 gives 'z'. Further on 3f is 63,
        // and 63 - 2 * 26 = 11 gives 'l'.
        QTest::newRow("26 letters: from 234 drawn again")
            << false << false << false << QByteArray::fromHex("eaffe91a00193fcf011b") << "zaazlzbb";
    }

    void fixed_bytes_give_known_passwords() {
        QFETCH(bool, upper);
        QFETCH(bool, numbers);
        QFETCH(bool, symbols);
        QFETCH(QByteArray, bytes);
        const testing_support::FixedRandom random(bytes);
        QTEST(core::PasswordGenerator(random.source()).generate(8, upper, numbers, symbols), "expected");
        QCOMPARE(random.unused(), 0); // nothing drawn past the password returned
    }

    void lengths_and_defaults() {
        testing_support::TestHome home;
        const core::PasswordGenerator generator;
        // A length of zero or below gives an empty password, not an error.
        QCOMPARE(generator.generate(0), QString());
        QCOMPARE(generator.generate(-3), QString());
        // Without arguments the length is 16.
        QCOMPARE(generator.generate().size(), 16);
        // With every switch off the alphabet is still lower case, so a password can be made.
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
        // 80,000 characters in one password. At this length a missing class is practically
        // impossible, so the rule that refuses such draws does not skew the counts.
        const QString password =
            core::PasswordGenerator().generate(per_char * alphabet.size(), true, true, true);
        QHash<QChar, int> counts;
        for (const QChar c : password)
            ++counts[c];
        double chi_square = 0;
        // Runs over the alphabet and not over the counts, so a character that never appeared is
        // included: its count is 0 and it adds 1000 * 1000 / 1000 = 1000, enough to fail alone. A
        // character seen 1030 times adds 0.9.
        for (const QChar c : alphabet) {
            const double diff = counts.value(c) - per_char;
            chi_square += diff * diff / per_char;
        }
        QVERIFY2(chi_square < 180.0, qPrintable(QString::number(chi_square)));
    }

    // The scores in these rows equal 70 * length / 64 plus 10 for each of the three switches that
    // is on, with the fraction dropped. For length 16 with all switches that is 17.5 + 30, so 47.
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
        // Every hint at once, which fixes their order and the commas between them.
        QTest::newRow("8 none") << 8 << false << false << false << 8 << "Weak"
                                << "#ef4444"
                                << "Tip: increase length, add uppercase, add numbers, add symbols";
        // This row and the next stand on both sides of the step to "Strong": 50.3 + 30 gives 80,
        // 49.2 + 30 gives 79.
        QTest::newRow("46 all") << 46 << true << true << true << 80 << "Strong"
                                << "#22c55e"
                                << "";
        QTest::newRow("45 all") << 45 << true << true << true << 79 << "Good"
                                << "#a855f7"
                                << "";
        // Hints follow the settings and not the band, so a "Strong" result can still carry some.
        QTest::newRow("64 one") << 64 << false << true << false << 80 << "Strong"
                                << "#22c55e"
                                << "Tip: add uppercase, add symbols";
        QTest::newRow("63 one") << 63 << true << false << false << 78 << "Good"
                                << "#a855f7"
                                << "Tip: add numbers, add symbols";
        QTest::newRow("16 no symbols") << 16 << true << true << false << 37 << "Fair"
                                       << "#f59e0b"
                                       << "Tip: add symbols";
        // This row and the next stand on both sides of the step from "Weak" to "Fair", at 33 and
        // 35.
        QTest::newRow("31 none") << 31 << false << false << false << 33 << "Weak"
                                 << "#ef4444"
                                 << "Tip: add uppercase, add numbers, add symbols";
        QTest::newRow("32 none") << 32 << false << false << false << 35 << "Fair"
                                 << "#f59e0b"
                                 << "Tip: add uppercase, add numbers, add symbols";
        QTest::newRow("55 none") << 55 << false << false << false << 60 << "Good"
                                 << "#a855f7"
                                 << "Tip: add uppercase, add numbers, add symbols";
        // The top of the scale: 70 for the length and 30 for the switches.
        QTest::newRow("64 all") << 64 << true << true << true << 100 << "Strong"
                                << "#22c55e"
                                << "";
        // One character below the default length is enough to bring the length hint; at 16 it is
        // absent.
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
        // Rates the settings alone; no password is generated or passed in.
        const core::Strength strength = core::strength_score(length, upper, numbers, symbols);
        QTEST(strength.score, "score");
        QTEST(strength.label, "label");
        QTEST(strength.colour, "colour");
        QTEST(strength.hint, "hint");
    }
};

QTEST_GUILESS_MAIN(TestCoreGenerator)
#include "test_core_generator.moc"
