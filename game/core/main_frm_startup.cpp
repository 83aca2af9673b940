// Start-up and shut-down of the main window.
#include "main_frm.h"

#include "about_frm.h"
#include "audio/audio_engine.h"
#include "clock.h"
#include "game_settings.h"
#include "twips.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace {

constexpr int minimumScreenTwips = 12000;

} // namespace

void mainFrm::do_progress(const QString &the_string)
{
    splashFrm->userLb->setText(the_string);
    splashFrm->userLb->repaint();
    pause(100);
}

// The desktop task bar is a feature of another platform; here there is none
// to hide, and the program leaves the desktop's panels alone.
void mainFrm::hide_taskbar() {}
void mainFrm::show_taskbar() {}

bool mainFrm::Form_Load()
{
    const int screenTwips = twips::fromPx(env.screenWidth());
    if (screenTwips < minimumScreenTwips) {
        env.showError(nullptr, QStringLiteral(
            "Your computer's screen resolution must be set to a minimum of 800 * 600  to use "
            "this program.  Please change this settings before using this program!"));
        return false;
    }

    start_audio();
    splashFrm = std::make_unique<aboutFrm>(this);
    splashFrm->show();
    splashFrm->raise();
    splashFrm->Timer1.stop();
    splashFrm->activateWindow();
    splashFrm->repaint();

    splashFrm->userLb->setText(QStringLiteral("Checking Registry..."));
    do_progress(QStringLiteral("Checking User Info..."));
    if (screenTwips == minimumScreenTwips)
        hide_taskbar();
    do_progress(QStringLiteral("Setting up menus...."));
    do_menus();
    do_progress(QStringLiteral("Setting up preferences..."));

    // The window's outer size follows from its client area, which holds the
    // whole field; pianoPict, Shape1 and the two lines are placed with it.
    adjustSize();
    setFixedSize(size());
    state.the_note = sprite(QStringLiteral("t60"));
    read_timing_settings(store, state);
    myTimer.setInterval(state.Frequency);

    do_progress(QStringLiteral("Setting up notes..."));
    set_notes();
    midi.load_settings();
    read_player_settings(store, state);

    clueItem->setEnabled(state.USE_CLUES);
    nameLbl->setText(state.player_name);
    midi.open_midi_in();
    midi.open_midi_out();
    try {
        midi.send_patch();
    } catch (const MidiError &) {
        // Only a device that failed to open can refuse it, and that was reported.
    }

    splashFrm.reset();
    pause(1000);

    // The note range window takes over from here once it exists; until then
    // the main window is revealed directly.
    const QRect screenArea = screen()->availableGeometry();
    move(screenArea.center() - frameGeometry().center() + pos());
    show();
    raise();
    activateWindow();
    return true;
}

void mainFrm::exit_program()
{
    QMessageBox ask(QMessageBox::Question, QStringLiteral("Clefstorm"),
                    QStringLiteral("Are you sure you want to quit this program?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (ask.exec() != QMessageBox::Yes)
        return;
    {
        aboutFrm farewell(this);
        farewell.exec();
    }
    if (twips::fromPx(env.screenWidth()) == minimumScreenTwips)
        show_taskbar();
    close();
    QApplication::quit();
}

void mainFrm::Form_Unload()
{
    if (unloaded)
        return;
    unloaded = true;
    midi.close_devices();
}

// The synthesizer loads its sound font and opens its output in the
// background while start-up goes on; if it cannot, the user hears why once.
void mainFrm::start_audio()
{
    AudioEngine &engine = AudioEngine::instance();
    connect(&engine, &AudioEngine::synthUnavailable, this,
            [this](const QString &message) { env.showInfo(this, message); });
    engine.start();
}
