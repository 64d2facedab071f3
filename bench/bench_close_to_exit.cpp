// From a click on the main window's "X" to the end of the process: the program must end at once,
// with nothing left to wait for, even with a secret on the clipboard and the update check's
// request still unanswered. The benchmark runs itself as the child (--child), which unlocks,
// copies, waits for the update check to be under way, says "closing" and clicks "X"; the parent
// times from that line to the child's exit.
//   bench_close_to_exit --benchmark_filter=BM_CloseToExit
#include "app/session.h"
#include "app/update_check.h"
#include "core/vault_settings.h"
#include "ui/kit/clipboard.h"
#include "ui/login/login.h"
#include "ui/main_window/dashboard.h"
#include "unlock_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

const char* const CHILD_FLAG = "--child";
const char* const FEED_VARIABLE = "QUILLVANE_BENCH_FEED";
constexpr int UPDATE_UNDER_WAY_MS = 2500; // the check starts 2 s after the unlock
constexpr int WAIT_MS = 20000;
constexpr double TARGET_MS = 200.0;
constexpr double LOOSE_BOUND_MS = 1000.0;

int run_child(int argc, char** argv) {
    QApplication application(argc, argv);
    app::update::set_feed_url(QUrl(qEnvironmentVariable(FEED_VARIABLE)));
    const QString master = QStringLiteral("bench close master");
    core::vault::set_master_password(master);
    core::vault::forget_storage_key();
    app::Session session;
    session.start();
    session.login_window()->pwd->setText(master);
    bench::click_and_wait_for_unlock(*session.login_window());
    ui::Dashboard* main = session.main_window();
    if (!main)
        return 3;
    ui::clipboard::copy_secret(QStringLiteral("a copied secret"));
    QTimer::singleShot(UPDATE_UNDER_WAY_MS, main, [main] {
        for (QPushButton* button : main->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("X")) {
                std::puts("closing");
                std::fflush(stdout);
                button->click();
                return;
            }
        QCoreApplication::exit(4);
    });
    return QApplication::exec();
}

// Milliseconds from the child's "closing" to its exit; -1 when it did not get there.
double close_to_exit(const QString& feed) {
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QString::fromLatin1(FEED_VARIABLE), feed);
    child.setProcessEnvironment(env);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(CHILD_FLAG)});
    QElapsedTimer clock;
    QByteArray said;
    while (!said.contains("closing") && child.waitForReadyRead(WAIT_MS))
        said += child.readAllStandardOutput();
    if (!said.contains("closing")) {
        child.kill();
        child.waitForFinished();
        return -1.0;
    }
    clock.start();
    if (!child.waitForFinished(WAIT_MS) || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        return -1.0;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void BM_CloseToExit(benchmark::State& state) {
    // A feed server on this machine that takes the connection and never answers.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held << silent.nextPendingConnection(); });
    const QString feed = QStringLiteral("https://127.0.0.1:%1/rss").arg(silent.serverPort());
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double ms = close_to_exit(feed);
        if (ms < 0) {
            state.SkipWithError("the child did not unlock, close and exit cleanly");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        ++runs;
    }
    const double mean = total / runs;
    state.counters["close_to_exit_ms"] = mean;
    std::printf("close to exit: %.0f ms (target %.0f ms)\n", mean, TARGET_MS);
    std::fflush(stdout);
    if (mean > LOOSE_BOUND_MS)
        state.SkipWithError("the program took more than a second to end after X");
}
BENCHMARK(BM_CloseToExit)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], CHILD_FLAG) == 0)
        return run_child(argc, argv);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
