#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// Time-based one-time codes (RFC 6238 over the HOTP of RFC 4226), from the secret an entry keeps
// in its `totp` key: an otpauth://totp/ URI or a bare base32 secret.
namespace core::totp {

enum class Algorithm { sha1, sha256, sha512 };

struct Params {
    QByteArray secret;
    Algorithm algorithm = Algorithm::sha1;
    int digits = 6;
    int period = 30; // seconds
};

struct Code {
    QString code;
    int seconds_left = 0; // until the next code, 1 to period
};

// The longest stored text and secret that are read; far above what any issuer hands out.
constexpr int MAX_STORED_LENGTH = 2048;
constexpr int MAX_SECRET_BYTES = 256;

// RFC 4648 base32, case-insensitive, with or without "=" padding; spaces and dashes between the
// groups are ignored. Nothing for any other character or an impossible length.
std::optional<QByteArray> base32_decode(const QString& text);

// The parameters of a stored secret; nothing, and the reason in `error`, when it is not one.
std::optional<Params> parse(const QString& stored, QString* error = nullptr);

// The code for a counter value (HOTP), zero-padded to the digits.
QString hotp(const Params& params, quint64 counter);

// The code at a time in seconds since the epoch, and how long it still holds.
Code code_at(const Params& params, double now);

} // namespace core::totp
