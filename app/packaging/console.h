#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <stdexcept>

namespace app::packaging {

// Ends a packaging command with exit status 1; run_packaging catches it.
class Failure : public std::runtime_error {
public:
    Failure() : std::runtime_error("packaging step failed") {}
};

// The fixed message shapes of the packaging commands, on their output stream.
class Console {
public:
    // `base` is where `run` starts a command unless told otherwise.
    Console(QTextStream& out, const QString& base) : out_(out), base_(base) {}

    void line(const QString& text = {});
    void banner(const QString& title, QChar rule = QLatin1Char('='));
    void step(const QString& message);
    void ok(const QString& message);
    // Prints the failure and throws Failure.
    [[noreturn]] void fail(const QString& message);
    // Prints the command, runs it in `dir` (the base when empty) and fails on a non-zero exit status.
    void run(const QStringList& command, const QString& dir = {});

private:
    QTextStream& out_;
    QString base_;
};

} // namespace app::packaging
