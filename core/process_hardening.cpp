/*
 * Changes process-wide kernel settings, so it must run before the first secret is held or file
 * created; outside Unix it does nothing.
 */
#include "core/process_hardening.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
#include <sys/prctl.h>
#endif

namespace core {

void harden_process() {
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
#ifdef Q_OS_UNIX
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    umask(077);
#endif
}

} // namespace core
