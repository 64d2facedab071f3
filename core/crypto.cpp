/*
 * Wraps OpenSSL and libargon2: random draws, hashes, key derivation and sealed containers, with a
 * library failure turned into a StoreError. A Key, such as derive_storage_key() makes, goes into
 * seal() and later into try_open(); open() is try_open() with a refusal thrown instead of
 * returned. Sealing and opening share the header and the size constants, and must agree on the
 * layout and on the additional data.
 */
#include "core/crypto.h"

#include "core/store_error.h"

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>

namespace core::crypto {

namespace {

constexpr int PBKDF2_LENGTH = 32;
// These costs and the context text below all enter the derived key: changing one gives another key
// for the same password, and containers sealed under the old key no longer open.
constexpr std::uint32_t ARGON2_TIME = 3;
constexpr std::uint32_t ARGON2_MEMORY_KIB = 64 * 1024;
constexpr std::uint32_t ARGON2_LANES = 4;
constexpr char STORAGE_KEY_CONTEXT[] = "QuillVane storage key";

constexpr char MAGIC[] = {'Q', 'V', 'S'};
constexpr unsigned char VERSION = 1;
// The three MAGIC bytes and the version byte. header() must yield exactly this many, since
// try_open() finds the nonce by this offset.
constexpr int HEADER_SIZE = 4;
constexpr int NONCE_SIZE = 12;
constexpr int TAG_SIZE = 16;

[[noreturn]] void fail(const char* what) {
    throw StoreError(QStringLiteral("Cryptographic operation failed: %1.").arg(QLatin1String(what)));
}

void check(int ok, const char* what) {
    // OpenSSL signals failure by 0 or, in some calls, a negative number, so only 1 passes.
    if (ok != 1)
        fail(what);
}

const unsigned char* bytes_of(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes_of(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

QString to_hex(const QByteArray& raw) {
    return QString::fromLatin1(raw.toHex());
}

QByteArray digest(const EVP_MD* type, const QByteArray& data) {
    // Room for the longest digest, cut afterwards to the reported length: 32 bytes for SHA-256, 16
    // for MD5.
    QByteArray out(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    check(EVP_Digest(data.constData(), static_cast<std::size_t>(data.size()), bytes_of(out), &length, type,
                     nullptr),
          "digest");
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext new_context() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        fail("cipher context");
    return context;
}

int checked_length(qsizetype size) {
    // OpenSSL takes these lengths as int; a plain cast of a larger size would give a wrong or
    // negative length.
    if (size > std::numeric_limits<int>::max())
        fail("data too large");
    return static_cast<int>(size);
}

QByteArray header() {
    QByteArray bytes(MAGIC, sizeof MAGIC);
    bytes.append(static_cast<char>(VERSION));
    return bytes;
}

} // namespace

void wipe(QByteArray& bytes) {
    // OPENSSL_cleanse is not optimised away, as a memset just before a free can be. data()
    // detaches a shared array first, so the caller must hold the only reference for the original
    // bytes to be overwritten.
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

QByteArray random_bytes(int count) {
    QByteArray out(count, '\0');
    if (count > 0)
        check(RAND_bytes(bytes_of(out), count), "random bytes");
    return out;
}

QString random_hex(int byte_count) {
    return to_hex(random_bytes(byte_count));
}

std::uint32_t random_below(std::uint32_t bound, const RandomSource& source) {
    if (bound == 0)
        fail("empty range");
    // Finds the fewest bytes that cover bound: 256 still fits one, 257 takes two. The range has 64
    // bits because a large 32-bit bound needs the full 2^32.
    int width = 1;
    std::uint64_t range = 256;
    while (range < bound) {
        range <<= 8;
        ++width;
    }
    // Values at or above the largest multiple of bound would favour the low results: draw again.
    const std::uint64_t limit = range - range % bound;
    // For bound 10, one byte is drawn and limit is 250: 249 gives 9, while 250 to 255 are drawn
    // again because they would make 0 to 5 likelier.
    for (;;) {
        QByteArray bytes = source(width);
        if (bytes.size() != width)
            fail("random bytes");
        // The unsigned cast keeps a byte of 0x80 or more from spreading its sign over the earlier
        // bytes; 0x01 then 0x2C gives 300.
        std::uint64_t value = 0;
        for (const char byte : bytes)
            value = value << 8 | static_cast<unsigned char>(byte);
        // They tell which character a password gets: no copy of them stays behind.
        wipe(bytes);
        if (value < limit)
            return static_cast<std::uint32_t>(value % bound);
    }
}

QString pbkdf2_sha256_hex(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(PBKDF2_LENGTH, '\0');
    check(PKCS5_PBKDF2_HMAC(password.constData(), checked_length(password.size()), bytes_of(salt),
                            checked_length(salt.size()), iterations, EVP_sha256(), PBKDF2_LENGTH,
                            bytes_of(out)),
          "PBKDF2");
    const QString hex = to_hex(out);
    wipe(out);
    return hex;
}

Key derive_storage_key(const QByteArray& password_utf8, const QByteArray& salt_text) {
    // Hashing gives Argon2 a 32-byte salt whatever the length of salt_text, and the context text
    // makes it differ from a plain hash of salt_text.
    const QByteArray salt = digest(EVP_sha256(), QByteArray(STORAGE_KEY_CONTEXT) + salt_text);
    Key key;
    // libargon2 overwrites its 64 MiB of blocks and its own copy of the output before it frees them
    // (its internal wipe is on unless the library is built without it).
    const int status =
        argon2id_hash_raw(ARGON2_TIME, ARGON2_MEMORY_KIB, ARGON2_LANES, password_utf8.constData(),
                          static_cast<std::size_t>(password_utf8.size()), salt.constData(),
                          static_cast<std::size_t>(salt.size()), key.bytes.data(), key.bytes.size());
    if (status != ARGON2_OK)
        fail(argon2_error_message(status));
    return key;
}

QString sha256_hex(const QByteArray& data) {
    return to_hex(digest(EVP_sha256(), data));
}

QString md5_hex(const QByteArray& data) {
    return to_hex(digest(EVP_md5(), data));
}

qint64 sealed_size(qint64 plaintext_size) {
    // 100 bytes of plain text make 4 + 12 + 100 + 16 = 132; empty text makes 32, the least
    // try_open() accepts.
    return HEADER_SIZE + NONCE_SIZE + plaintext_size + TAG_SIZE;
}

QByteArray seal(const Key& key, const QByteArray& plaintext, const QByteArray& file_name) {
    const QByteArray head = header();
    // GCM must not meet the same nonce twice under one key, so each call draws a fresh one.
    const QByteArray nonce = random_bytes(NONCE_SIZE);
    // The name is authenticated but not stored: a container opened under another file name is
    // refused.
    const QByteArray aad = head + file_name;

    QByteArray out = head + nonce;
    const qsizetype body_start = out.size();
    out.resize(body_start + plaintext.size() + TAG_SIZE);
    // Taken after the resize, which may move the buffer.
    unsigned char* body = bytes_of(out) + body_start;

    const CipherContext context = new_context();
    int length = 0;
    // The cipher is chosen first, without key or nonce, because the nonce length has to be set on
    // a chosen cipher and before the nonce is read.
    check(EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr), "encrypt init");
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr), "nonce length");
    check(EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.bytes.data(), bytes_of(nonce)),
          "encrypt key");
    // A null output marks the input as additional data; it has to go in before the text.
    check(EVP_EncryptUpdate(context.get(), nullptr, &length, bytes_of(aad), checked_length(aad.size())),
          "encrypt additional data");
    check(EVP_EncryptUpdate(context.get(), body, &length, bytes_of(plaintext),
                            checked_length(plaintext.size())),
          "encrypt");
    int final_length = 0;
    // GCM writes no bytes here, but this call completes the tag, which can be read only
    // afterwards.
    check(EVP_EncryptFinal_ex(context.get(), body + length, &final_length), "encrypt final");
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TAG_SIZE, body + plaintext.size()), "tag");
    return out;
}

QByteArray open(const Key& key, const QByteArray& container, const QByteArray& file_name) {
    std::optional<QByteArray> plaintext = try_open(key, container, file_name);
    if (!plaintext)
        throw StoreError(QStringLiteral("%1 cannot be opened.").arg(QString::fromUtf8(file_name)));
    return std::move(*plaintext);
}

std::optional<QByteArray> try_open(const Key& key, const QByteArray& container, const QByteArray& file_name) {
    // This also keeps body_length from going below zero. Another version byte is refused like a
    // wrong magic.
    if (container.size() < HEADER_SIZE + NONCE_SIZE + TAG_SIZE || !container.startsWith(header()))
        return std::nullopt;

    const QByteArray aad = header() + file_name;
    const unsigned char* nonce = bytes_of(container) + HEADER_SIZE;
    const unsigned char* body = nonce + NONCE_SIZE;
    const int body_length = checked_length(container.size() - HEADER_SIZE - NONCE_SIZE - TAG_SIZE);
    QByteArray tag = container.right(TAG_SIZE);

    QByteArray plaintext(body_length, '\0');
    const CipherContext context = new_context();
    int length = 0;
    check(EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr), "decrypt init");
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr), "nonce length");
    check(EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.bytes.data(), nonce), "decrypt key");
    check(EVP_DecryptUpdate(context.get(), nullptr, &length, bytes_of(aad), checked_length(aad.size())),
          "decrypt additional data");
    // What this writes is not yet authenticated; the final call below decides whether it may leave
    // the function.
    check(EVP_DecryptUpdate(context.get(), bytes_of(plaintext), &length, body, body_length), "decrypt");
    // Must be set before the final call, which compares it with the tag computed from the data.
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TAG_SIZE, bytes_of(tag)), "tag");
    int final_length = 0;
    if (EVP_DecryptFinal_ex(context.get(), bytes_of(plaintext) + length, &final_length) != 1) {
        // Text that failed authentication is never released, not even in freed memory.
        wipe(plaintext);
        return std::nullopt;
    }
    return plaintext;
}

} // namespace core::crypto
