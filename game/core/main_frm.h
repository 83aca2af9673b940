#pragma once
// The main window: the play field, the game state and the start-up and
// shut-down of the program.
#include "audio/midi_mod.h"
#include "audio/midi_port.h"
#include "game_state.h"
#include "game_timer.h"
#include "settings_store.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QAction;
class PictureBox;
class LineShape;
class NoteSprite;
class aboutFrm;

// What start-up asks of its surroundings; tests replace parts of it.
struct StartupEnvironment {
    // Width of the screen in pixels.
    std::function<int()> screenWidth;
    // Shows a message box and waits for it (icon, text); tests may answer it.
    std::function<void(QWidget *parent, const QString &text)> showError;
    // The same for a notice (the built-in synthesizer could not start).
    std::function<void(QWidget *parent, const QString &text)> showInfo;
};

class mainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit mainFrm(settings::Store &store, StartupEnvironment env = {});
    ~mainFrm() override;

    GameState state;

    // The load event: the start-up sequence. False when the program must end
    // at once (screen too narrow).
    bool Form_Load();
    // The Exit command: asks, shows the splash for six seconds, unloads.
    void exit_program();

    void do_progress(const QString &the_string);
    void hide_taskbar();
    void show_taskbar();
    void do_menus();
    void set_notes();

    NoteSprite *sprite(const QString &noteId) const;
    const std::array<NoteSprite *, 88> &sprites() const { return noteSprites; }

    // Controls, named as their objects.
    QWidget *field;
    PictureBox *scoreImg;
    QLabel *nameLbl;
    QLabel *startLbl;
    QLabel *notesLbl;
    QLabel *setupLbl;
    QLabel *yesLbl;
    QLabel *noLbl;
    QLabel *scoreLbl;
    QLabel *shotsLbl;
    QLabel *msgLbl;
    QLabel *countOffLbl;
    PictureBox *pianoPict;
    QWidget *Shape1;
    LineShape *shotsLine;
    LineShape *gasLine;
    QLabel *shotsTip;
    QTimer idleTimer;
    QTimer playerTimer;
    GameTimer myTimer;
    MIDIInput MIDIInput1;
    MIDIOutput MIDIOutput1;
    // The MIDI state and device procedures.
    midiMod midi;

    QMenu *fileMnu;
    QMenu *helpMnu;
    QAction *exitItem;
    QAction *aboutItem;
    QAction *clueItem;

    // The splash window while start-up runs (null otherwise).
    aboutFrm *splash() const { return splashFrm.get(); }

signals:
    // The main window has been shown for the first time.
    void revealed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build_field();
    void build_top_bar();
    void build_menus();
    void idleTimer_Timer();
    void show_about();
    void Form_Unload();
    void start_audio();

    settings::Store &store;
    StartupEnvironment env;
    std::array<NoteSprite *, 88> noteSprites {};
    std::unique_ptr<aboutFrm> splashFrm;
    bool unloaded = false;
    bool shownOnce = false;
};
