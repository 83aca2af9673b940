/*
 * Checks that a GameTimer stays silent until started, ticks on the application's main thread,
 * falls silent after stop, and accepts a new interval while running.
 */
#include "core/game_timer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

class GameTimerTest : public QObject {
    Q_OBJECT
private slots:
    void startsStoppedAndTicksOnTheUiThreadOnceStarted()
    {
        GameTimer t;
        t.setInterval(5);
        QVERIFY(!t.running());
        QSignalSpy ticks(&t, &GameTimer::tick);
        QThread *tickThread = nullptr;
        connect(&t, &GameTimer::tick, this, [&] { tickThread = QThread::currentThread(); });
        QTest::qWait(30);
        QCOMPARE(ticks.count(), 0);
        t.start();
        QVERIFY(t.running());
        QVERIFY(ticks.wait(1000));
        QCOMPARE(tickThread, QCoreApplication::instance()->thread());
        t.stop();
        QVERIFY(!t.running());
        // Counted after stop(), so a single late tick in the next 30 ms, six intervals long, fails
        // the test.
        const int after = ticks.count();
        QTest::qWait(30);
        QCOMPARE(ticks.count(), after);
    }

    void intervalChangesWhileRunning()
    {
        GameTimer t;
        t.setInterval(1000);
        t.start();
        t.setInterval(5);
        QCOMPARE(t.interval(), 5);
        QVERIFY(t.running());
        // Under the old interval of 1000 ms no tick could come within 500 ms, so one that does
        // shows the running timer took up the 5 ms.
        QSignalSpy ticks(&t, &GameTimer::tick);
        QVERIFY(ticks.wait(500));
    }
};

QTEST_GUILESS_MAIN(GameTimerTest)
#include "game_timer_test.moc"
