/*
 * Holds one storage key for the process, together with the salt it belongs to. Holding or
 * forgetting a key drops the sealed cache first. check_key_is_current compares the held salt with
 * the one now in config.json, which is how a password change made by another process is noticed.
 */
#include "core/store.h"

#include "core/sealed_cache.h"

#include <QFile>
#include <openssl/crypto.h>

namespace core::store {

namespace {
// One fixed buffer for the whole process; wiped by forget_storage_key and at exit.
struct HeldKey {
    crypto::Key key;
    QString salt;
    bool held = false;
    ~HeldKey() { key.wipe(); }
};

HeldKey& held_key() {
    static HeldKey instance;
    return instance;
}
} // namespace

bool has_storage_key() {
    return held_key().held;
}

// The reference points into the held buffer, so a later hold or forget changes the key under a
// caller that kept it.
const crypto::Key& storage_key() {
    if (!held_key().held)
        throw StoreError(QStringLiteral("The vault is locked: no storage key is held."));
    return held_key().key;
}

void hold_storage_key(const crypto::Key& key, const QString& salt) {
    forget_sealed_cache();
    held_key().key = key;
    held_key().salt = salt;
    held_key().held = true;
}

void hold_storage_key(const crypto::Key& key) {
    hold_storage_key(key, folder_salt());
}

void forget_storage_key() {
    forget_sealed_cache();
    held_key().key.wipe();
    held_key().salt.clear();
    held_key().held = false;
}

QString folder_salt() {
    const QString path = data_file(QStringLiteral("config.json"));
    if (!QFile::exists(path))
        return {};
    return json::text(read_json_file(path), "salt");
}

void check_key_is_current() {
    // Called for its throw: with no key held the salt is empty, and so is that of a folder without
    // config.json, so the comparison alone would pass.
    storage_key();
    if (folder_salt() != held_key().salt)
        throw StoreError(QStringLiteral("The master password was changed in another window, or the vault "
                                        "was wiped there. Nothing was saved here. Unlock again with the "
                                        "present master password."),
                         StoreError::Kind::stale_key);
}

} // namespace core::store

namespace core::crypto {

// A copy of a key has bytes of its own, so each one wipes itself when it goes.
Key::~Key() {
    wipe();
}

void Key::wipe() {
    OPENSSL_cleanse(bytes.data(), bytes.size());
}

} // namespace core::crypto
