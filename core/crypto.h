#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace core::crypto {

// A 256-bit key in a fixed buffer that is wiped when it goes away.
struct Key {
    std::array<unsigned char, 32> bytes{};
    Key() = default;
    Key(const Key& other) = default;
    Key& operator=(const Key& other) = default;
    ~Key();
    void wipe();
};

// Overwrites the bytes of a buffer this code alone holds (plain text of a sealed file) before it is freed.
void wipe(QByteArray& bytes);

// Cryptographically secure random bytes (OpenSSL RAND_bytes); throws StoreError on failure.
QByteArray random_bytes(int count);
// `byte_count` random bytes as lower-case hex (ids: 8 bytes, salts: 32 bytes).
QString random_hex(int byte_count);
// Hands out `count` random bytes a call. The program always draws from random_bytes; a test
// hands in fixed bytes to pin down what each draw yields.
using RandomSource = std::function<QByteArray(int count)>;
// A uniform random integer in [0, bound), by rejection sampling over the fewest whole bytes that
// reach bound, read most significant first. bound > 0.
std::uint32_t random_below(std::uint32_t bound, const RandomSource& source = random_bytes);

// PBKDF2-HMAC-SHA256, 32 bytes, as 64 lower-case hex digits.
QString pbkdf2_sha256_hex(const QByteArray& password, const QByteArray& salt, int iterations);

// Argon2id (t = 3, m = 64 MiB, p = 4) over the password's UTF-8 bytes with the salt
// SHA-256("QuillVane storage key" || salt_text).
Key derive_storage_key(const QByteArray& password_utf8, const QByteArray& salt_text);

QString sha256_hex(const QByteArray& data);
QString md5_hex(const QByteArray& data);

// Sealed container: "QVS", version 1, 12-byte nonce, AES-256-GCM ciphertext, 16-byte tag.
// The additional data binds the header and the file's own name.
QByteArray seal(const Key& key, const QByteArray& plaintext, const QByteArray& file_name);
// The size of the container seal makes of `plaintext_size` bytes (GCM adds no padding).
qint64 sealed_size(qint64 plaintext_size);
// Throws StoreError("{file_name} cannot be opened") on any refusal.
QByteArray open(const Key& key, const QByteArray& container, const QByteArray& file_name);
// The same, with nothing for a container that is refused (damaged, another key or another file's);
// only a failure of the cryptographic library itself is a StoreError.
std::optional<QByteArray> try_open(const Key& key, const QByteArray& container, const QByteArray& file_name);

} // namespace core::crypto
