#include "core/password_generator.h"

#include "core/crypto.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

namespace core {

namespace {
const QString LOWER = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString UPPER = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString DIGITS = QStringLiteral("0123456789");
const QString SYMBOLS = QStringLiteral("!@#$%^&*()_+-=[]{}");

struct Band {
    int below; // first score past the band
    const char* label;
    const char* colour;
};
constexpr Band BANDS[] = {{35, "Weak", "#ef4444"},
                          {60, "Fair", "#f59e0b"},
                          {80, "Good", "#a855f7"},
                          {INT_MAX, "Strong", "#22c55e"}};

// The parts of the alphabet in its order: lower case always, then each class switched on.
QStringList classes_of(bool upper, bool numbers, bool symbols) {
    QStringList classes{LOWER};
    if (upper)
        classes << UPPER;
    if (numbers)
        classes << DIGITS;
    if (symbols)
        classes << SYMBOLS;
    return classes;
}

bool holds_each(const QString& password, const QStringList& classes) {
    return std::all_of(classes.begin(), classes.end(), [&](const QString& cls) {
        return std::any_of(password.begin(), password.end(), [&](QChar c) { return cls.contains(c); });
    });
}
} // namespace

PasswordGenerator::PasswordGenerator(crypto::RandomSource source) : _source(std::move(source)) {}

QString PasswordGenerator::generate(int length, bool upper, bool numbers, bool symbols) const {
    const QStringList classes = classes_of(upper, numbers, symbols);
    const QString alphabet = classes.join(QString());
    // Whole passwords are drawn again until one holds every class: that keeps each of them equally
    // likely, where placing one character per class would not. A length too short for all the
    // classes (the window never asks for one) is drawn as it comes. Each draw overwrites the one
    // before, so no refused password is left in freed memory.
    const bool every_class = length >= classes.size();
    QString password(std::max(length, 0), QChar());
    do {
        for (QChar& c : password)
            c = alphabet.at(static_cast<qsizetype>(
                crypto::random_below(static_cast<std::uint32_t>(alphabet.size()), _source)));
    } while (every_class && !holds_each(password, classes));
    return password;
}

Strength strength_score(int length, bool upper, bool numbers, bool symbols) {
    const int switches = int(upper) + int(numbers) + int(symbols);
    Strength strength;
    // floor(70 * L / 64) exactly, also below zero where integer division would round up.
    const int length_part = static_cast<int>(std::floor(35.0 * length / 32.0));
    strength.score = std::min(100, length_part + 10 * switches);
    const Band& band = *std::find_if(std::begin(BANDS), std::end(BANDS),
                                     [&](const Band& b) { return strength.score < b.below; });
    strength.label = QLatin1String(band.label);
    strength.colour = QLatin1String(band.colour);

    QStringList hints;
    if (length < 16)
        hints << QStringLiteral("increase length");
    if (!upper)
        hints << QStringLiteral("add uppercase");
    if (!numbers)
        hints << QStringLiteral("add numbers");
    if (!symbols)
        hints << QStringLiteral("add symbols");
    if (!hints.isEmpty())
        strength.hint = QStringLiteral("Tip: ") + hints.join(QStringLiteral(", "));
    return strength;
}

} // namespace core
