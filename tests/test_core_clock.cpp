/*
 * Checks that a FakeClock stands in for core::clock while it is in scope and gives the real time
 * back afterwards, and that now_seconds drops the fraction, so 1000.75 gives 1000.
 */
#include "core/clock.h"
#include "support/test_home.h"

#include <QtTest>

class TestCoreClock : public QObject {
    Q_OBJECT
private slots:
    void fake_clock_replaces_and_restores_now() {
        const double before = core::clock::now();
        {
            testing_support::FakeClock clock(1000.75);
            QCOMPARE(core::clock::now(), 1000.75);
            QCOMPARE(core::clock::now_seconds(), qint64(1000));
            clock.advance(0.5);
            QCOMPARE(core::clock::now_seconds(), qint64(1001));
        }
        QVERIFY(core::clock::now() >= before);
    }
};

QTEST_GUILESS_MAIN(TestCoreClock)
#include "test_core_clock.moc"
