// Hostile bytes to the readers of the other programs' export files (CSV, JSON, KeePass XML): each
// either reads them or refuses them with a StoreError, never anything else.
#include "core/formats/import_reader.h"
#include "core/store_error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        core::formats::read_import(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const core::StoreError&) {
    }
    return 0;
}
