// The MIDI setup window on the offscreen platform, with outside JACK
// clients as the devices.
#include "audio/instrument_names.h"
#include "audio/midi_frm.h"
#include "audio/midi_mod.h"
#include "audio/midi_port.h"
#include "core/settings_store.h"
#include "core/twips.h"
#include "midi_peers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

using namespace midi_port;
using Settings = QMap<QString, QString>;

namespace {

// One limit, in milliseconds, for both the input and the output to get their MIDI interfaces
// ready.
constexpr int API_WAIT_MS = 5000;
// Each MIDI key with the default it is read with.
const Settings MIDI_DEFAULTS {{"DEVICE_IN", "0"},   {"DEVICE_OUT", "0"},  {"MIDI_THRU", "False"},
                              {"USE_MIDI", "False"}, {"PATCH_INDEX", "0"}, {"MIDI_VOLUME", "80"},
                              {"MIDI_CHANNEL", "1"}};

// The main window's part: settings read and devices opened as at start-up.
struct Rig {
    // The order matters: stored values go in before load_settings reads them, and the interfaces
    // are awaited before the devices are opened. The patch is sent last because it needs an open
    // output. An outside client that should be found at start-up must therefore exist before the
    // Rig is built.
    explicit Rig(const Settings &stored = {})
        : store(QStringLiteral("midi-frm-%1").arg(++runs))
    {
        for (auto it = stored.begin(); it != stored.end(); ++it)
            store.write(settings::MIDI, it.key(), it.value());
        in.wait_for_apis(API_WAIT_MS);
        out.wait_for_apis(API_WAIT_MS);
        mod.load_settings();
        mod.open_midi_in();
        mod.open_midi_out();
        mod.send_patch();
    }
    // Uses show() and not exec(), so the test keeps control while the modal window is open. It
    // returns null if the window is not exposed in time, so callers check the result first. The
    // window works on this rig's mod and store and must be destroyed before them.
    std::unique_ptr<midiFrm> open_window()
    {
        auto frm = std::make_unique<midiFrm>(mod, store);
        frm->show();
        if (!QTest::qWaitForWindowExposed(frm.get()))
            return nullptr;
        return frm;
    }
    // The value each key stands for, stored or by default.
    Settings values() const
    {
        Settings now;
        for (auto it = MIDI_DEFAULTS.begin(); it != MIDI_DEFAULTS.end(); ++it)
            now[it.key()] = store.read(settings::MIDI, it.key(), it.value());
        return now;
    }
    // Counts the rigs built so far, which gives each one its own store name; two rigs in one test
    // do not share settings.
    static inline int runs = 0;
    // Members are built in this order and destroyed in reverse. The store and both ports come
    // before mod, which is handed all three.
    settings::Store store;
    MIDIInput in {nullptr, MidiApis::JackOnly};
    MIDIOutput out {nullptr, MidiApis::JackOnly};
    midiMod mod {store, in, out};
};

// Finds a control by object name and type. It gives null if the name is absent or belongs to
// another type; with the default type any widget matches.
template <class W = QWidget>
W *child(QWidget *window, const QString &name)
{
    return window->findChild<W *>(name);
}

// Gives the text to store under DEVICE_OUT for a sink. Entry 0 of the output list is the
// synthesizer, so real devices are counted from 1 and device 0 is stored as "1". It needs a rig
// that is already running, which is why tests build a probe first.
QString output_position(Rig &rig, const PeerIn &sink)
{
    return QString::number(device_of(rig.out, sink.port_name()) + 1);
}

} // namespace

// Each test starts its outside clients, then a Rig, then the window, and works the controls as a
// user would. Results are checked in up to three places: the fields of mod, the stored text, and
// the bytes that reach an outside client. Message boxes are caught by a BoxWatcher and the test
// note's pause by a PauseRecorder, so neither needs a user.
class MidiFrmTest : public QObject {
    Q_OBJECT
private slots:
    // Settings are isolated before any Rig can write one. Without a JACK server the devices cannot
    // exist, so a failure here skips the remaining tests.
    void initTestCase()
    {
        isolate_settings();
        QVERIFY(wait_for_jack_server());
    }
    void windowIsFixedModalDialogWithoutCloseBox();
    void controlsSitWhereTheTableSays_data();
    void controlsSitWhereTheTableSays();
    void enablingFollowsUseMidiAndInput_data();
    void enablingFollowsUseMidiAndInput();
    void tickingMidiInStoresItAndEnablesInputControls();
    void tickingThroughStoresIt();
    void loadingChangesNoSetting_data();
    void loadingChangesNoSetting();
    void choirAahsStoresPatch52AndSendsIt();
    void channelTenStoresNineAndTestNoteUsesIt();
    void sliderMovedToTopShowsStoresAndSetsVelocity();
    void firstOutputEntryReopensOnSynthesizerAtOnce();
    void listingErrorShowsOverTheWindowAndLeavesItOpen();
    void closingReopensBothDevices_data();
    void closingReopensBothDevices();
};

void MidiFrmTest::windowIsFixedModalDialogWithoutCloseBox()
{
    Rig rig;
    // Set up before the window opens, so that a box raised while it loads is caught too.
    BoxWatcher boxes;
    auto frm = rig.open_window();
    QVERIFY(frm);
    QCOMPARE(frm->windowTitle(), QStringLiteral("Midi Setup"));
    QCOMPARE(frm->size(), QSize(379, 293));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    QCOMPARE(frm->minimumSize(), frm->maximumSize());
    QVERIFY(frm->isModal());
    const Qt::WindowFlags flags = frm->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(child<QPushButton>(frm.get(), "okCmd")->isDefault());
    // The list must have the same names in the same order as instrument_names(), because the
    // position in the list is used as the patch number.
    auto *patches = child<QComboBox>(frm.get(), "ComboPatch");
    QStringList names;
    for (int i = 0; i < patches->count(); ++i)
        names << patches->itemText(i);
    QCOMPARE(names, instrument_names());
    QVERIFY(boxes.boxes.isEmpty());
    // Kept for a look at the window as a user sees it.
    const QString out = qEnvironmentVariable("CLEFSTORM_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(out);
    QVERIFY(frm->grab().save(out + QStringLiteral("/midi_setup.png")));
}

// Each row's tag is the control's object name, and the test looks the control up by it. Positions
// are relative to the parent named in the row, not to the window.
void MidiFrmTest::controlsSitWhereTheTableSays_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");   // twips; width -1 for labels that size to their text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    // Shortens the rows and fixes the column order, which must match the order in which the
    // columns were added.
    auto row = [](const char *name, const char *parent, QRect place, const QString &text, const QString &tip) {
        QTest::newRow(name) << QString(parent) << place << text << tip;
    };
    row("midiFrame", "midiFrm", {150, 150, 2565, 1740}, "Midi In", "");
    row("usemidiChk", "midiFrame", {225, 300, 1440, 240}, "Midi &In Enabled",
        "Check here if using and external keyboard");
    row("midiThruChk", "midiFrame", {225, 600, 1365, 240}, "Midi &Through", "Check here to enable Midi Through");
    row("midiLbl", "midiFrame", {225, 975, -1, 0}, "Midi In Device", "");
    row("inCbo", "midiFrame", {225, 1200, 2115, 315}, "", "Select the Midi Input device");
    row("Frame2", "midiFrm", {150, 2025, 2565, 1740}, "Midi Out", "");
    row("Label2", "Frame2", {225, 300, -1, 0}, "Midi Out Device", "");
    row("outCbo", "Frame2", {225, 525, 2115, 315}, "", "Select here to choose a midi output device");
    row("Label3", "Frame2", {225, 975, -1, 0}, "Instrument", "");
    row("ComboPatch", "Frame2", {225, 1200, 2115, 315}, "", "Select here to choose an instrument");
    row("Frame3", "midiFrm", {2925, 150, 2565, 1740}, "Midi Channel", "");
    const int lefts[] = {225, 750, 1275, 1800};
    const int tops[] = {300, 600, 900, 1200};
    // The sixteen buttons run down the columns: k / 4 picks the column and k % 4 the row. Button 9
    // lands at left 1275, top 600, and shows 10, since names count from 0 and captions from 1.
    for (int k = 0; k < 16; ++k) {
        const QByteArray name = "channelOpt" + QByteArray::number(k);
        row(name.constData(), "Frame3", {lefts[k / 4], tops[k % 4], 500, 315}, QString::number(k + 1),
            k == 0 ? "Choose a Midi In channel" : "");
    }
    row("Frame4", "midiFrm", {2925, 2025, 2565, 1740}, "Midi Volume", "");
    row("volumeSld", "Frame4", {150, 750, 1815, 390}, "", "Slide here to adjust midi out volume");
    // With nothing stored, the label shows the default volume, 80.
    row("volumeLbl", "Frame4", {2025, 780, 405, 240}, "80", "");
    row("testCmd", "midiFrm", {120, 3900, 1000, 350}, "Test Note", "Click here to hear instrument on synthesizer");
    row("okCmd", "midiFrm", {4500, 3900, 1000, 350}, "&OK", "Click here to close window");
}

void MidiFrmTest::controlsSitWhereTheTableSays()
{
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    Rig rig;
    auto frm = rig.open_window();
    QVERIFY(frm);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget *w = child(frm.get(), name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // The negative width marks labels without a fixed size; just their position comes from the
    // table.
    if (place.width() < 0) {
        QCOMPARE(w->pos(), twips::point(place.x(), place.y()));
        QCOMPARE(w->size(), w->sizeHint());
    } else if (qobject_cast<QCheckBox *>(w)) {
        // Check boxes grow to show their caption whole in this desktop's font.
        const QRect want = twips::rect(place.x(), place.y(), place.width(), place.height());
        QCOMPARE(w->pos(), want.topLeft());
        QCOMPARE(w->height(), want.height());
        // The width is the larger of the table's and the one the caption needs, so a wide font
        // cannot cut the text.
        QCOMPARE(w->width(), std::max(want.width(), w->sizeHint().width()));
    } else {
        QCOMPARE(w->geometry(), twips::rect(place.x(), place.y(), place.width(), place.height()));
    }
    // Stays empty for combo boxes and the slider, which have no caption, and their rows expect
    // empty text. The button case covers check boxes, radio buttons and push buttons together.
    QString shown;
    if (auto *box = qobject_cast<QGroupBox *>(w))
        shown = box->title();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    QCOMPARE(shown, text);
    QCOMPARE(w->toolTip(), tip);
}

// Two conditions act separately. Without an input device the whole Midi In frame is off, whatever
// the setting says. The channels and the slider follow the setting alone, so they stay on in the
// third row.
void MidiFrmTest::enablingFollowsUseMidiAndInput_data()
{
    QTest::addColumn<bool>("useMidi");
    QTest::addColumn<bool>("inputPresent");
    // usemidiChk, midiThruChk, inCbo, midiFrame, midiLbl, channels, slider
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("midi in off") << false << true << QList<bool> {true, false, false, true, true, false, false};
    QTest::newRow("midi in on") << true << true << QList<bool> {true, true, true, true, true, true, true};
    QTest::newRow("no input device, midi in on")
        << true << false << QList<bool> {false, false, false, false, false, true, true};
    QTest::newRow("no input device, midi in off")
        << false << false << QList<bool> {false, false, false, false, false, false, false};
}

void MidiFrmTest::enablingFollowsUseMidiAndInput()
{
    QFETCH(bool, useMidi);
    QFETCH(bool, inputPresent);
    QFETCH(QList<bool>, enabled);
    // The client is created before the rig, so the input exists when the rig opens it; a null
    // pointer leaves no device to find.
    std::unique_ptr<PeerOut> source = inputPresent ? std::make_unique<PeerOut>() : nullptr;
    Rig rig({{"USE_MIDI", settings::boolText(useMidi)}});
    auto frm = rig.open_window();
    QVERIFY(frm);
    QCOMPARE(rig.mod.midi_in_failed, !inputPresent);
    QList<bool> shown;
    for (const char *name : {"usemidiChk", "midiThruChk", "inCbo", "midiFrame", "midiLbl"})
        shown << child(frm.get(), name)->isEnabled();
    // Buttons 1 to 15 must agree with button 0, so that one button can stand for all channels in
    // the list below.
    for (int k = 1; k < 16; ++k)
        QCOMPARE(child(frm.get(), QStringLiteral("channelOpt%1").arg(k))->isEnabled(),
                 child(frm.get(), "channelOpt0")->isEnabled());
    // Added last to match the column order given with the data.
    shown << child(frm.get(), "channelOpt0")->isEnabled() << child(frm.get(), "volumeSld")->isEnabled();
    QCOMPARE(shown, enabled);
    // The output side works either way.
    for (const char *name : {"Frame2", "outCbo", "ComboPatch", "testCmd", "okCmd"})
        QVERIFY2(child(frm.get(), name)->isEnabled(), name);
}

void MidiFrmTest::tickingMidiInStoresItAndEnablesInputControls()
{
    // An input device must be present, or the check box is disabled and click() does nothing.
    PeerOut source;
    Rig rig;
    auto frm = rig.open_window();
    QVERIFY(frm);
    auto *use = child<QCheckBox>(frm.get(), "usemidiChk");
    const QList<QWidget *> dependent {child(frm.get(), "midiThruChk"), child(frm.get(), "inCbo"),
                                      child(frm.get(), "channelOpt15"), child(frm.get(), "volumeSld")};
    // The setting defaults to off, so the first click ticks the box and the second clears it
    // again.
    for (bool ticked : {true, false}) {
        use->click();
        QCOMPARE(use->isChecked(), ticked);
        QCOMPARE(rig.mod.use_midi, ticked);
        // The fallback "unset" differs from both True and False, so a key that was never written
        // cannot pass for a stored False.
        QCOMPARE(rig.store.read(settings::MIDI, "USE_MIDI", "unset"), settings::boolText(ticked));
        for (QWidget *w : dependent)
            QCOMPARE(w->isEnabled(), ticked);
    }
}

void MidiFrmTest::tickingThroughStoresIt()
{
    PeerOut source;
    // The through box is enabled just while MIDI in is on, so that setting is stored first.
    Rig rig({{"USE_MIDI", "True"}});
    auto frm = rig.open_window();
    QVERIFY(frm);
    auto *thru = child<QCheckBox>(frm.get(), "midiThruChk");
    QVERIFY(thru->isEnabled());
    thru->click();
    QVERIFY(rig.mod.midi_thru);
    QCOMPARE(rig.store.read(settings::MIDI, "MIDI_THRU", "unset"), QStringLiteral("True"));
}

void MidiFrmTest::loadingChangesNoSetting_data()
{
    QTest::addColumn<Settings>("stored");
    QTest::newRow("first run") << Settings {};
    // Differs from the default in every key. Input 1 and output 2 are positions that exist because
    // the test starts two clients on each side.
    QTest::newRow("stored choices") << Settings {{"DEVICE_IN", "1"},   {"DEVICE_OUT", "2"},  {"MIDI_THRU", "True"},
                                                 {"USE_MIDI", "True"}, {"PATCH_INDEX", "7"}, {"MIDI_VOLUME", "50"},
                                                 {"MIDI_CHANNEL", "3"}};
}

// Filling the lists and setting the controls can fire the same signals as a user's choice. This
// test proves that opening the window leaves the settings and the fields of mod as they were.
void MidiFrmTest::loadingChangesNoSetting()
{
    QFETCH(Settings, stored);
    PeerOut sourceA, sourceB;
    PeerIn sinkA, sinkB;
    Rig rig(stored);
    BoxWatcher boxes;
    const Settings before = rig.values();
    // A copy taken before the window opens, for comparison field by field afterwards.
    const midiMod was = rig.mod;
    auto frm = rig.open_window();
    QVERIFY(frm);
    // A key may be written again, but only with the value it stood for.
    QCOMPARE(rig.values(), before);
    QCOMPARE(rig.mod.device_in, was.device_in);
    QCOMPARE(rig.mod.device_out, was.device_out);
    QCOMPARE(rig.mod.midi_thru, was.midi_thru);
    QCOMPARE(rig.mod.use_midi, was.use_midi);
    QCOMPARE(rig.mod.patch_index, was.patch_index);
    QCOMPARE(rig.mod.midi_volume, was.midi_volume);
    QCOMPARE(rig.mod.midi_channel, was.midi_channel);
    QCOMPARE(child<QComboBox>(frm.get(), "inCbo")->currentIndex(), was.device_in);
    QCOMPARE(child<QComboBox>(frm.get(), "outCbo")->currentIndex(), was.device_out);
    QCOMPARE(child<QComboBox>(frm.get(), "ComboPatch")->currentIndex(), was.patch_index);
    // The stored channel is the button's number counted from 0, so a stored 3 checks the button
    // that reads 4.
    QVERIFY(child<QRadioButton>(frm.get(), QStringLiteral("channelOpt%1").arg(was.midi_channel))->isChecked());
    QCOMPARE(child<QSlider>(frm.get(), "volumeSld")->value(), was.midi_volume);
    QCOMPARE(child<QLabel>(frm.get(), "volumeLbl")->text(), QString::number(was.midi_volume));
    QCOMPARE(child<QCheckBox>(frm.get(), "usemidiChk")->isChecked(), was.use_midi);
    QCOMPARE(child<QCheckBox>(frm.get(), "midiThruChk")->isChecked(), was.midi_thru);
    QVERIFY(boxes.boxes.isEmpty());
}

void MidiFrmTest::choirAahsStoresPatch52AndSendsIt()
{
    PeerIn sink;
    // This first rig serves to find the sink's position in the output list; the second one starts
    // with that position stored.
    Rig probe;
    Rig rig({{"DEVICE_OUT", output_position(probe, sink)}});
    auto frm = rig.open_window();
    QVERIFY(frm);
    auto *patches = child<QComboBox>(frm.get(), "ComboPatch");
    patches->setCurrentIndex(patches->findText("Choir Aahs"));
    QCOMPARE(rig.mod.patch_index, 52);
    QCOMPARE(rig.store.read(settings::MIDI, "PATCH_INDEX", "unset"), QStringLiteral("52"));
    // 193 is a program change, 192, on channel 1, the default, followed by the patch number.
    // Delivery takes a moment, so the check is retried until it holds.
    QTRY_COMPARE(sink.received().back(), (Bytes {193, 52}));
}

void MidiFrmTest::channelTenStoresNineAndTestNoteUsesIt()
{
    PeerIn sink;
    Rig probe;
    // MIDI in is switched on because the channel buttons are disabled without it.
    Rig rig({{"DEVICE_OUT", output_position(probe, sink)}, {"USE_MIDI", "True"}});
    auto frm = rig.open_window();
    QVERIFY(frm);
    auto *ten = child<QRadioButton>(frm.get(), "channelOpt9");
    QCOMPARE(ten->text(), QStringLiteral("10"));
    ten->click();
    QCOMPARE(rig.mod.midi_channel, 9);
    QCOMPARE(rig.store.read(settings::MIDI, "MIDI_CHANNEL", "unset"), QStringLiteral("9"));
    // No program change goes out on the new channel until the next patch.
    QTest::qWait(50);
    // Later messages are found by their distance from this count, not by an absolute position.
    const std::size_t already = sink.received().size();
    PauseRecorder clock;
    QTest::mouseClick(child<QPushButton>(frm.get(), "testCmd"), Qt::LeftButton);
    QTRY_COMPARE(sink.received().size(), already + 2);
    // 153 is a note-on, 144, on channel 9; 60 is the note and 80 the default volume used as
    // velocity. The second message has velocity 0, which ends the note.
    QCOMPARE(sink.received()[already], (Bytes {153, 60, 80}));
    QCOMPARE(sink.received()[already + 1], (Bytes {153, 60, 0}));
    QCOMPARE(clock.pauses.size(), 1);
    QCOMPARE(clock.pauses[0].ms, 400);
    // The pause must run under the wait cursor, and the check after it proves that the cursor was
    // put back.
    QCOMPARE(clock.pauses[0].cursor, int(Qt::WaitCursor));
    QVERIFY(!QApplication::overrideCursor());
}

void MidiFrmTest::sliderMovedToTopShowsStoresAndSetsVelocity()
{
    PeerIn sink;
    Rig probe;
    Rig rig({{"DEVICE_OUT", output_position(probe, sink)}, {"USE_MIDI", "True"}});
    auto frm = rig.open_window();
    QVERIFY(frm);
    auto *slider = child<QSlider>(frm.get(), "volumeSld");
    // The key press goes to the slider as user input, and End moves it to its maximum, 127.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(child<QLabel>(frm.get(), "volumeLbl")->text(), QStringLiteral("127"));
    QCOMPARE(rig.mod.midi_volume, 127);
    QCOMPARE(rig.store.read(settings::MIDI, "MIDI_VOLUME", "unset"), QStringLiteral("127"));
    // A value set from code is no move by the user.
    slider->setValue(10);
    QCOMPARE(rig.store.read(settings::MIDI, "MIDI_VOLUME", "unset"), QStringLiteral("127"));
    QCOMPARE(rig.mod.midi_volume, 127);
    QTest::qWait(50);
    const std::size_t already = sink.received().size();
    PauseRecorder clock;
    // The slider now stands at 10, yet the note must go out with velocity 127, since the velocity
    // comes from mod and not from the slider. 145 is a note-on, 144, on the default channel 1.
    frm->test_note(60);
    QTRY_COMPARE(sink.received().size(), already + 2);
    QCOMPARE(sink.received()[already], (Bytes {145, 60, 127}));
}

void MidiFrmTest::firstOutputEntryReopensOnSynthesizerAtOnce()
{
    PeerIn sink;
    Rig probe;
    Rig rig({{"DEVICE_OUT", output_position(probe, sink)}});
    // Confirms that the output really starts on the outside client, so the change below is a true
    // switch.
    QCOMPARE(rig.out.device_name(), sink.port_name());
    auto frm = rig.open_window();
    QVERIFY(frm);
    child<QComboBox>(frm.get(), "outCbo")->setCurrentIndex(0);
    QCOMPARE(rig.store.read(settings::MIDI, "DEVICE_OUT", "unset"), QStringLiteral("0"));
    QCOMPARE(rig.mod.device_out, 0);
    // List entry 0 maps to device index -1, the synthesizer, again because the list is one ahead
    // of the device numbers. The output has already moved while the window is still open, unlike
    // the input, which waits until it closes.
    QCOMPARE(rig.out.device_index(), -1);
    QCOMPARE(rig.out.handle(), 1);
    QVERIFY(frm->isVisible());
    QVERIFY(!QApplication::overrideCursor());
}

void MidiFrmTest::listingErrorShowsOverTheWindowAndLeavesItOpen()
{
    PeerOut source;
    QWidget mainWindow;
    Rig rig;
    rig.mod.set_window(&mainWindow);
    // With one source the list has a single entry, so position 3 cannot be selected and loading
    // the window raises the error.
    rig.mod.device_in = 3;
    BoxWatcher boxes;
    auto frm = rig.open_window();
    QVERIFY(frm);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Midi In Open Error!"));
    // While open, the setup window takes the main window's place as the parent of messages, so the
    // box appears over it. Destroying it gives mod its former window back, as checked at the end.
    QCOMPARE(boxes.boxes[0].parent, frm.get());
    QVERIFY(frm->isVisible());
    QCOMPARE(child<QComboBox>(frm.get(), "inCbo")->count(), 1);
    // The failed selection must not be stored as if the user had chosen it.
    QCOMPARE(rig.store.read(settings::MIDI, "DEVICE_IN", "unset"), QStringLiteral("unset"));
    frm.reset();
    QCOMPARE(rig.mod.window(), &mainWindow);
}

void MidiFrmTest::closingReopensBothDevices_data()
{
    QTest::addColumn<int>("key");   // 0: click OK
    QTest::newRow("OK") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Choosing another input is stored at once, but the device changes when the window closes. The
// bytes from two clients show which one the input listens to before and after.
void MidiFrmTest::closingReopensBothDevices()
{
    QFETCH(int, key);
    PeerOut sourceA, sourceB;
    Rig rig({{"USE_MIDI", "True"}, {"DEVICE_IN", "0"}});
    QCOMPARE(rig.in.handle(), 1);
    auto frm = rig.open_window();
    QVERIFY(frm);
    // The listing order of the two clients is not taken for granted: whichever is device 0 becomes
    // the first.
    PeerOut &first = device_of(rig.in, sourceA.port_name()) == 0 ? sourceA : sourceB;
    PeerOut &second = &first == &sourceA ? sourceB : sourceA;
    child<QComboBox>(frm.get(), "inCbo")->setCurrentIndex(1);
    QCOMPARE(rig.store.read(settings::MIDI, "DEVICE_IN", "unset"), QStringLiteral("1"));
    // The input keeps its device until the window closes.
    second.send({144, 61, 1});
    // The second client sends first, so if the input had already switched, 61 would arrive instead
    // of 60.
    first.send({144, 60, 1});
    QTRY_COMPARE(rig.in.pending(), 1);
    QCOMPARE(rig.in.data1(), 60);
    if (key == 0)
        QTest::mouseClick(child<QPushButton>(frm.get(), "okCmd"), Qt::LeftButton);
    else
        QTest::keyClick(frm.get(), Qt::Key(key));
    QVERIFY(!frm->isVisible());
    // Escape also ends with Accepted, where a plain QDialog would give Rejected, so all three ways
    // of closing do the same work.
    QCOMPARE(frm->result(), int(QDialog::Accepted));
    // Reopening drops the message that was still waiting from the old device.
    QCOMPARE(rig.in.pending(), 0);
    first.send({144, 62, 1});
    second.send({144, 63, 1});
    QTRY_COMPARE(rig.in.pending(), 1);
    // Both clients send again and just the second one's note, 63, arrives, so the old connection
    // is gone and the new one works.
    QCOMPARE(rig.in.data1(), 63);
    QCOMPARE(rig.out.handle(), 1);
}

QTEST_MAIN(MidiFrmTest)
#include "midi_frm_test.moc"
