/*
 * Runs the modal MIDI setup window, which edits the shared midiMod state directly and has no way
 * to cancel. The constructor builds the widgets, connects them and only then loads the current
 * state into them, so loading can itself trigger handlers. Each setting's handler updates midiMod
 * and writes the value to the settings store at once; device and instrument choices are also sent
 * on to the MIDI ports. Closing by OK or Escape takes the same route, which opens both ports again
 * before the dialog ends.
 */
#include "midi_frm.h"

#include "core/clock.h"
#include "core/settings_store.h"
#include "core/twips.h"
#include "instrument_names.h"
#include "midi_messages.h"
#include "midi_mod.h"
#include "midi_port.h"

#include <algorithm>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

constexpr int TEST_NOTE = 60;
constexpr int TEST_NOTE_MS = 400;

// The hourglass pointer for as long as it lives.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each push needs exactly one pop; a copy would pop
    // twice, hence the deleted copy operations.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A send on an output that broke after it opened raises an error; like a
// send on an output that failed to open, it has no effect and shows nothing.
template <class Send>
void ignoring_midi_errors(Send &&send)
{
    // Only MidiError is swallowed; any other exception still reaches the caller.
    try {
        send();
    } catch (const MidiError &) {
    }
}

// Creates a widget at a position given in twips relative to its parent. The parent owns it, so
// nothing in this window is deleted by hand.
template <class W>
W *place(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(twips::rect(left, top, width, height));
    return widget;
}

// A label that sizes itself to its text.
QLabel *label(QWidget *parent, const QString &name, int left, int top, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(twips::point(left, top));
    l->adjustSize();
    return l;
}

// The four group boxes share one size, so only their corners differ.
QGroupBox *frame(QWidget *parent, const QString &name, int left, int top, const QString &title)
{
    auto *box = place<QGroupBox>(parent, name, left, top, 2565, 1740);
    box->setTitle(title);
    return box;
}

// Returns the widget it was given, so that creating, captioning and storing it fit in one
// expression.
template <class W>
W *with_text(W *widget, const QString &text, const QString &tip)
{
    widget->setText(text);
    widget->setToolTip(tip);
    return widget;
}

} // namespace

// The previous window is read from midiState before set_window replaces it; the destructor needs
// it to put things back. Connecting must follow build, which creates the widgets, and come before
// Form_Load, which relies on the check box handlers.
midiFrm::midiFrm(midiMod &midiState, settings::Store &settingsStore, QWidget *parent)
    : QDialog(parent)
    , mod(midiState)
    , store(settingsStore)
    , previousBoxWindow(midiState.window())
{
    mod.set_window(this);
    build();
    connect_handlers();
    Form_Load();
}

midiFrm::~midiFrm() { mod.set_window(previousBoxWindow); }

void midiFrm::build()
{
    setObjectName(QStringLiteral("midiFrm"));
    setWindowTitle(QStringLiteral("Midi Setup"));
    // Only the title bar is requested, without a close button; Escape still arrives through
    // reject().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(twips::size(5685, 4395));

    midiFrame = frame(this, QStringLiteral("midiFrame"), 150, 150, QStringLiteral("Midi In"));
    usemidiChk = with_text(place<QCheckBox>(midiFrame, QStringLiteral("usemidiChk"), 225, 300, 1440, 240),
                           QStringLiteral("Midi &In Enabled"),
                           QStringLiteral("Check here if using and external keyboard"));
    midiThruChk = with_text(place<QCheckBox>(midiFrame, QStringLiteral("midiThruChk"), 225, 600, 1365, 240),
                            QStringLiteral("Midi &Through"), QStringLiteral("Check here to enable Midi Through"));
    // The captions are wider in this desktop's font than the boxes were made
    // for; the boxes grow to show them whole.
    for (QCheckBox *box : {usemidiChk, midiThruChk})
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    midiLbl = label(midiFrame, QStringLiteral("midiLbl"), 225, 975, QStringLiteral("Midi In Device"));
    inCbo = place<QComboBox>(midiFrame, QStringLiteral("inCbo"), 225, 1200, 2115, 315);
    inCbo->setToolTip(QStringLiteral("Select the Midi Input device"));

    Frame2 = frame(this, QStringLiteral("Frame2"), 150, 2025, QStringLiteral("Midi Out"));
    Label2 = label(Frame2, QStringLiteral("Label2"), 225, 300, QStringLiteral("Midi Out Device"));
    outCbo = place<QComboBox>(Frame2, QStringLiteral("outCbo"), 225, 525, 2115, 315);
    outCbo->setToolTip(QStringLiteral("Select here to choose a midi output device"));
    Label3 = label(Frame2, QStringLiteral("Label3"), 225, 975, QStringLiteral("Instrument"));
    ComboPatch = place<QComboBox>(Frame2, QStringLiteral("ComboPatch"), 225, 1200, 2115, 315);
    ComboPatch->setToolTip(QStringLiteral("Select here to choose an instrument"));

    Frame3 = frame(this, QStringLiteral("Frame3"), 2925, 150, QStringLiteral("Midi Channel"));
    auto *channels = new QButtonGroup(this);
    channels->setObjectName(QStringLiteral("channelGroup"));
    // Buttons fill the grid column by column: k = 6 lands in column 1, row 2 (left 750, top 900)
    // and reads "7". The group id stays the zero-based k, which is what channelOpt_Click receives.
    // The two tables have room for 16 buttons.
    for (int k = 0; k < midi::CHANNELS; ++k) {
        static constexpr std::array<int, 4> columnLefts {225, 750, 1275, 1800};
        static constexpr std::array<int, 4> rowTops {300, 600, 900, 1200};
        channelOpt[k] = place<QRadioButton>(Frame3, QStringLiteral("channelOpt%1").arg(k), columnLefts[k / 4],
                                            rowTops[k % 4], 500, 315);
        channelOpt[k]->setText(QString::number(k + 1));
        channels->addButton(channelOpt[k], k);
    }
    channelOpt[0]->setToolTip(QStringLiteral("Choose a Midi In channel"));

    Frame4 = frame(this, QStringLiteral("Frame4"), 2925, 2025, QStringLiteral("Midi Volume"));
    volumeSld = place<QSlider>(Frame4, QStringLiteral("volumeSld"), 150, 750, 1815, 390);
    volumeSld->setOrientation(Qt::Horizontal);
    volumeSld->setRange(0, midi::MAX_DATA);
    volumeSld->setSingleStep(1);
    volumeSld->setPageStep(5);
    volumeSld->setToolTip(QStringLiteral("Slide here to adjust midi out volume"));
    volumeLbl = place<QLabel>(Frame4, QStringLiteral("volumeLbl"), 2025, 780, 405, 240);
    volumeLbl->setAlignment(Qt::AlignCenter);
    volumeLbl->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    testCmd = with_text(place<QPushButton>(this, QStringLiteral("testCmd"), 120, 3900, 1000, 350),
                        QStringLiteral("Test Note"), QStringLiteral("Click here to hear instrument on synthesizer"));
    // Without this, Enter would play the test note whenever this button has the focus; now it goes
    // to the default button, OK.
    testCmd->setAutoDefault(false);
    okCmd = with_text(place<QPushButton>(this, QStringLiteral("okCmd"), 4500, 3900, 1000, 350), QStringLiteral("&OK"),
                      QStringLiteral("Click here to close window"));
    okCmd->setDefault(true);
}

void midiFrm::connect_handlers()
{
    // Check boxes and lists answer changes made from code as well, as the
    // load steps expect; the slider only answers moves by the user.
    connect(usemidiChk, &QCheckBox::toggled, this, &midiFrm::usemidiChk_Click);
    connect(midiThruChk, &QCheckBox::toggled, this, &midiFrm::midiThruChk_Click);
    connect(inCbo, &QComboBox::currentIndexChanged, this, &midiFrm::inCbo_Click);
    connect(outCbo, &QComboBox::currentIndexChanged, this, &midiFrm::outCbo_Click);
    connect(ComboPatch, &QComboBox::currentIndexChanged, this, &midiFrm::ComboPatch_Click);
    // idClicked reports clicks by the user but not setChecked(), so Form_Load calls
    // channelOpt_Click itself.
    connect(channelOpt[0]->group(), &QButtonGroup::idClicked, this, &midiFrm::channelOpt_Click);
    connect(volumeSld, &QSlider::actionTriggered, this, &midiFrm::volumeSld_Scroll);
    connect(testCmd, &QPushButton::clicked, this, [this] { test_note(TEST_NOTE); });
    connect(okCmd, &QPushButton::clicked, this, &midiFrm::okCmd_Click);
}

void midiFrm::Form_Load()
{
    mod.list_midi_in_devices(inCbo);
    mod.list_midi_out_devices(outCbo);
    load_patches();
    // Setting the value does not emit actionTriggered, so the label has to be filled in
    // separately.
    volumeSld->setValue(mod.midi_volume);
    volumeLbl->setText(QString::number(mod.midi_volume));
    midiThruChk->setChecked(mod.midi_thru);
    usemidiChk->setChecked(mod.use_midi);
    // A stored channel outside the range leaves every button unchecked instead of indexing past
    // the array.
    if (mod.midi_channel >= 0 && mod.midi_channel < midi::CHANNELS) {
        channelOpt[mod.midi_channel]->setChecked(true);
        channelOpt_Click(mod.midi_channel);
    }
    // The boxes start unchecked, so setting usemidiChk to false emits no signal and its handler
    // does not run; the enabled states are therefore set here as well.
    midiThruChk->setEnabled(mod.use_midi);
    inCbo->setEnabled(mod.use_midi);
    // Comes after the lines above, which could otherwise enable the input controls again. With the
    // check box disabled, the user cannot turn input on from here.
    if (mod.midi_in_failed) {
        for (QWidget *part : {static_cast<QWidget *>(inCbo), static_cast<QWidget *>(usemidiChk),
                              static_cast<QWidget *>(midiThruChk), static_cast<QWidget *>(midiFrame),
                              static_cast<QWidget *>(midiLbl)})
            part->setEnabled(false);
    }
    for (QRadioButton *option : channelOpt)
        option->setEnabled(mod.use_midi);
    volumeSld->setEnabled(mod.use_midi);
    // ComboPatch_Click returns early because the index already equals patch_index, so the
    // instrument is sent explicitly on the next line.
    ComboPatch->setCurrentIndex(mod.patch_index);
    ignoring_midi_errors([this] { mod.send_patch(); });
}

void midiFrm::load_patches()
{
    clear_list(ComboPatch);
    append_entries(ComboPatch, instrument_names());
}

// Called after use_midi changes; the channel buttons and the volume slider follow it as well as
// the input controls.
void midiFrm::set_input_enabled()
{
    midiThruChk->setEnabled(mod.use_midi);
    inCbo->setEnabled(mod.use_midi);
    for (QRadioButton *option : channelOpt)
        option->setEnabled(mod.use_midi);
    volumeSld->setEnabled(mod.use_midi);
}

void midiFrm::usemidiChk_Click()
{
    mod.use_midi = usemidiChk->isChecked();
    store.writeBool(settings::MIDI, QStringLiteral("USE_MIDI"), mod.use_midi);
    set_input_enabled();
}

void midiFrm::midiThruChk_Click()
{
    store.writeBool(settings::MIDI, QStringLiteral("MIDI_THRU"), midiThruChk->isChecked());
    mod.midi_thru = midiThruChk->isChecked();
}

void midiFrm::inCbo_Click(int position)
{
    // A combo box reports -1 when nothing is selected. Choosing the device already in use neither
    // touches the port nor writes the store.
    if (position < 0 || position == mod.device_in)
        return;
    mod.device_in = static_cast<qint16>(position);
    ignoring_midi_errors([&] { mod.input().set_device_index(position); });
    // Reached even when the port raised a MidiError, so the choice is remembered although the
    // device could not be used.
    store.writeInt(settings::MIDI, QStringLiteral("DEVICE_IN"), position);
}

void midiFrm::outCbo_Click(int position)
{
    if (position < 0 || position == mod.device_out)
        return;
    mod.device_out = static_cast<qint16>(position);
    // The list is shifted by one against the device numbers: entry 0 is device -1, the built-in
    // synthesizer, and entry 3 is device 2.
    ignoring_midi_errors([&] { mod.output().set_device_index(position - 1); });
    store.writeInt(settings::MIDI, QStringLiteral("DEVICE_OUT"), position);
    reset();
}

void midiFrm::ComboPatch_Click(int position)
{
    if (position < 0 || position == mod.patch_index)
        return;
    mod.patch_index = static_cast<qint16>(position);
    store.writeInt(settings::MIDI, QStringLiteral("PATCH_INDEX"), position);
    // The index is stored in midiMod first, as send_patch takes no argument and a failed send must
    // not lose the choice.
    ignoring_midi_errors([this] { mod.send_patch(); });
    let_events_run();
}

void midiFrm::channelOpt_Click(int index)
{
    // Zero-based: the button labelled 7 stores 6.
    mod.midi_channel = static_cast<qint16>(index);
    store.writeInt(settings::MIDI, QStringLiteral("MIDI_CHANNEL"), index);
}

void midiFrm::volumeSld_Scroll()
{
    // actionTriggered fires before value() is updated, so the new setting has to be read from
    // sliderPosition().
    mod.midi_volume = static_cast<qint16>(volumeSld->sliderPosition());
    volumeLbl->setText(QString::number(mod.midi_volume));
    store.writeInt(settings::MIDI, QStringLiteral("MIDI_VOLUME"), mod.midi_volume);
}

void midiFrm::test_note(int note)
{
    const WaitCursor wait;
    // Computed once, so that the press and the release go to the same channel.
    const int status = midi::note_on(mod.midi_channel);
    ignoring_midi_errors([&] { mod.send_message(status, note, mod.midi_volume); });
    pause(TEST_NOTE_MS);
    // A note-on with velocity 0 ends the note. It is sent even if the first send failed, since
    // that error was swallowed too.
    ignoring_midi_errors([&] { mod.send_message(status, note, 0); });
}

// Opens both ports again after a change of output device, under the hourglass because this may
// take a moment.
void midiFrm::reset()
{
    const WaitCursor wait;
    mod.open_midi_in();
    mod.open_midi_out();
}

void midiFrm::okCmd_Click()
{
    mod.open_midi_in();
    mod.open_midi_out();
    accept();
}

// Escape would otherwise close the dialog without opening the ports again. The changes are already
// stored by then, so there is nothing to discard, and the dialog ends as accepted.
void midiFrm::reject() { okCmd_Click(); }
