/*
 * Feeds each fuzz input to the import reader check, with one ImportHome shared by all inputs.
 */
#include "support/fuzz_checks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_checks::ImportHome home;
    fuzz_checks::import_reader(home,
                               QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
