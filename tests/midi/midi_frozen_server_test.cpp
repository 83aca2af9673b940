// A JACK server that stops answering (SIGSTOP) must not hold up the listing
// and opening of the MIDI devices, and its ports appear once it answers again.
#include "audio/midi_mod.h"
#include "audio/midi_port.h"
#include "core/settings_store.h"
#include "midi_peers.h"

#include <QComboBox>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace midi_port;

class MidiFrozenServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsAndOpensWithoutTheFrozenServer();
    void listsItsPortsOnceItAnswersAgain();

private:
    QProcess server;
};

void MidiFrozenServerTest::initTestCase()
{
    isolate_settings();
    // A fixed name: JACK frees a dead server's registry slot only when a
    // server of the same name starts again, and it has few slots.
    const QString name = QStringLiteral("cs-frozen-server");
    qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
    server.start(QStringLiteral("jackd"), {"--no-realtime", "-n", name, "-d", "dummy", "-r", "48000", "-p", "256"});
    QVERIFY(server.waitForStarted());
    QVERIFY(wait_for_jack_server());
    QCOMPARE(::kill(pid_t(server.processId()), SIGSTOP), 0);
}

void MidiFrozenServerTest::cleanupTestCase()
{
    ::kill(pid_t(server.processId()), SIGCONT);
    server.terminate();
    if (!server.waitForFinished(10000))
        server.kill();
}

void MidiFrozenServerTest::listsAndOpensWithoutTheFrozenServer()
{
    settings::Store store;
    MIDIInput in(nullptr, MidiApis::JackOnly);
    MIDIOutput out(nullptr, MidiApis::JackOnly);
    midiMod mod(store, in, out);
    BoxWatcher boxes;
    mod.load_settings();
    mod.open_midi_in();
    mod.open_midi_out();
    mod.send_patch();
    QComboBox inCbo, outCbo;
    mod.list_midi_in_devices(&inCbo);
    mod.list_midi_out_devices(&outCbo);
    QCOMPARE(inCbo.count(), 0);
    QVERIFY(mod.midi_in_failed);
    QCOMPARE(outCbo.count(), 1);
    QCOMPARE(out.device_index(), -1);
    QCOMPARE(out.handle(), 1);
    QVERIFY(!mod.midi_out_failed);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(!in.wait_for_apis(0));
}

void MidiFrozenServerTest::listsItsPortsOnceItAnswersAgain()
{
    MIDIOutput out(nullptr, MidiApis::JackOnly);
    QCOMPARE(out.device_count(), 0);
    QCOMPARE(::kill(pid_t(server.processId()), SIGCONT), 0);
    QVERIFY(out.wait_for_apis(10000));
    PeerIn sink;
    QCOMPARE(out.device_count(), 1);
    out.set_device_index(0);
    QCOMPARE(out.device_name(), sink.port_name());
}

QTEST_MAIN(MidiFrozenServerTest)
#include "midi_frozen_server_test.moc"
