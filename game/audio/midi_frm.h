#pragma once
// The MIDI setup window: input and output devices, instrument, channel and
// volume, MIDI input and MIDI through, and a test note. Every change goes to
// the shared MIDI state and the settings at once; OK reopens both devices.
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class midiMod;
namespace settings { class Store; }

class midiFrm : public QDialog {
    Q_OBJECT
public:
    // The channel options are named "channelOpt0" to "channelOpt15".
    midiFrm(midiMod &mod, settings::Store &store, QWidget *parent = nullptr);
    ~midiFrm() override;

    void load_patches();
    void test_note(int note);
    // Reopens both devices.
    void reset();

protected:
    // Escape or a close request from the desktop end the window like OK.
    void reject() override;

private:
    void build();
    void connect_handlers();
    void Form_Load();
    void set_input_enabled();
    void usemidiChk_Click();
    void midiThruChk_Click();
    void inCbo_Click(int position);
    void outCbo_Click(int position);
    void ComboPatch_Click(int position);
    void channelOpt_Click(int index);
    void volumeSld_Scroll();
    void okCmd_Click();

    midiMod &mod;
    settings::Store &store;
    QWidget *previousBoxWindow;

    QGroupBox *midiFrame;
    QCheckBox *usemidiChk;
    QCheckBox *midiThruChk;
    QLabel *midiLbl;
    QComboBox *inCbo;
    QGroupBox *Frame2;
    QLabel *Label2;
    QComboBox *outCbo;
    QLabel *Label3;
    QComboBox *ComboPatch;
    QGroupBox *Frame3;
    std::array<QRadioButton *, 16> channelOpt {};
    QGroupBox *Frame4;
    QSlider *volumeSld;
    QLabel *volumeLbl;
    QPushButton *testCmd;
    QPushButton *okCmd;
};
