// MIDI message bytes and the instrument list.
#include "audio/instrument_names.h"
#include "audio/midi_messages.h"

#include <QTest>

using midi::ShortMessage;

// Needs no server and no ports: the message functions and the name list are checked as plain
// values.
class MidiModelTest : public QObject {
    Q_OBJECT
private slots:
    void sendsOnlyTheBytesOfItsKind_data();
    void sendsOnlyTheBytesOfItsKind();
    void dropsKindsTheGameNeverReads_data();
    void dropsKindsTheGameNeverReads();
    void readsMissingDataBytesAsZero();
    void statusBytesCarryTheChannel();
    void instrumentListIsGeneralMidiOrder_data();
    void instrumentListIsGeneralMidiOrder();
};

// The status decides how many bytes go out: three for a note, two for a program change or channel
// pressure, one for start, and none where the status cannot begin a short message.
void MidiModelTest::sendsOnlyTheBytesOfItsKind_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");
    QTest::addColumn<QByteArray>("wire");
    // The cast lets values above 127 be written as plain ints in the rows and stored as single
    // bytes.
    auto bytes = [](std::initializer_list<int> b) {
        QByteArray a;
        for (int x : b)
            a.append(char(x));
        return a;
    };
    QTest::newRow("note-on") << 153 << 60 << 100 << bytes({153, 60, 100});
    QTest::newRow("note-on velocity 0") << 144 << 60 << 0 << bytes({144, 60, 0});
    QTest::newRow("program change drops data2") << 201 << 40 << 0 << bytes({201, 40});
    QTest::newRow("channel pressure") << 0xD3 << 64 << 9 << bytes({0xD3, 64});
    QTest::newRow("pitch bend") << 0xE0 << 0 << 64 << bytes({0xE0, 0, 64});
    QTest::newRow("song select") << 0xF3 << 2 << 0 << bytes({0xF3, 2});
    QTest::newRow("start") << 0xFA << 0 << 0 << bytes({0xFA});
    // The top bit of each data byte is dropped: 188 - 128 = 60 and 255 - 128 = 127.
    QTest::newRow("data bytes kept to 7 bits") << 144 << 188 << 255 << bytes({144, 60, 127});
    // Status bytes start at 128, so 60 yields an empty message.
    QTest::newRow("data byte is no status") << 60 << 0 << 0 << QByteArray();
    QTest::newRow("system exclusive is no short message") << 0xF0 << 1 << 2 << QByteArray();
}

void MidiModelTest::sendsOnlyTheBytesOfItsKind()
{
    QFETCH(int, status);
    QFETCH(int, data1);
    QFETCH(int, data2);
    QFETCH(QByteArray, wire);
    // The byte array may hold more than the message uses, so the comparison takes just the first
    // w.size bytes.
    const auto w = ShortMessage {quint8(status), quint8(data1), quint8(data2)}.wire();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(w.bytes.data()), qsizetype(w.size)), wire);
}

// Channel messages are kept whatever their channel, as 0x85 and 0xCF show, while the system
// messages listed here and a byte below 0x80 are ignored.
void MidiModelTest::dropsKindsTheGameNeverReads_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ignored");
    QTest::newRow("note-on") << 0x90 << false;
    QTest::newRow("note-off") << 0x85 << false;
    QTest::newRow("control change") << 0xB0 << false;
    QTest::newRow("program change") << 0xCF << false;
    QTest::newRow("system exclusive") << 0xF0 << true;
    QTest::newRow("end of exclusive") << 0xF7 << true;
    QTest::newRow("time code") << 0xF1 << true;
    QTest::newRow("clock") << 0xF8 << true;
    QTest::newRow("active sensing") << 0xFE << true;
    QTest::newRow("stray data byte") << 0x40 << true;
}

void MidiModelTest::dropsKindsTheGameNeverReads()
{
    QFETCH(int, status);
    QFETCH(bool, ignored);
    QCOMPARE(midi::is_ignored_input(status), ignored);
}

// Two bytes are passed with their length, so data2 has no source byte and must come out as 0.
void MidiModelTest::readsMissingDataBytesAsZero()
{
    const unsigned char programChange[] = {0xC2, 7};
    const auto m = ShortMessage::from_bytes(programChange, 2);
    QCOMPARE(int(m.status), 0xC2);
    QCOMPARE(int(m.data1), 7);
    QCOMPARE(int(m.data2), 0);
}

// The channel is added to the base of the kind: 144 + 9 = 153 for a note-on and 192 + 15 = 207 for
// a program change.
void MidiModelTest::statusBytesCarryTheChannel()
{
    QCOMPARE(midi::note_on(9), 153);
    QCOMPARE(midi::program_change(9), 201);
    QCOMPARE(midi::note_on(0), 144);
    QCOMPARE(midi::program_change(15), 207);
}

// The samples pick names whose spelling is easy to normalise by mistake. These exact texts are
// expected, including the odd spacing and the abbreviation.
void MidiModelTest::instrumentListIsGeneralMidiOrder_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "Acoustic Grand Piano";
    QTest::newRow("written without hyphen") << 3 << "Honkytonk Piano";
    QTest::newRow("abbreviated") << 17 << "Percuss. Organ";
    QTest::newRow("choir") << 52 << "Choir Aahs";
    QTest::newRow("two words") << 81 << "Lead 2 (saw tooth)";
    QTest::newRow("spaced hyphen") << 99 << "FX 4 (atmo - sphere)";
    QTest::newRow("lower case block") << 115 << "Wood block";
    QTest::newRow("last") << 127 << "Gunshot";
}

void MidiModelTest::instrumentListIsGeneralMidiOrder()
{
    QFETCH(int, program);
    QFETCH(QString, name);
    // One name for each program number from 0 to 127.
    QCOMPARE(instrument_names().size(), 128);
    QCOMPARE(instrument_names().at(program), name);
    // Looking the name up again must lead back to the same number, so no earlier entry may carry
    // the same text.
    QCOMPARE(instrument_names().indexOf(name), program);
}

// Nothing here uses events or widgets, so the test runs without an application object.
QTEST_APPLESS_MAIN(MidiModelTest)
#include "midi_model_test.moc"
