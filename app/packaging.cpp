/*
 * Prints one line to standard output and returns 0 whatever the flags.
 */
#include "app/packaging.h"

#include <cstdio>

namespace app::packaging {

int run_packaging(bool, bool) {
    std::fputs("Packaging is not built yet.\n", stdout);
    return 0;
}

} // namespace app::packaging
