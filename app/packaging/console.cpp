/*
 * Prints packaging progress and runs external commands, turning a nonzero exit status into a
 * thrown Failure.
 */
#include "app/packaging/console.h"

#include "app/packaging/process.h"

namespace app::packaging {

namespace {
constexpr int RULE_WIDTH = 62;
}

void Console::line(const QString& text) {
    // Flushed line by line so that it stays in order with the output of the tools we start.
    out_ << text << '\n';
    out_.flush();
}

void Console::banner(const QString& title, QChar rule) {
    const QString bar(RULE_WIDTH, rule);
    line();
    line(bar);
    line(QStringLiteral("  ") + title);
    line(bar);
}

void Console::step(const QString& message) {
    line();
    line(QStringLiteral("  > ") + message);
}

void Console::ok(const QString& message) {
    line(QStringLiteral("  ok: ") + message);
}

// Never returns normally, so the caller's later steps are skipped. The message is printed before
// the throw.
void Console::fail(const QString& message) {
    line();
    line(QStringLiteral("  FAIL: ") + message);
    throw Failure();
}

void Console::run(const QStringList& command, const QString& dir) {
    // Joined for display only: the process gets the list itself, so an argument containing spaces
    // stays whole.
    line(QStringLiteral("    $ ") + command.join(QLatin1Char(' ')));
    // An empty dir means base_.
    const int status = run_process(command, dir.isEmpty() ? base_ : dir);
    if (status != 0)
        fail(QStringLiteral("Command failed (exit %1)").arg(status));
}

} // namespace app::packaging
