#pragma once

// Resident memory of this process, in MiB (0 where /proc is missing).

#include <QFile>
#include <QList>
#include <unistd.h>

namespace bench {

inline double resident_mb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1
               ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
               : 0.0;
}

} // namespace bench
