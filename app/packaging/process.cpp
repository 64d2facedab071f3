/*
 * Finds outside tools, runs them to their end on our console, and puts together the package
 * installer's command line. A run resolves its program to a path first, so an absent tool gives
 * NOT_STARTED before a process is set up, the same status as a start that fails.
 */
#include "app/packaging/process.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace app::packaging {

namespace {

bool running_as_root() {
#ifdef Q_OS_WIN
    return false;
#else
    return geteuid() == 0;
#endif
}

QString resolve(const QString& program) {
    // A word with a slash or backslash is taken as a path, checked against our own working
    // directory; a bare "cmake" goes to the search path.
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\')))
        return QFileInfo(program).isFile() ? program : QString();
    return find_program(program);
}

} // namespace

QString find_program(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

int run_process(const QStringList& command, const QString& dir) {
    const QString program = command.isEmpty() ? QString() : resolve(command.first());
    if (program.isEmpty())
        return NOT_STARTED;
    QProcess process;
    process.setProgram(program);
    process.setArguments(command.mid(1));
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1))
        return NOT_STARTED;
    // With -1 the wait has no limit; Qt's default of 30 seconds could return in the middle of a
    // build.
    process.waitForFinished(-1);
    // Tested first because the exit code means nothing after a crash.
    if (process.exitStatus() == QProcess::CrashExit)
        return CRASHED;
    return process.exitCode();
}

QStringList package_install_command(const Layout& layout, const QStringList& packages) {
    if (layout.windows)
        return QStringList{QStringLiteral("pacman"), QStringLiteral("-S"), QStringLiteral("--needed"),
                           QStringLiteral("--noconfirm")} +
               packages;
    QStringList command;
    if (!running_as_root())
        command << QStringLiteral("sudo");
    command << QStringLiteral("apt-get") << QStringLiteral("install") << QStringLiteral("-y")
            << QStringLiteral("-qq");
    return command + packages;
}

} // namespace app::packaging
