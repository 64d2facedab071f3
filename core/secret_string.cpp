/*
 * Overwrites memory through OPENSSL_cleanse, which the optimiser does not drop as a dead store.
 */
#include "core/secret_string.h"

#include <openssl/crypto.h>

namespace core {

void wipe_bytes(void* block, std::size_t size) noexcept {
    OPENSSL_cleanse(block, size);
}

} // namespace core
