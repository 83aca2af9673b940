#pragma once
// The MIDI input and output ports of the game. Devices are the ports of every
// MIDI system that opens on the machine (ALSA sequencer, JACK), listed under
// their own names; output device -1 is the built-in synthesizer.
//
// Both are driven through a handful of members: choose a device with
// set_device_index(), then action() with a command code (1 open, 2 close;
// input: 4 start, 5 stop receiving, 6 release the oldest message; output:
// 7 send the message set in status/data1/data2). Failures raise MidiError.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QList>
#include <QByteArray>
#include <exception>
#include <memory>
#include <vector>

class RtMidi;

class MidiError : public std::exception {
public:
    explicit MidiError(const QString &description);
    const QString &description() const { return text; }
    const char *what() const noexcept override { return utf8.constData(); }

private:
    QString text;
    QByteArray utf8;
};

// Which MIDI systems a port looks at; tests restrict themselves to JACK so
// that devices of the machine they run on do not appear.
enum class MidiApis { Every, JackOnly };

namespace midi_port {
inline const QString CLIENT_NAME = QStringLiteral("Clefstorm");
inline const QString INPUT_PORT_NAME = QStringLiteral("Clefstorm In");
inline const QString OUTPUT_PORT_NAME = QStringLiteral("Clefstorm Out");
inline const QString SYNTH_NAME = QStringLiteral("Built-in Synthesizer");
enum Action { OPEN = 1, CLOSE = 2, START = 4, STOP = 5, RELEASE = 6, SEND = 7 };

// A port as a MIDI system lists it, and that system's name ("ALSA", "Jack").
struct SeenPort {
    QString name;
    QString system;
};
// The names the device list shows: a port's own name, with its system's
// name after it only where two systems list the same name.
QStringList display_names(const QList<SeenPort> &ports);
} // namespace midi_port

// What the input and the output share: the device list and the open port.
class MidiPort : public QObject {
    Q_OBJECT
public:
    ~MidiPort() override;

    // Lists the devices afresh and returns their number (the output's
    // built-in synthesizer not counted).
    int device_count();
    int device_index() const { return index; }
    void set_device_index(int device);
    // The name of the device that device_index selects.
    QString device_name();
    // 1 while a device is open, else 0.
    int handle() const { return open_api >= 0 || synth_open ? 1 : 0; }
    virtual void action(int code) = 0;

    // The MIDI systems are opened in the background from construction on, so
    // a frozen JACK server can never hold the program up; the first listing
    // waits for them a short while. Waits up to ms for every system still
    // being opened; true when none is.
    bool wait_for_apis(int ms);

protected:
    MidiPort(bool input, MidiApis apis, QObject *parent);

    void open_selected(const QString &portName);
    void close_port();
    // The first device number: 0 for the input, -1 (the synthesizer) for the output.
    int first_device() const { return is_input ? 0 : -1; }
    bool synth_selected() const { return !is_input && index == -1; }
    // Called once for each system's port object when it becomes usable.
    virtual void adopt(RtMidi &) {}
    // Closes every system; the derived classes call it first in their
    // destructors, so no callback reaches a half-destroyed port.
    void drop_apis();
    RtMidi *open_rtmidi() const;
    // Raises the error an RtMidi call just reported, if any.
    void raise_reported_error();

    bool synth_open = false;

private:
    struct Api;
    struct Entry;
    void refresh();
    void ensure_listed();
    void collect_apis(bool wait);
    bool in_range(int device) const;

    const bool is_input;
    std::vector<std::unique_ptr<Api>> apis_;
    std::vector<Entry> entries;
    bool listed = false;
    int index = 0;
    int open_api = -1;
};

class MIDIInput : public MidiPort {
    Q_OBJECT
public:
    explicit MIDIInput(QObject *parent = nullptr, MidiApis apis = MidiApis::Every);
    ~MIDIInput() override;

    void action(int code) override;
    // Received messages waiting, and the bytes of the oldest one (0 when none).
    int pending() const;
    int status() const;
    int data1() const;
    int data2() const;

signals:
    // On the UI thread, when messages have arrived. A handler that lets
    // events run inside itself is not entered a second time; messages that
    // arrive meanwhile are delivered again after it returns.
    void MIDI_message();

private:
    struct Inbox;
    void adopt(RtMidi &port) override;
    void deliver();
    void post_delivery();

    std::shared_ptr<Inbox> inbox;
    bool in_pass = false;
};

class MIDIOutput : public MidiPort {
    Q_OBJECT
public:
    explicit MIDIOutput(QObject *parent = nullptr, MidiApis apis = MidiApis::Every);
    ~MIDIOutput() override;

    void action(int code) override;
    int status() const { return status_; }
    int data1() const { return data1_; }
    int data2() const { return data2_; }
    int data3() const { return data3_; }
    void set_status(int value) { status_ = value; }
    void set_data1(int value) { data1_ = value; }
    void set_data2(int value) { data2_ = value; }
    void set_data3(int value) { data3_ = value; }

private:
    void send();

    int status_ = 0;
    int data1_ = 0;
    int data2_ = 0;
    int data3_ = 0;
};
