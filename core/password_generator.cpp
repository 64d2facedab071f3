#include "core/password_generator.h"

#include "core/crypto.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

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
} // namespace

QString PasswordGenerator::generate(int length, bool upper, bool numbers, bool symbols) const {
    QString alphabet = LOWER;
    if (upper)
        alphabet += UPPER;
    if (numbers)
        alphabet += DIGITS;
    if (symbols)
        alphabet += SYMBOLS;
    QString password;
    password.reserve(std::max(length, 0));
    for (int i = 0; i < length; ++i)
        password += alphabet.at(
            static_cast<qsizetype>(crypto::random_below(static_cast<std::uint32_t>(alphabet.size()))));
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
