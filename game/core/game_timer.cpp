/*
 * Wraps a QTimer and passes its timeouts on as tick().
 */
#include "game_timer.h"

GameTimer::GameTimer(QObject *parent)
    : QObject(parent)
{
    // Qt's default coarse timers may drift by about five percent.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &GameTimer::tick);
}

void GameTimer::setInterval(int ms) { timer.setInterval(ms); }
int GameTimer::interval() const { return timer.interval(); }
void GameTimer::start() { timer.start(); }
void GameTimer::stop() { timer.stop(); }
bool GameTimer::running() const { return timer.isActive(); }
