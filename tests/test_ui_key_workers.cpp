/*
 * Checks that the worker threads of ui::KeyWorkers end when asked: all together, one alone, or
 * with their owner. The workers loop until their stop token is set, so a request that never
 * arrives leaves a join waiting for ever instead of failing a check.
 */
#include "ui/kit/key_workers.h"

#include <QtTest>
#include <atomic>

class TestUiKeyWorkers : public QObject {
    Q_OBJECT

private slots:
    // stop_all returns only once every worker, each waiting for its stop, has ended.
    void stop_all_asks_each_worker_and_joins_it() {
        // Atomic because three threads raise it, and declared before the workers so that it
        // outlives them.
        std::atomic<int> ended{0};
        ui::KeyWorkers workers;
        for (int i = 0; i < 3; ++i)
            workers.start([&ended](std::stop_token stop) {
                while (!stop.stop_requested())
                    std::this_thread::yield();
                ++ended;
            });
        workers.stop_all();
        QCOMPARE(ended.load(), 3);
    }

    // The returned source stops its own worker alone.
    void a_source_stops_its_own_worker() {
        std::atomic<bool> first_ended{false};
        ui::KeyWorkers workers;
        std::stop_source first = workers.start([&first_ended](std::stop_token stop) {
            while (!stop.stop_requested())
                std::this_thread::yield();
            first_ended = true;
        });
        const std::stop_source second = workers.start([](std::stop_token stop) {
            while (!stop.stop_requested())
                std::this_thread::yield();
        });
        first.request_stop();
        // The request returns before the worker has ended, so its flag is polled.
        QVERIFY(QTest::qWaitFor([&] { return first_ended.load(); }));
        QVERIFY(!second.stop_requested());
        workers.stop_all();
        QVERIFY(second.stop_requested());
    }

    // The end of their owner stops and joins them too.
    void the_owner_s_end_joins_its_workers() {
        // Lives outside the inner block, so it can be read after the workers are destroyed.
        std::atomic<bool> ended{false};
        {
            ui::KeyWorkers workers;
            workers.start([&ended](std::stop_token stop) {
                while (!stop.stop_requested())
                    std::this_thread::yield();
                ended = true;
            });
        }
        QVERIFY(ended);
    }
};

QTEST_GUILESS_MAIN(TestUiKeyWorkers)
#include "test_ui_key_workers.moc"
