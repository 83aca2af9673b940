/*
 * Supplies the current clock and the two waiting steps built on it. pause() first runs the flush
 * hook and then sleeps on the installed clock or, when there is none, the real one. The clock
 * pointer and the hook are shared by the whole program.
 */
#include "clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace clock_ {

namespace {

class RealClock final : public Clock {
public:
    RealClock() { started.start(); }
    void sleep(int ms) override
    {
        // A negative value cast to unsigned would become a huge sleep, so zero and below return at
        // once.
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    qint64 now() const override { return started.elapsed(); }

private:
    QElapsedTimer started;
};

RealClock &realClock()
{
    static RealClock clock;
    return clock;
}

// Borrowed, so whoever installs a clock must restore nullptr before destroying it.
Clock *installed = nullptr;

} // namespace

Clock &current() { return installed ? *installed : realClock(); }
void install(Clock *clock) { installed = clock; }

} // namespace clock_

namespace {
std::function<void()> &flushHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void set_pause_flush(std::function<void()> flush) { flushHook() = std::move(flush); }

void pause(int ms)
{
    // Flushing has to come first, because the sleep blocks the thread that paints.
    if (flushHook())
        flushHook()();
    clock_::current().sleep(ms);
}

void let_events_run()
{
    QCoreApplication::processEvents();
}
