#pragma once

#include "core/crypto.h"

#include <QString>

namespace core {

class PasswordGenerator {
public:
    // Only a test hands in its own source, to know what each draw yields.
    explicit PasswordGenerator(crypto::RandomSource source = crypto::random_bytes);

    // Holds at least one lower-case letter and one character of each class switched on whenever
    // the length leaves room for them all; every such password is equally likely.
    QString generate(int length = 16, bool upper = true, bool numbers = true, bool symbols = true) const;

private:
    crypto::RandomSource _source;
};

// The strength of the generator's settings (not of one password).
struct Strength {
    int score = 0;
    QString label;  // "Weak", "Fair", "Good", "Strong"
    QString colour; // "#ef4444", ...
    QString hint;   // "Tip: ..." or empty
};

Strength strength_score(int length, bool upper, bool numbers, bool symbols);

} // namespace core
