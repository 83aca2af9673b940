/*
 * Fills the setup window's device lists, opens the chosen input and output, and turns the shared
 * settings into messages on the output. List positions are the values kept in the settings: an
 * input position equals its device number, while an output position is one higher because position
 * 0 is the built-in synthesizer. Listing and opening catch MidiError, show it in a box and record
 * failures in the two failed flags; sending and closing let errors through. The settings have to
 * be loaded before devices are listed or opened, since both steps read the stored positions.
 */
#include "midi_mod.h"

#include "core/settings_store.h"
#include "midi_messages.h"
#include "midi_port.h"

#include <QComboBox>
#include <QMessageBox>
#include <QSignalBlocker>

#include <algorithm>

using namespace midi_port;

namespace {

const QString SOUND_CARD_PROBLEM = QStringLiteral("There was a problem with the sound card");

// Stored positions are not limited when they are read, so a device that has since gone is caught
// here. The list is at -1 beforehand, so a valid position changes the index and raises the change
// handler.
void select_entry(QComboBox *list, int position)
{
    if (position < 0 || position >= list->count()) {
        throw MidiError(QStringLiteral("The chosen device %1 is not in the list of %2 devices.")
                            .arg(position)
                            .arg(list->count()));
    }
    list->setCurrentIndex(position);
}

// Works as int and then narrows, so 200 with a highest of 127 gives 127 and -3 gives 0.
qint16 clamped(qint16 value, int highest)
{
    return static_cast<qint16>(std::clamp<int>(value, 0, highest));
}

} // namespace

void clear_list(QComboBox *list)
{
    const QSignalBlocker quiet(list);
    list->clear();
}

void append_entries(QComboBox *list, const QStringList &names)
{
    const QSignalBlocker quiet(list);
    list->addItems(names);
    list->setCurrentIndex(-1);
}

// How one device list is filled: the input's devices start at 0 and an empty
// list is a failure; the output's start at -1, the built-in synthesizer.
struct midiMod::Listing {
    int firstDevice;
    int fewestDevices;
    qint16 position;
    // A reference to one of the two public flags, so the shared listing code can set the right
    // one.
    bool &failed;
    QString caption;
};

midiMod::midiMod(settings::Store &settingsStore, MIDIInput &input, MIDIOutput &output, QWidget *window)
    : store(settingsStore)
    , midiIn(input)
    , midiOut(output)
    , boxParent(window)
{
}

void midiMod::load_settings()
{
    using settings::MIDI;
    device_in = store.readInt(MIDI, QStringLiteral("DEVICE_IN"), 0);
    device_out = store.readInt(MIDI, QStringLiteral("DEVICE_OUT"), 0);
    midi_thru = store.readBool(MIDI, QStringLiteral("MIDI_THRU"), false);
    use_midi = store.readBool(MIDI, QStringLiteral("USE_MIDI"), false);
    // Values beyond a MIDI data byte or channel would change the kind of
    // message sent; they are kept in range here, the store is left alone.
    patch_index = clamped(store.readInt(MIDI, QStringLiteral("PATCH_INDEX"), 0), midi::MAX_DATA);
    midi_volume = clamped(store.readInt(MIDI, QStringLiteral("MIDI_VOLUME"), 80), midi::MAX_DATA);
    midi_channel = clamped(store.readInt(MIDI, QStringLiteral("MIDI_CHANNEL"), 1), midi::CHANNELS - 1);
}

// Selects each device in turn to read its name, then puts the port back on the chosen one. The
// flag is cleared only after everything worked; an exception leaves it as it was.
void midiMod::list_devices(MidiPort &port, QComboBox *list, const Listing &how)
{
    try {
        clear_list(list);
        const int count = port.device_count();
        // For the output the minimum is -1, which no count falls below, so a system without MIDI
        // ports still lists the synthesizer.
        if (count < how.fewestDevices) {
            how.failed = true;
            return;
        }
        for (int device = how.firstDevice; device < count; ++device) {
            port.set_device_index(device);
            append_entries(list, {port.device_name()});
        }
        select_entry(list, how.position);
        // The loop left the port on the last device. With a first device of -1, output position 2
        // becomes device 1; for the input the position stays the same.
        port.set_device_index(how.position + how.firstDevice);
        how.failed = false;
    } catch (const MidiError &error) {
        report(error.description(), how.caption);
    }
}

void midiMod::list_midi_in_devices(QComboBox *inCbo)
{
    list_devices(midiIn, inCbo, {0, 1, device_in, midi_in_failed, QStringLiteral("Midi In Open Error!")});
}

void midiMod::list_midi_out_devices(QComboBox *outCbo)
{
    list_devices(midiOut, outCbo, {-1, -1, device_out, midi_out_failed, QStringLiteral("Midi Out Error!")});
}

void midiMod::open_midi_in()
{
    try {
        if (midiIn.handle() >= 1)
            midiIn.action(CLOSE);
        // Without inputs nothing is opened and no error is shown. START must follow OPEN, because
        // opening alone does not let messages into the queue.
        if (midiIn.device_count() > 0) {
            midiIn.set_device_index(device_in);
            midiIn.action(OPEN);
            midiIn.action(START);
        }
    } catch (const MidiError &error) {
        midi_in_failed = true;
        report(error.description(), QStringLiteral("Midi In Open Device Error"));
    }
}

void midiMod::open_midi_out()
{
    try {
        if (midiOut.handle() >= 1 || midiOut.device_index() == -1)
            midiOut.action(CLOSE);
        // Position 0 gives device -1, the synthesizer; position 3 gives device 2.
        midiOut.set_device_index(device_out - 1);
        midiOut.action(OPEN);
    } catch (const MidiError &error) {
        midi_out_failed = true;
        report(error.description(), QStringLiteral("Midi Out Open Device Error"));
    }
}

// Channel index 1 with patch 5 sends status 193 and data 5. A program change has two bytes on the
// wire, so the trailing 0 is not sent to a port.
void midiMod::send_patch()
{
    send_message(midi::program_change(midi_channel), patch_index, 0);
}

// The fields are only stored until SEND reads them, so the action has to come last.
void midiMod::send_message(int status, int data1, int data2)
{
    midiOut.set_status(status);
    midiOut.set_data1(data1);
    midiOut.set_data2(data2);
    midiOut.set_data3(0);
    midiOut.action(SEND);
}

void midiMod::close_devices()
{
    midiIn.action(STOP);
    midiIn.action(CLOSE);
    midiOut.action(CLOSE);
}

// Blocks until the box is dismissed. An empty description is replaced by the general sound card
// text.
void midiMod::report(const QString &description, const QString &caption)
{
    QMessageBox box(QMessageBox::Warning, caption, description.isEmpty() ? SOUND_CARD_PROBLEM : description,
                    QMessageBox::Ok, boxParent);
    box.exec();
}
