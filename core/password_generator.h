#pragma once

#include <QString>

namespace core {

class PasswordGenerator {
public:
    QString generate(int length = 16, bool upper = true, bool numbers = true, bool symbols = true) const;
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
