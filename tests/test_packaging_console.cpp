/*
 * Checks the exact text the console writes and what happens when a command goes wrong. Output goes
 * into a string through a text stream, so a test can compare it whole once the calls are made. The
 * command test puts a scripted tool on the search path and runs it through the console. It then
 * compares the text, whether a Failure was thrown, and what the script recorded about its
 * arguments and folder.
 */
#include "app/packaging/console.h"
#include "test_packaging_fakes.h"

#include <QtTest>

using namespace packaging_testing;
using app::packaging::Console;

class TestPackagingConsole : public QObject {
    Q_OBJECT

private slots:
    void shapes() {
        QString text;
        QTextStream out(&text);
        Console console(out, QStringLiteral("/"));
        console.banner(QStringLiteral("Title"));
        console.banner(QStringLiteral("Other"), QLatin1Char('-'));
        console.step(QStringLiteral("Doing"));
        console.ok(QStringLiteral("Done"));
        QVERIFY_THROWS_EXCEPTION(app::packaging::Failure, console.fail(QStringLiteral("Broken")));

        QCOMPARE(text, banner(QStringLiteral("Title"), QLatin1Char('=')) +
                           banner(QStringLiteral("Other"), QLatin1Char('-')) +
                           QStringLiteral("\n  > Doing\n  ok: Done\n\n  FAIL: Broken\n"));
        // The banner starts with a newline, so splitting on newlines gives an empty piece 0 and
        // the upper bar as piece 1.
        QCOMPARE(banner(QStringLiteral("Title"), QLatin1Char('=')).split(QLatin1Char('\n')).at(1).size(), 62);
    }

    void run_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("succeeds") << QString() << QString();
        QTest::newRow("fails") << QStringLiteral("exit 4")
                               << QStringLiteral("\n  FAIL: Command failed (exit 4)\n");
        QTest::newRow("crashes") << QStringLiteral("kill -SEGV $$")
                                 << QStringLiteral("\n  FAIL: Command failed (exit -1)\n");
    }
    void run() {
        QFETCH(QString, body);
        QFETCH(QString, failure);
        Fixture fixture;
        // The folder is recorded before the body runs, because a body that exits or kills its own
        // shell ends the script there.
        fixture.tools.add(QStringLiteral("tool"), QStringLiteral("pwd > where.txt\n") + body);
        QString text;
        QTextStream out(&text);
        Console console(out, fixture.base);

        bool failed = false;
        try {
            console.run({QStringLiteral("tool"), QStringLiteral("two words"), QStringLiteral("--flag")});
        } catch (const app::packaging::Failure&) {
            failed = true;
        }

        QCOMPARE(text, QStringLiteral("    $ tool two words --flag\n") + failure);
        QCOMPARE(failed, !failure.isEmpty());
        // One argument with a space in it, started in the base folder (which has one too).
        QCOMPARE(fixture.tools.calls(), QStringList{QStringLiteral("tool [two words] [--flag]")});
        QCOMPARE(fixture.read(QStringLiteral("where.txt")).trimmed(), fixture.base.toUtf8());
    }

    void missing_tool_fails_cleanly() {
        Fixture fixture;
        QString text;
        QTextStream out(&text);
        Console console(out, fixture.base);
        // The search path holds just the fixture's tool folder, so this name cannot be found. It
        // is reported as 127, the status shells give for an unknown command.
        QVERIFY_THROWS_EXCEPTION(app::packaging::Failure, console.run({QStringLiteral("no-such-tool")}));
        QCOMPARE(text, QStringLiteral("    $ no-such-tool\n\n  FAIL: Command failed (exit 127)\n"));
    }
};

QTEST_GUILESS_MAIN(TestPackagingConsole)
#include "test_packaging_console.moc"
