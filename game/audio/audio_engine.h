#pragma once
// The program's one audio output: the built-in synthesizer (the MIDI output
// device -1) and the six sound effects are rendered into a single stream on
// the audio thread, so both come out whole and on time while the UI thread
// is blocked in a pause.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

struct Pcm;   // decoded sound effect (see wave_sound.h)

class AudioEngine : public QObject {
    Q_OBJECT
public:
    struct Options {
        // "jack", "pulseaudio", "alsa" or "sdl2"; empty chooses: JACK when a
        // server answers, else PulseAudio, else ALSA, else SDL2 (which
        // carries the synthesizer only, not the effects).
        QString driver;
        // A .sf2/.sf3 file; empty searches the usual folders.
        QString soundFont;
        // Under PulseAudio, ALSA and SDL2 the stream closes after this much
        // silence and reopens on the next sound.
        int idleCloseMs = 4000;
        // Frames per period for PulseAudio, ALSA and SDL2 (JACK uses the
        // server's); below 384 PulseAudio drops out.
        int periodSize = 512;
        int sampleRate = 48000;   // without JACK
        QString alsaDevice = QStringLiteral("default");
        double gain = 0.78;
        QString jackClientName = QStringLiteral("clefstorm");
    };

    static AudioEngine &instance();
    ~AudioEngine() override;

    // Takes effect at the next start().
    void setOptions(const Options &options);
    Options options() const;

    // Loads the soundfont and picks the audio output off the UI thread;
    // returns at once. Calling it again does nothing until shutdown().
    void start();
    // Waits up to ms for start() to finish; true when the synthesizer is ready.
    bool waitReady(int ms);
    // A soundfont is loaded and the output is open (or reopens on demand).
    bool synthReady() const;
    // The output works, so effects can be heard even without a soundfont.
    bool outputReady() const;

    // One short MIDI message for the synthesizer: note-on (velocity 0 ends
    // the note), note-off, controller or program change. Safe from any
    // thread; never blocks. Before the synthesizer is ready, program changes
    // are kept and applied once it is; notes are dropped, since they would
    // sound late.
    void sendShort(quint8 status, quint8 data1, quint8 data2);

    // Starts a sound effect, cutting off the one still playing. Never blocks.
    // Without an output the sound is silently skipped.
    void playEffect(std::shared_ptr<const Pcm> pcm);
    void stopEffect();

    // The audio driver in use ("jack", "pulseaudio", "alsa", "sdl2"), or empty.
    QString driverName() const;
    // The stream's rate in frames per second, 0 before it is known.
    int sampleRate() const;
    // Under JACK, the full names of the synthesizer's output ports (left,
    // right); empty otherwise.
    QStringList jackOutputPorts() const;
    // Whether the stream is open at this moment (it closes when idle).
    bool streamOpen() const;

    // Closes the output and frees the synthesizer; start() may follow.
    void shutdown();

    struct Core;

signals:
    // Emitted once, on the UI thread, when no synthesizer could be made
    // (no soundfont, no audio output); the game goes on silent.
    void synthUnavailable(const QString &message);

private:
    AudioEngine();
    void reportUnavailable(const QString &message);

    std::shared_ptr<Core> core_;
    Options options_;
};
