#pragma once
// The game clock: a periodic, precise timer whose interval can change while
// it exists; ticks arrive on the UI thread.
#include <QObject>
#include <QTimer>

class GameTimer : public QObject {
    Q_OBJECT
public:
    explicit GameTimer(QObject *parent = nullptr);

    void setInterval(int ms);
    int interval() const;
    void start();
    void stop();
    bool running() const;

signals:
    void tick();

private:
    QTimer timer;
};
