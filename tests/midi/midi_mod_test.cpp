// The MIDI device layer: listings, opens, flags and error boxes, with
// outside JACK clients as the devices.
#include "audio/midi_mod.h"
#include "audio/midi_port.h"
#include "core/settings_store.h"
#include "midi_peers.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTest>

#include <algorithm>

using namespace midi_port;

namespace {

// Upper limit in milliseconds for each port's wait for its MIDI system.
constexpr int API_WAIT_MS = 5000;

// One complete device layer per test. The members are built in the order they are declared, so the
// store and both ports exist before mod, which is handed all three, and they outlive it on
// destruction.
struct Rig {
    explicit Rig(const QString &app = QStringLiteral("clefstorm"))
        : store(app)
    {
        // Until the JACK server has answered, a port lists no outside devices, so without these
        // waits a test could see an empty list although its peers exist. Tests that need peers
        // create them before the Rig.
        in.wait_for_apis(API_WAIT_MS);
        out.wait_for_apis(API_WAIT_MS);
    }
    settings::Store store;
    MIDIInput in {nullptr, MidiApis::JackOnly};
    MIDIOutput out {nullptr, MidiApis::JackOnly};
    midiMod mod {store, in, out};
    QComboBox inCbo;
    QComboBox outCbo;
};

QStringList entries(const QComboBox &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.itemText(i);
    return names;
}

// Takes its own copy to sort. The tests compare sorted lists so that they do not depend on the
// order in which the server reports its ports.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

class MidiModTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The settings folder has to be redirected before the first Rig builds its store, and this
        // runs ahead of the test functions.
        isolate_settings();
        QVERIFY(wait_for_jack_server());
    }
    void noInputDeviceListsNothingAndOpensNothing();
    void noOutputDeviceStillListsTheSynthesizer();
    void listingShowsDevicesAndSelectsTheChoice();
    void openOutputOpensListPositionMinusOne_data();
    void openOutputOpensListPositionMinusOne();
    void sendPatchCarriesChannelAndPatch_data();
    void sendPatchCarriesChannelAndPatch();
    void failedOpenKeepsItsFlagUntilTheNextListing_data();
    void failedOpenKeepsItsFlagUntilTheNextListing();
    void choiceBeyondTheListIsReportedByListingAndOpen_data();
    void choiceBeyondTheListIsReportedByListingAndOpen();
    void closeDevicesStopsAndClosesBoth();
    void loadSettingsReadsEachKeyWithItsDefault_data();
    void loadSettingsReadsEachKeyWithItsDefault();
};

// With no PeerOut alive there is nothing to open. The listing reports this through midi_in_failed
// alone, and the open that follows leaves the handle at 0, both without a message box.
void MidiModTest::noInputDeviceListsNothingAndOpensNothing()
{
    Rig rig;
    BoxWatcher boxes;
    // An entry from an earlier listing, which has to be gone afterwards even though no device
    // replaces it.
    rig.inCbo.addItem(QStringLiteral("stale"));
    rig.mod.list_midi_in_devices(&rig.inCbo);
    QCOMPARE(rig.inCbo.count(), 0);
    QVERIFY(rig.mod.midi_in_failed);
    rig.mod.open_midi_in();
    QCOMPARE(rig.in.handle(), 0);
    QVERIFY(boxes.boxes.isEmpty());
}

void MidiModTest::noOutputDeviceStillListsTheSynthesizer()
{
    Rig rig;
    BoxWatcher boxes;
    // Set beforehand so that the check below proves the listing clears the flag, not just that it
    // starts out false.
    rig.mod.midi_out_failed = true;
    rig.mod.list_midi_out_devices(&rig.outCbo);
    QCOMPARE(entries(rig.outCbo), QStringList {SYNTH_NAME});
    QCOMPARE(rig.outCbo.currentIndex(), 0);
    // List position 0 is the synthesizer, which the port knows as device -1.
    QCOMPARE(rig.out.device_index(), -1);
    QVERIFY(!rig.mod.midi_out_failed);
    QVERIFY(boxes.boxes.isEmpty());
}

// The output list has the synthesizer in front, so its positions are one higher than the device
// numbers: choice 2 selects entry 2 and sets device 1. The input list has no such extra entry, so
// choice 1 stays device 1.
void MidiModTest::listingShowsDevicesAndSelectsTheChoice()
{
    PeerOut sourceA, sourceB;
    PeerIn sinkA, sinkB;
    Rig rig;
    rig.mod.device_in = 1;
    rig.mod.device_out = 2;
    rig.mod.list_midi_in_devices(&rig.inCbo);
    rig.mod.list_midi_out_devices(&rig.outCbo);
    QCOMPARE(sorted(entries(rig.inCbo)), sorted({sourceA.port_name(), sourceB.port_name()}));
    const QStringList outs = entries(rig.outCbo);
    QCOMPARE(outs.first(), SYNTH_NAME);
    // Skips the synthesizer entry, leaving the two sinks in whatever order the server gave them.
    QCOMPARE(sorted(outs.mid(1)), sorted({sinkA.port_name(), sinkB.port_name()}));
    QCOMPARE(rig.inCbo.currentIndex(), 1);
    QCOMPARE(rig.in.device_index(), 1);
    QCOMPARE(rig.outCbo.currentIndex(), 2);
    QCOMPARE(rig.out.device_index(), 1);
    QVERIFY(!rig.mod.midi_in_failed);
    QVERIFY(!rig.mod.midi_out_failed);
}

// Entry 0 gives 0 - 1 = -1, the synthesizer, and entry 3 gives 3 - 1 = 2, the last of the three
// sinks.
void MidiModTest::openOutputOpensListPositionMinusOne_data()
{
    QTest::addColumn<int>("device_out");
    QTest::newRow("first entry opens the synthesizer") << 0;
    QTest::newRow("entry 3 opens device 2") << 3;
}

// Compares the opened device with the list entry by name as well as by number, then sends a patch
// to see which sink is really connected.
void MidiModTest::openOutputOpensListPositionMinusOne()
{
    QFETCH(int, device_out);
    std::array<PeerIn, 3> sinks;
    Rig rig;
    rig.mod.device_out = qint16(device_out);
    rig.mod.list_midi_out_devices(&rig.outCbo);
    rig.mod.open_midi_out();
    QCOMPARE(rig.out.device_index(), device_out - 1);
    QCOMPARE(rig.out.handle(), 1);
    QCOMPARE(rig.out.device_name(), rig.outCbo.itemText(device_out));
    rig.mod.send_patch();
    for (const PeerIn &sink : sinks) {
        // For device_out 0 the entry is the synthesizer's name, which matches no sink, so all
        // three must stay empty. For 3 exactly one matches and must get the single message.
        const bool chosen = sink.port_name() == rig.outCbo.itemText(device_out);
        if (chosen)
            QTRY_COMPARE(sink.received().size(), std::size_t(1));
        else
            QCOMPARE(sink.received().size(), std::size_t(0));
    }
}

// The first wire byte is 192 plus the channel, so channel 9 gives 201 and channel 15 gives 207.
// The second is the patch number unchanged. Channels count from 0 here.
void MidiModTest::sendPatchCarriesChannelAndPatch_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("patch");
    QTest::addColumn<Bytes>("wire");
    QTest::newRow("default channel, patch 40") << 1 << 40 << Bytes {193, 40};
    QTest::newRow("channel 9") << 9 << 0 << Bytes {201, 0};
    QTest::newRow("first channel") << 0 << 40 << Bytes {192, 40};
    QTest::newRow("last channel, last patch") << 15 << 127 << Bytes {207, 127};
}

// Opens the output without listing first, which shows that open_midi_out finds the device from
// device_out by itself: choice 1 is device 0, the one sink.
void MidiModTest::sendPatchCarriesChannelAndPatch()
{
    QFETCH(int, channel);
    QFETCH(int, patch);
    QFETCH(Bytes, wire);
    PeerIn sink;
    Rig rig;
    rig.mod.device_out = 1;
    rig.mod.midi_channel = qint16(channel);
    rig.mod.patch_index = qint16(patch);
    rig.mod.open_midi_out();
    rig.mod.send_patch();
    QTRY_COMPARE(sink.received().size(), std::size_t(1));
    QCOMPARE(sink.received().front(), wire);
}

// One body serves both directions; the caption tells the input's error box from the output's.
void MidiModTest::failedOpenKeepsItsFlagUntilTheNextListing_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("caption");
    QTest::newRow("input") << true << "Midi In Open Device Error";
    QTest::newRow("output") << false << "Midi Out Open Device Error";
}

// Walks the flag through three steps: a failed open sets it, a later successful open leaves it
// set, and a successful listing clears it.
void MidiModTest::failedOpenKeepsItsFlagUntilTheNextListing()
{
    QFETCH(bool, input);
    QFETCH(QString, caption);
    PeerOut source;
    PeerIn sink;
    Rig rig;
    QWidget mainWindow;
    rig.mod.set_window(&mainWindow);
    BoxWatcher boxes;
    // These aliases select the direction once. The flag is held by reference so that each later
    // check reads its current value.
    auto open = [&] { input ? rig.mod.open_midi_in() : rig.mod.open_midi_out(); };
    const bool &failed = input ? rig.mod.midi_in_failed : rig.mod.midi_out_failed;
    // The two ports have different types, so one side is cast to the base class to give the
    // conditional a common type.
    MidiPort &port = input ? static_cast<MidiPort &>(rig.in) : rig.out;
    qint16 &choice = input ? rig.mod.device_in : rig.mod.device_out;

    // Well past the end for both directions, since there is one source and one sink.
    choice = 5;
    open();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].caption, caption);
    QVERIFY(!boxes.boxes[0].text.isEmpty());
    QCOMPARE(boxes.boxes[0].icon, int(QMessageBox::Warning));
    // The box must belong to the window given to set_window.
    QCOMPARE(boxes.boxes[0].parent, &mainWindow);
    QVERIFY(failed);
    QCOMPARE(port.handle(), 0);

    // The single peer is input choice 0 but output choice 1, because output choice 0 is the
    // synthesizer.
    choice = input ? 0 : 1;
    open();
    QCOMPARE(port.handle(), 1);
    // Still the one box from the failed attempt; the successful open adds none.
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(failed);

    input ? rig.mod.list_midi_in_devices(&rig.inCbo) : rig.mod.list_midi_out_devices(&rig.outCbo);
    QVERIFY(!failed);
}

void MidiModTest::choiceBeyondTheListIsReportedByListingAndOpen_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("listCaption");
    QTest::addColumn<QString>("openCaption");
    QTest::newRow("input") << true << "Midi In Open Error!" << "Midi In Open Device Error";
    QTest::newRow("output") << false << "Midi Out Error!" << "Midi Out Open Device Error";
}

// Choice 4 is too high for the one peer in each direction. Listing and opening each report it with
// a box of their own caption, but they treat the flag differently: the listing leaves it alone and
// the open sets it.
void MidiModTest::choiceBeyondTheListIsReportedByListingAndOpen()
{
    QFETCH(bool, input);
    QFETCH(QString, listCaption);
    QFETCH(QString, openCaption);
    PeerOut source;
    PeerIn sink;
    Rig rig;
    BoxWatcher boxes;
    QComboBox &list = input ? rig.inCbo : rig.outCbo;
    bool &failed = input ? rig.mod.midi_in_failed : rig.mod.midi_out_failed;
    (input ? rig.mod.device_in : rig.mod.device_out) = 4;
    // Starts as true because a listing that succeeds would clear it; staying true shows that the
    // error path does not.
    failed = true;
    input ? rig.mod.list_midi_in_devices(&list) : rig.mod.list_midi_out_devices(&list);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].caption, listCaption);
    // What was listed before the error stays; the flag is left as it was.
    QCOMPARE(list.count(), input ? 1 : 2);
    // The entries are there but none is selected, since the choice has no matching entry.
    QCOMPARE(list.currentIndex(), -1);
    QVERIFY(failed);
    // Cleared by hand so that the next check can see the open set it.
    failed = false;
    input ? rig.mod.open_midi_in() : rig.mod.open_midi_out();
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes[1].caption, openCaption);
    QVERIFY(failed);
    // The key still reads as the fallback given here, so the out-of-range choice was neither saved
    // nor replaced in the settings by a corrected one.
    QCOMPARE(rig.store.read(settings::MIDI, input ? "DEVICE_IN" : "DEVICE_OUT", "unset"), QStringLiteral("unset"));
}

// Closing has to discard input that is still waiting, and both a patch sent after it and a second
// close must pass quietly.
void MidiModTest::closeDevicesStopsAndClosesBoth()
{
    PeerOut source;
    PeerIn sink;
    Rig rig;
    BoxWatcher boxes;
    rig.mod.device_out = 1;
    rig.mod.open_midi_in();
    rig.mod.open_midi_out();
    QCOMPARE(rig.in.handle(), 1);
    QCOMPARE(rig.out.handle(), 1);
    source.send({144, 60, 90});
    // Nothing releases this message, so it is still queued when the devices close. Without waiting
    // for it, the later check for 0 would prove nothing about the queue being emptied.
    QTRY_COMPARE(rig.in.pending(), 1);
    rig.mod.close_devices();
    QCOMPARE(rig.in.handle(), 0);
    QCOMPARE(rig.out.handle(), 0);
    QCOMPARE(rig.in.pending(), 0);
    source.send({144, 62, 90});
    rig.mod.send_patch();
    rig.mod.close_devices();
    // Absence cannot be polled for, so this gives a stray message time to arrive before the
    // checks.
    QTest::qWait(100);
    QCOMPARE(rig.in.pending(), 0);
    QVERIFY(sink.received().empty());
    QVERIFY(boxes.boxes.isEmpty());
}

// Covers the defaults, the accepted spellings of booleans and the limits. Patch 300 is cut to 127,
// volume -5 is raised to 0 and channel 16 is cut to 15.
void MidiModTest::loadSettingsReadsEachKeyWithItsDefault_data()
{
    QTest::addColumn<QStringList>("stored");   // DEVICE_IN .. MIDI_CHANNEL, empty: none stored
    QTest::addColumn<QList<int>>("expected");  // device_in, device_out, thru, use, patch, volume, channel
    QTest::newRow("first run") << QStringList {} << QList<int> {0, 0, 0, 0, 0, 80, 1};
    QTest::newRow("stored values") << QStringList {"2", "3", "True", "true", "52", "127", "9"}
                                   << QList<int> {2, 3, 1, 1, 52, 127, 9};
    QTest::newRow("booleans as numbers") << QStringList {"0", "0", "1", "0", "0", "0", "0"}
                                         << QList<int> {0, 0, 1, 0, 0, 0, 0};
    QTest::newRow("beyond a data byte or channel kept in range")
        << QStringList {"0", "0", "False", "False", "300", "-5", "16"} << QList<int> {0, 0, 0, 0, 127, 0, 15};
}

// Checks both the loaded members and the store afterwards, as loading must not write anything
// back.
void MidiModTest::loadSettingsReadsEachKeyWithItsDefault()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, expected);
    static int run = 0;
    // Each row gets its own application name, midi-load-1, midi-load-2 and so on, so that values
    // written for one row do not turn up in the next.
    Rig rig(QStringLiteral("midi-load-%1").arg(++run));
    // In the same order as the stored column, because both are walked with one index.
    const QStringList keys {"DEVICE_IN", "DEVICE_OUT", "MIDI_THRU", "USE_MIDI", "PATCH_INDEX", "MIDI_VOLUME",
                            "MIDI_CHANNEL"};
    for (int i = 0; i < stored.size(); ++i)
        rig.store.write(settings::MIDI, keys[i], stored[i]);
    rig.mod.load_settings();
    const midiMod &m = rig.mod;
    QCOMPARE((QList<int> {m.device_in, m.device_out, m.midi_thru, m.use_midi, m.patch_index, m.midi_volume,
                          m.midi_channel}),
             expected);
    // Unset keys stay unset instead of receiving their defaults, and a value limited on loading
    // keeps its stored text: patch_index is 127 while the store still says 300.
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(rig.store.read(settings::MIDI, keys[i], "unset"), stored.isEmpty() ? "unset" : stored[i]);
}

// The combo boxes and message boxes are widgets, which need the full application object this macro
// creates.
QTEST_MAIN(MidiModTest)
#include "midi_mod_test.moc"
