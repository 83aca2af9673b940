#pragma once
// Test parts for the MIDI tests: outside RtMidi JACK clients that send to the
// game's input or receive what its output sends, a watcher that answers
// message boxes, and a virtual clock that records the pauses asked for.
#include "support/virtual_clock.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <memory>
#include <mutex>
#include <vector>

class RtMidiIn;
class RtMidiOut;
class MidiPort;
class QWidget;

using Bytes = std::vector<unsigned char>;

// A JACK MIDI input port of another program ("peerN:in"), to which the
// game's output can be opened.
class PeerIn {
public:
    PeerIn();
    ~PeerIn();
    QString port_name() const { return name; }
    std::vector<Bytes> received() const;

private:
    static void on_message(double, std::vector<unsigned char> *bytes, void *self);
    QString name;
    std::unique_ptr<RtMidiIn> port;
    mutable std::mutex lock;
    std::vector<Bytes> messages;
};

// A JACK MIDI output port of another program ("peerN:out"), which the game's
// input can open.
class PeerOut {
public:
    PeerOut();
    ~PeerOut();
    QString port_name() const { return name; }
    void send(const Bytes &bytes);

private:
    QString name;
    std::unique_ptr<RtMidiOut> port;
};

// Waits until the test JACK server answers, then keeps one idle client of
// this process open to the end. (The JACK client library tears its shared
// state down when a process's last client closes, and a client being opened
// meanwhile on another thread can crash; the tests open and close many.)
bool wait_for_jack_server(int timeoutMs = 10000);

// Points the settings store at a fresh folder, so no test sees settings
// left by an earlier run. Call before the first store is made.
void isolate_settings();

// The device number under which a port lists a device, or -2 when not listed.
int device_of(MidiPort &port, const QString &name);

// Closes every message box that opens while it lives, noting its caption,
// text and icon.
class BoxWatcher {
public:
    struct Box {
        QString caption;
        QString text;
        int icon;
        QWidget *parent;
    };
    BoxWatcher();
    QList<Box> boxes;

private:
    QTimer timer;
};

// The pauses asked for, with the pointer shape shown during each.
struct PauseRecorder {
    struct Pause {
        int ms;
        int cursor;   // Qt::CursorShape, or -1 for the default pointer
    };
    PauseRecorder();
    VirtualClock clock;
    QList<Pause> pauses;
};
