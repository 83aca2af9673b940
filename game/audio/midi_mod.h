#pragma once
// The MIDI state the whole game shares and the procedures that list, open
// and prepare the MIDI input and output. Device errors are shown in message
// boxes over the window given here.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MidiPort;
class MIDIInput;
class MIDIOutput;
class QComboBox;
class QWidget;
namespace settings { class Store; }

// The setup window's lists are filled without raising their change handlers
// and are left with nothing selected, so only the selection step that follows
// reaches the handler.
void clear_list(QComboBox *list);
void append_entries(QComboBox *list, const QStringList &names);

class midiMod {
public:
    midiMod(settings::Store &store, MIDIInput &input, MIDIOutput &output, QWidget *window = nullptr);

    // The window the message boxes are shown over.
    QWidget *window() const { return boxParent; }
    void set_window(QWidget *window) { boxParent = window; }

    MIDIInput &input() { return midiIn; }
    MIDIOutput &output() { return midiOut; }

    // Reads the seven MIDI settings, each with its default.
    void load_settings();

    void list_midi_in_devices(QComboBox *inCbo);
    void list_midi_out_devices(QComboBox *outCbo);
    void open_midi_in();
    void open_midi_out();
    // Program change patch_index on midi_channel. Errors reach the caller.
    void send_patch();
    // One short message on the output (nothing when it is not open).
    void send_message(int status, int data1, int data2);
    // Stops and closes the input, closes the output (the main window's unload).
    void close_devices();

    bool use_midi = false;
    bool midi_thru = false;
    qint16 device_in = 0;
    qint16 device_out = 0;
    qint16 midi_volume = 80;
    qint16 patch_index = 0;
    qint16 midi_channel = 1;
    bool midi_in_failed = false;
    bool midi_out_failed = false;

private:
    struct Listing;
    void list_devices(MidiPort &port, QComboBox *list, const Listing &how);
    void report(const QString &description, const QString &caption);

    settings::Store &store;
    MIDIInput &midiIn;
    MIDIOutput &midiOut;
    QWidget *boxParent;
};
