/*
 * Hands each fuzz input to the store file check, once a StoreHome has been set up.
 */
#include "support/fuzz_store_files.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_checks::StoreHome home;
    fuzz_checks::store_file(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
