/*
 * Turns the text stored for a one-time code into parameters, and those into the code shown. parse
 * takes either a URI or a bare secret; both paths decode the secret through secret_only and
 * base32_decode, and a URI then replaces the defaults for algorithm, digits and period. code_at
 * turns a time into a counter for hotp. Text that cannot be used gives nothing and a reason, while
 * a failed HMAC throws. The ranges are checked in parsing alone, so hand-made Params must keep to
 * them.
 */
#include "core/totp.h"

#include "core/store_error.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <array>
#include <cmath>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace core::totp {

namespace {
// A symbol's position is its five-bit value: A is 0, Z is 25, 2 is 26 and 7 is 31.
const QString ALPHABET = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
constexpr int MIN_DIGITS = 6;
// Ten digits would overflow the 32-bit modulus in hotp.
constexpr int MAX_DIGITS = 8;
constexpr int MAX_PERIOD = 3600;

// Callers may pass null when they do not want the reason.
void fail(QString* error, const QString& message) {
    if (error)
        *error = message;
}

const EVP_MD* digest_of(Algorithm algorithm) {
    switch (algorithm) {
    case Algorithm::sha256:
        return EVP_sha256();
    case Algorithm::sha512:
        return EVP_sha512();
    case Algorithm::sha1:
        break;
    }
    return EVP_sha1();
}

std::optional<Algorithm> algorithm_named(const QString& name) {
    const QString upper = name.toUpper();
    if (upper == QLatin1String("SHA1"))
        return Algorithm::sha1;
    if (upper == QLatin1String("SHA256"))
        return Algorithm::sha256;
    if (upper == QLatin1String("SHA512"))
        return Algorithm::sha512;
    return std::nullopt;
}

// A whole number in [low, high] from a query value; an absent value gives `fallback`.
std::optional<int> number_in(const QUrlQuery& query, const QString& key, int fallback, int low, int high) {
    // A key present with an empty value does not get the fallback: it fails toInt and is refused.
    if (!query.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const int value = query.queryItemValue(key).toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<Params> secret_only(const QString& text, QString* error) {
    const std::optional<QByteArray> secret = base32_decode(text);
    // Text of nothing but spaces, dashes or padding decodes to an empty array, not to a failure,
    // hence the second test.
    if (!secret || secret->isEmpty()) {
        fail(error, QStringLiteral("The one-time code secret is not valid base32."));
        return std::nullopt;
    }
    // The limit on text is not enough: 2048 symbols would decode to 1280 bytes.
    if (secret->size() > MAX_SECRET_BYTES) {
        fail(error, QStringLiteral("The one-time code secret is too long."));
        return std::nullopt;
    }
    Params params;
    params.secret = *secret;
    return params;
}

std::optional<Params> from_uri(const QString& text, QString* error) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().compare(QLatin1String("totp"), Qt::CaseInsensitive) != 0) {
        fail(error, QStringLiteral("Only otpauth://totp/ addresses give time-based codes."));
        return std::nullopt;
    }
    const QUrlQuery query(url);
    // Fully decoded, so padding written as %3D arrives as "=". A missing secret comes back empty
    // and is refused.
    std::optional<Params> params =
        secret_only(query.queryItemValue(QStringLiteral("secret"), QUrl::FullyDecoded), error);
    if (!params)
        return std::nullopt;
    if (query.hasQueryItem(QStringLiteral("algorithm"))) {
        const std::optional<Algorithm> algorithm =
            algorithm_named(query.queryItemValue(QStringLiteral("algorithm")));
        // An unknown name is refused, as falling back to SHA1 would show codes that look right but
        // do not match.
        if (!algorithm) {
            fail(error, QStringLiteral("The one-time code algorithm must be SHA1, SHA256 or SHA512."));
            return std::nullopt;
        }
        params->algorithm = *algorithm;
    }
    const std::optional<int> digits = number_in(query, QStringLiteral("digits"), 6, MIN_DIGITS, MAX_DIGITS);
    const std::optional<int> period = number_in(query, QStringLiteral("period"), 30, 1, MAX_PERIOD);
    if (!digits || !period) {
        fail(error,
             QStringLiteral("The one-time code needs 6 to 8 digits and a period of 1 to 3600 seconds."));
        return std::nullopt;
    }
    params->digits = *digits;
    params->period = *period;
    return params;
}
} // namespace

std::optional<QByteArray> base32_decode(const QString& text) {
    if (text.size() > MAX_STORED_LENGTH)
        return std::nullopt;
    QString symbols;
    for (const QChar c : text)
        if (c != u' ' && c != u'-')
            symbols.append(c.toUpper());
    // Only trailing padding is dropped; a "=" further in fails the alphabet lookup.
    while (symbols.endsWith(u'='))
        symbols.chop(1);
    // Five bits a symbol: a final group of 1, 3 or 6 symbols cannot end on a whole byte.
    const qsizetype rest = symbols.size() % 8;
    if (rest == 1 || rest == 3 || rest == 6)
        return std::nullopt;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : symbols) {
        const qsizetype value = ALPHABET.indexOf(c);
        if (value < 0)
            return std::nullopt;
        // For "MY", 12 and 24 make 408 in ten bits; shifting out the two spare bits gives the byte
        // 102. Spare bits left at the end are dropped.
        buffer = (buffer << 5) | static_cast<quint32>(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return bytes;
}

std::optional<Params> parse(const QString& stored, QString* error) {
    const QString text = stored.trimmed();
    // Checked ahead of base32_decode, which would refuse the length too, but with the reason of
    // invalid base32.
    if (text.size() > MAX_STORED_LENGTH) {
        fail(error, QStringLiteral("The one-time code secret is too long."));
        return std::nullopt;
    }
    if (text.startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive))
        return from_uri(text, error);
    return secret_only(text, error);
}

QString hotp(const Params& params, quint64 counter) {
    std::array<unsigned char, 8> message{};
    // The counter goes in big-endian: 1 becomes seven zero bytes and then 01.
    for (int i = 7; i >= 0; --i) {
        message[static_cast<std::size_t>(i)] = static_cast<unsigned char>(counter & 0xff);
        counter >>= 8;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    if (!HMAC(digest_of(params.algorithm), params.secret.constData(), static_cast<int>(params.secret.size()),
              message.data(), message.size(), mac.data(), &length) ||
        length < 20)
        throw StoreError(QStringLiteral("The one-time code cannot be computed."));
    // Dynamic truncation: four bytes from the offset the last byte's low bits name.
    const unsigned offset = mac[length - 1] & 0x0f;
    // The offset is at most 15, so the last byte read is 18, within the 20 required above. Masking
    // the top bit leaves a 31-bit number.
    const quint32 binary =
        (static_cast<quint32>(mac[offset] & 0x7f) << 24) | (static_cast<quint32>(mac[offset + 1]) << 16) |
        (static_cast<quint32>(mac[offset + 2]) << 8) | static_cast<quint32>(mac[offset + 3]);
    quint32 modulus = 1;
    for (int i = 0; i < params.digits; ++i)
        modulus *= 10;
    // With 6 digits, 1000042 leaves 42, shown as "000042".
    return QString::number(binary % modulus).rightJustified(params.digits, u'0');
}

Code code_at(const Params& params, double now) {
    // Times before the epoch count as 0, since a negative one would wrap into a huge counter.
    const qint64 seconds = std::max<qint64>(0, static_cast<qint64>(std::floor(now)));
    // With a period of 30, second 59 gives counter 1 and 1 second left; second 60 gives counter 2
    // and 30 left. The period must not be zero.
    return {hotp(params, static_cast<quint64>(seconds / params.period)),
            static_cast<int>(params.period - seconds % params.period)};
}

} // namespace core::totp
