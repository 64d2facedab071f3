// From starting the program to its login window's first frame on screen, on a fresh home.
// The program is run as it ships, on the offscreen platform; the moment its first frame is
// flushed is read from Qt's own painting log, so the program needs no hook for it.
//   bench_startup --benchmark_filter=BM_StartToLogin
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int WAIT_MS = 10000;

// Milliseconds until the program reports flushing its first top-level frame; -1 if it never did.
double start_to_first_frame() {
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(QUILLVANE_PROGRAM), {});
    double shown_ms = -1.0;
    QByteArray log;
    while (shown_ms < 0 && clock.elapsed() < WAIT_MS && program.waitForReadyRead(WAIT_MS)) {
        log += program.readAll();
        if (log.contains("Flushing top level"))
            shown_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    program.kill();
    program.waitForFinished();
    return shown_ms;
}

void BM_StartToLogin(benchmark::State& state) {
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double ms = start_to_first_frame();
        if (ms < 0) {
            state.SkipWithError("the login window was never shown");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        ++runs;
    }
    state.counters["shown_ms"] = total / runs;
    std::printf("start to login window shown: %.0f ms\n", total / runs);
    std::fflush(stdout);
}
BENCHMARK(BM_StartToLogin)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
