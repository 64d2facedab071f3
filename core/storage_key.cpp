#include "core/store.h"

#include <openssl/crypto.h>

namespace core::store {

namespace {
// One fixed buffer for the whole process; wiped by forget_storage_key and at exit.
struct HeldKey {
    crypto::Key key;
    bool held = false;
    ~HeldKey() { key.wipe(); }
};

HeldKey& held_key() {
    static HeldKey instance;
    return instance;
}
} // namespace

bool has_storage_key() { return held_key().held; }

const crypto::Key& storage_key() {
    if (!held_key().held)
        throw StoreError(QStringLiteral("The vault is locked: no storage key is held."));
    return held_key().key;
}

void hold_storage_key(const crypto::Key& key) {
    held_key().key = key;
    held_key().held = true;
}

void forget_storage_key() {
    held_key().key.wipe();
    held_key().held = false;
}

} // namespace core::store

namespace core::crypto {

Key::~Key() { wipe(); }

void Key::wipe() { OPENSSL_cleanse(bytes.data(), bytes.size()); }

} // namespace core::crypto
