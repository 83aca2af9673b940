#pragma once
// The blocking pauses of the game and the "let pending window events run"
// step. Real time by default; tests install a virtual clock so a whole game
// runs instantly and the pauses it asked for can be checked.
#include <QtGlobal>
#include <functional>

namespace clock_ {

class Clock {
public:
    virtual ~Clock() = default;
    // Block the calling (UI) thread for ms milliseconds.
    virtual void sleep(int ms) = 0;
    // Milliseconds since some fixed start, on this clock.
    virtual qint64 now() const = 0;
};

// The clock in use; the real one unless a test installed another.
Clock &current();
// Installs a clock (nullptr restores real time). The caller keeps ownership.
void install(Clock *clock);

} // namespace clock_

// Repaint what is pending, then block the UI thread for ms milliseconds.
void pause(int ms);
// Let pending window events run (input, timers, paints).
void let_events_run();
// Who flushes the pending paints before a pause; the window layer sets it so
// the model needs no widgets.
void set_pause_flush(std::function<void()> flush);
