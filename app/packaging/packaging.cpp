/*
 * Runs the chosen builds in a fixed order and turns a Failure from either into exit status 1; a
 * failed Windows build therefore skips the APK.
 */
#include "app/packaging/packaging.h"

#include "app/packaging/mobile.h"
#include "app/packaging/windows.h"

#include <cstdio>

namespace app::packaging {

int run_packaging(const Layout& layout, QTextStream& out, bool build, bool apk) {
    Console console(out, layout.BASE);
    try {
        if (build)
            build_windows(layout, console);
        if (apk)
            build_apk(layout, console);
        if (build && apk)
            console.banner(QStringLiteral("All Builds Complete"), QLatin1Char('#'));
    } catch (const Failure&) {
        return 1;
    }
    return 0;
}

int run_packaging(bool build, bool apk) {
    // Its destructor flushes what is still buffered to stdout on return.
    QTextStream out(stdout);
    return run_packaging(default_layout(), out, build, apk);
}

} // namespace app::packaging
