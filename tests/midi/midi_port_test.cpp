// MIDIInput and MIDIOutput against outside JACK MIDI clients on the test server.
#include "audio/midi_port.h"
#include "core/clock.h"
#include "midi_peers.h"

#include <QTest>
#include <QThread>

using namespace midi_port;

namespace {

// Upper limit in milliseconds for each wait for the MIDI system to answer.
constexpr int API_WAIT_MS = 5000;

struct Message {
    int status, data1, data2;
    bool operator==(const Message &) const = default;
};

// Qt Test picks this up through the argument's type, so a failed comparison prints the three
// numbers.
char *toString(const Message &m)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(m.status).arg(m.data1).arg(m.data2));
}

// Leaves the input open and started on the given peer. The wait comes first because the peer is
// not listed until the server has answered.
void open_input_on(MIDIInput &in, const PeerOut &peer)
{
    QVERIFY(in.wait_for_apis(API_WAIT_MS));
    const int device = device_of(in, peer.port_name());
    // device_of gives -2 for a name that is not listed.
    QVERIFY2(device >= 0, qPrintable(peer.port_name()));
    in.set_device_index(device);
    in.action(OPEN);
    // Opening and starting are separate steps, and a stopped input queues nothing, as
    // closedInputReceivesNothing shows.
    in.action(START);
    QCOMPARE(in.handle(), 1);
}

// The output has no start step; once open it can send.
void open_output_on(MIDIOutput &out, const PeerIn &peer)
{
    QVERIFY(out.wait_for_apis(API_WAIT_MS));
    const int device = device_of(out, peer.port_name());
    // Also rules out -1, which for an output is the synthesizer and not a peer.
    QVERIFY2(device >= 0, qPrintable(peer.port_name()));
    out.set_device_index(device);
    out.action(OPEN);
    QCOMPARE(out.handle(), 1);
}

// The port sends whatever its fields hold at the time of the SEND action, so all of them are set
// first to leave nothing over from an earlier message.
void send(MIDIOutput &out, int status, int data1, int data2)
{
    out.set_status(status);
    out.set_data1(data1);
    out.set_data2(data2);
    out.set_data3(0);
    out.action(SEND);
}

} // namespace

// Lets Qt carry this type in a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<Bytes>)

class MidiPortTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(wait_for_jack_server()); }
    void inputDeliversEachMessageOnceInOrder_data();
    void inputDeliversEachMessageOnceInOrder();
    void messageEventRunsOnUiThreadAndIsNotReentered();
    void outputPutsExactBytesOnTheWire_data();
    void outputPutsExactBytesOnTheWire();
    void listsRealPortNamesButNotItsOwn();
    void namesTheSystemOnlyForNamesListedTwice_data();
    void namesTheSystemOnlyForNamesListedTwice();
    void outputDeviceMinusOneIsTheSynthesizer();
    void indexOutOfRangeRaisesError_data();
    void indexOutOfRangeRaisesError();
    void openingVanishedDeviceRaisesError();
    void closingClosedAndSendingOnClosedDoNothing();
    void closedInputReceivesNothing();
};

// The third row sends five messages and expects two, since clock, active sensing and the exclusive
// message must vanish without disturbing the order of the notes around them.
void MidiPortTest::inputDeliversEachMessageOnceInOrder_data()
{
    QTest::addColumn<std::vector<Bytes>>("sent");
    QTest::addColumn<QList<Message>>("expected");
    QTest::newRow("down, up, down together")
        << std::vector<Bytes> {{144, 60, 90}, {144, 60, 0}, {144, 62, 90}}
        << QList<Message> {{144, 60, 90}, {144, 60, 0}, {144, 62, 90}};
    QTest::newRow("two-byte message reads data2 as 0")
        << std::vector<Bytes> {{0xC3, 5}, {0x93, 70, 1}} << QList<Message> {{0xC3, 5, 0}, {0x93, 70, 1}};
    QTest::newRow("clock, active sensing and exclusive dropped")
        << std::vector<Bytes> {{0xF8}, {144, 64, 50}, {0xFE}, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, {128, 64, 0}}
        << QList<Message> {{144, 64, 50}, {128, 64, 0}};
}

// Messages sent close together may be waiting when the handler runs, so it empties the queue
// instead of counting on one event for each message.
void MidiPortTest::inputDeliversEachMessageOnceInOrder()
{
    QFETCH(std::vector<Bytes>, sent);
    QFETCH(QList<Message>, expected);
    PeerOut peer;
    MIDIInput in(nullptr, MidiApis::JackOnly);
    open_input_on(in, peer);
    QList<Message> got;
    connect(&in, &MIDIInput::MIDI_message, this, [&] {
        while (in.pending() > 0) {
            got.append({in.status(), in.data1(), in.data2()});
            // The accessors read the oldest waiting message; releasing it brings the next one
            // forward and lowers pending, which ends the loop.
            in.action(RELEASE);
        }
    });
    for (const Bytes &bytes : sent)
        peer.send(bytes);
    QTRY_COMPARE(got, expected);
    // The comparison above passes as soon as the lists match. Waiting on and comparing again
    // catches a message delivered twice or late.
    QTest::qWait(100);
    QCOMPARE(got, expected);
    QCOMPARE(in.pending(), 0);
}

// Expected course: pass 1 takes note 60, sends 61 and runs the event loop while 61 arrives; the
// handler must not be entered again until pass 1 has returned. Pass 2 then takes 61, so there are
// two passes and the depth never exceeds 1.
void MidiPortTest::messageEventRunsOnUiThreadAndIsNotReentered()
{
    PeerOut peer;
    MIDIInput in(nullptr, MidiApis::JackOnly);
    open_input_on(in, peer);
    int depth = 0;
    int deepest = 0;
    int passes = 0;
    bool offUiThread = false;
    QList<int> notes;
    // The first pass takes one message and lets events run while the next
    // arrives; that one must come in a pass of its own after it returns.
    connect(&in, &MIDIInput::MIDI_message, this, [&] {
        ++depth;
        ++passes;
        // A nested call would raise depth to 2, and that is kept here after depth has gone down
        // again.
        deepest = std::max(deepest, depth);
        // The test object lives on the main thread, so its thread is the reference. The result is
        // collected in a flag and checked outside the handler.
        offUiThread |= QThread::currentThread() != thread();
        notes.append(in.data1());
        // Released before events run, so the arriving message is the only one waiting.
        in.action(RELEASE);
        if (passes == 1) {
            // Sent during the first pass alone; otherwise each pass would trigger another one.
            peer.send({144, 61, 80});
            QTest::qWait(150);
            let_events_run();
        }
        --depth;
    });
    peer.send({144, 60, 80});
    QTRY_COMPARE(notes, (QList<int> {60, 61}));
    QCOMPARE(passes, 2);
    QCOMPARE(deepest, 1);
    QVERIFY(!offUiThread);
}

// The statuses are written as base plus channel, so 192 + 9 is a program change on channel 9. For
// program changes data2 is set to 0 but must not reach the wire.
void MidiPortTest::outputPutsExactBytesOnTheWire_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");
    QTest::addColumn<Bytes>("wire");
    QTest::newRow("program change is two bytes") << 192 + 1 << 40 << 0 << Bytes {193, 40};
    QTest::newRow("program change channel 9") << 192 + 9 << 52 << 0 << Bytes {201, 52};
    QTest::newRow("note-on") << 144 + 1 << 60 << 80 << Bytes {145, 60, 80};
    QTest::newRow("note-on velocity 0 ends the note") << 144 + 1 << 60 << 0 << Bytes {145, 60, 0};
    QTest::newRow("note-on channel 9") << 153 << 60 << 127 << Bytes {153, 60, 127};
}

// Waits for exactly one message and then compares it whole, so a superfluous third byte would fail
// as well as a wrong one.
void MidiPortTest::outputPutsExactBytesOnTheWire()
{
    QFETCH(int, status);
    QFETCH(int, data1);
    QFETCH(int, data2);
    QFETCH(Bytes, wire);
    PeerIn peer;
    MIDIOutput out(nullptr, MidiApis::JackOnly);
    open_output_on(out, peer);
    send(out, status, data1, data2);
    QTRY_COMPARE(peer.received().size(), std::size_t(1));
    QCOMPARE(peer.received().front(), wire);
}

// Both ports are open at the same time, so the program's own JACK ports are on the server together
// with the peers. A count of 1 in each direction shows that they are left out.
void MidiPortTest::listsRealPortNamesButNotItsOwn()
{
    PeerIn sink;
    PeerOut source;
    MIDIInput in(nullptr, MidiApis::JackOnly);
    MIDIOutput out(nullptr, MidiApis::JackOnly);
    open_output_on(out, sink);
    open_input_on(in, source);
    // Our own output port is a source like any other on the server.
    QCOMPARE(in.device_count(), 1);
    in.set_device_index(0);
    QCOMPARE(in.device_name(), source.port_name());
    QCOMPARE(out.device_count(), 1);
    out.set_device_index(0);
    QCOMPARE(out.device_name(), sink.port_name());
}

// In the second row USB Keys occurs twice and gets its system appended in both places, while Thru
// occurs once and stays as it is.
void MidiPortTest::namesTheSystemOnlyForNamesListedTwice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("systems");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("all different") << QStringList {"Keys:in 20:0", "synth:midi_in"} << QStringList {"ALSA", "Jack"}
                                   << QStringList {"Keys:in 20:0", "synth:midi_in"};
    QTest::newRow("one bridged into both")
        << QStringList {"USB Keys", "Thru", "USB Keys"} << QStringList {"ALSA", "ALSA", "Jack"}
        << QStringList {"USB Keys (ALSA)", "Thru", "USB Keys (Jack)"};
}

// Passes made-up port lists straight to display_names, since two systems offering the same name
// cannot be arranged with JACK alone.
void MidiPortTest::namesTheSystemOnlyForNamesListedTwice()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, systems);
    QFETCH(QStringList, shown);
    QList<SeenPort> ports;
    for (int i = 0; i < names.size(); ++i)
        ports.append({names[i], systems[i]});
    QCOMPARE(display_names(ports), shown);
}

// A new output already stands on device -1. It opens and closes like a real device, but what is
// sent to it must not reach the sink that is listed beside it.
void MidiPortTest::outputDeviceMinusOneIsTheSynthesizer()
{
    PeerIn sink;
    MIDIOutput out(nullptr, MidiApis::JackOnly);
    QVERIFY(out.wait_for_apis(API_WAIT_MS));
    QCOMPARE(out.device_index(), -1);
    QCOMPARE(out.device_name(), SYNTH_NAME);
    // Counts the sink alone; the synthesizer is not included in the device count.
    QCOMPARE(out.device_count(), 1);
    out.action(OPEN);
    QCOMPARE(out.handle(), 1);
    send(out, 144, 60, 80);
    send(out, 144, 60, 0);
    out.action(CLOSE);
    QCOMPARE(out.handle(), 0);
    QTest::qWait(50);
    QVERIFY(sink.received().empty());
}

// With one peer in each direction, 0 is the one valid input number, while an output accepts -1 and
// 0. The rows try the nearest number on either side.
void MidiPortTest::indexOutOfRangeRaisesError_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("device");
    QTest::newRow("input -1") << true << -1;
    QTest::newRow("input past the last") << true << 1;
    QTest::newRow("output -2") << false << -2;
    QTest::newRow("output past the last") << false << 1;
}

// Works through the common base class, so the same checks cover both directions.
void MidiPortTest::indexOutOfRangeRaisesError()
{
    QFETCH(bool, input);
    QFETCH(int, device);
    PeerIn sink;
    PeerOut source;
    MIDIInput in(nullptr, MidiApis::JackOnly);
    MIDIOutput out(nullptr, MidiApis::JackOnly);
    MidiPort &port = input ? static_cast<MidiPort &>(in) : out;
    QVERIFY(port.wait_for_apis(API_WAIT_MS));
    // Makes sure the peer is listed, because the limits in the rows depend on a count of exactly
    // 1.
    QCOMPARE(port.device_count(), 1);
    try {
        port.set_device_index(device);
        QFAIL("no error raised");
    } catch (const MidiError &error) {
        // The message must name the rejected number, and the port must still be closed afterwards.
        QVERIFY(error.description().contains(QString::number(device)));
    }
    QCOMPARE(port.handle(), 0);
}

// The device is selected while it exists and is gone by the time it is opened. The open has to
// fail with an error that names it.
void MidiPortTest::openingVanishedDeviceRaisesError()
{
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto source = std::make_unique<PeerOut>();
    const QString name = source->port_name();
    MIDIInput in(nullptr, MidiApis::JackOnly);
    QVERIFY(in.wait_for_apis(API_WAIT_MS));
    in.set_device_index(device_of(in, name));
    source.reset();
    try {
        in.action(OPEN);
        QFAIL("no error raised");
    } catch (const MidiError &error) {
        QVERIFY2(error.description().contains(name), qPrintable(error.description()));
    }
    QCOMPARE(in.handle(), 0);
}

// The output is set to a real device but not opened, so a message that slipped through would show
// up at the sink.
void MidiPortTest::closingClosedAndSendingOnClosedDoNothing()
{
    PeerIn sink;
    MIDIInput in(nullptr, MidiApis::JackOnly);
    MIDIOutput out(nullptr, MidiApis::JackOnly);
    QVERIFY(out.wait_for_apis(API_WAIT_MS));
    out.set_device_index(device_of(out, sink.port_name()));
    in.action(STOP);
    in.action(CLOSE);
    in.action(RELEASE);
    out.action(CLOSE);
    // Has to be dropped, not kept for later. If it were queued, program 5 would reach the sink
    // when the port opens below, ahead of program 6.
    send(out, 192, 5, 0);
    QCOMPARE(in.handle(), 0);
    QCOMPARE(out.handle(), 0);
    QCOMPARE(in.pending(), 0);
    // Opened afterwards, the port carries only what is sent from then on.
    out.action(OPEN);
    send(out, 192, 6, 0);
    QTRY_COMPARE(sink.received().size(), std::size_t(1));
    QCOMPARE(sink.received().front(), (Bytes {192, 6}));
}

// The third byte numbers the messages: 1 is sent while stopped, 2 while started and 3 after
// closing. Just number 2 may arrive, and with it one event.
void MidiPortTest::closedInputReceivesNothing()
{
    PeerOut source;
    MIDIInput in(nullptr, MidiApis::JackOnly);
    open_input_on(in, source);
    int events = 0;
    connect(&in, &MIDIInput::MIDI_message, this, [&] { ++events; });
    in.action(STOP);
    source.send({144, 60, 1});
    QTest::qWait(100);
    QCOMPARE(in.pending(), 0);
    in.action(START);
    source.send({144, 60, 2});
    // The handler counts without releasing, so this message stays in the queue and shows
    // afterwards that stopping and closing empties it.
    QTRY_COMPARE(in.pending(), 1);
    QCOMPARE(in.data2(), 2);
    in.action(STOP);
    in.action(CLOSE);
    QCOMPARE(in.pending(), 0);
    source.send({144, 60, 3});
    QTest::qWait(100);
    QCOMPARE(in.pending(), 0);
    QCOMPARE(events, 1);
}

// The signals and waits need an event loop but no widgets, so an application object without a
// display is enough.
QTEST_GUILESS_MAIN(MidiPortTest)
#include "midi_port_test.moc"
