#pragma once
// A clock that never waits: each pause advances virtual time and is recorded,
// so tests can run timed game flows instantly and check the pauses asked for.
#include "core/clock.h"

#include <QList>
#include <functional>

class VirtualClock final : public clock_::Clock {
public:
    VirtualClock() { clock_::install(this); }
    ~VirtualClock() override { clock_::install(nullptr); }

    void sleep(int ms) override
    {
        sleeps.append(ms);
        elapsed += ms;
        if (onSleep)
            onSleep(ms);
    }
    qint64 now() const override { return elapsed; }

    QList<int> sleeps;
    qint64 elapsed = 0;
    // Called at every pause, e.g. to note what the screen showed then.
    std::function<void(int ms)> onSleep;
};
