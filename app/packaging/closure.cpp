#include "app/packaging/closure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace app::packaging {

namespace {

// Far above any source file of ours; a larger file is read only up to here.
constexpr qint64 MAX_SOURCE_BYTES = 4 * 1024 * 1024;

bool is_header(const QString& name) {
    return name.endsWith(QLatin1String(".h"));
}

bool is_source(const QString& name) {
    return name.endsWith(QLatin1String(".cpp"));
}

// A header or source file of `module`: `vault.h`, `vault_entries.cpp`, ...
bool belongs_to(const QString& name, const QString& module) {
    const QString stem = QFileInfo(name).completeBaseName();
    return (is_header(name) || is_source(name)) &&
           (stem == module || stem.startsWith(module + QLatin1Char('_')));
}

// The core files a file includes with quotes, in the order written: "core/store.h" and a plain
// "store.h" both name core/store.h; anything that is not a file of `files` is left out.
QStringList core_includes(const QDir& core, const QString& name, const QSet<QString>& files) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QFile file(core.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.read(MAX_SOURCE_BYTES));
    QStringList found;
    for (const QRegularExpressionMatch& match : include.globalMatch(text)) {
        QString target = match.captured(1);
        if (target.startsWith(QLatin1String("core/")))
            target = target.mid(5);
        if (files.contains(target))
            found << target;
    }
    return found;
}

} // namespace

QStringList core_closure(const QString& core_dir, const QStringList& modules) {
    const QDir core(core_dir);
    const QStringList names =
        core.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    const QSet<QString> files(names.cbegin(), names.cend());
    QMap<QString, QStringList> includes;
    for (const QString& name : names)
        includes.insert(name, core_includes(core, name, files));

    // The sources that implement a header.
    const auto implementing = [&](const QString& header) {
        QStringList sources;
        const QString stem = QFileInfo(header).completeBaseName();
        for (const QString& name : names) {
            if (is_source(name) &&
                (QFileInfo(name).completeBaseName() == stem || includes.value(name).value(0) == header))
                sources << name;
        }
        return sources;
    };

    QStringList own;
    for (const QString& module : modules) {
        for (const QString& name : names) {
            if (belongs_to(name, module) && !own.contains(name))
                own << name;
        }
    }
    QSet<QString> taken(own.cbegin(), own.cend());
    QStringList pending = own;
    QStringList support;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        QStringList needed = includes.value(name);
        if (is_header(name))
            needed += implementing(name);
        for (const QString& next : needed) {
            if (taken.contains(next))
                continue;
            taken.insert(next);
            support << next;
            pending << next;
        }
    }
    support.sort();
    return own + support;
}

} // namespace app::packaging
