#pragma once
// The program's one audio output: the built-in synthesizer (the MIDI output
// device -1) and the six sound effects are rendered into a single stream on
// the audio thread, so both come out whole and on time while the UI thread
// is blocked in a pause.
#include <QObject>
#include <QString>
#include <memory>

struct Pcm;   // decoded sound effect (see wave_sound.h)

class AudioEngine : public QObject {
    Q_OBJECT
public:
    static AudioEngine &instance();

    // Loads the soundfont and picks the audio output off the UI thread;
    // returns at once. Calling it again does nothing.
    void start();
    // Waits up to ms for start() to finish; true when the synthesizer is ready.
    bool waitReady(int ms);
    bool synthReady() const;

    // One short MIDI message for the synthesizer: note-on (velocity 0 ends
    // the note) or program change. Safe from any thread; never blocks.
    void sendShort(quint8 status, quint8 data1, quint8 data2);

    // Starts a sound effect, cutting off the one still playing. Never blocks.
    void playEffect(std::shared_ptr<const Pcm> pcm);
    void stopEffect();

    // The audio driver in use ("jack", "pulseaudio", "alsa", "sdl2"), or empty.
    QString driverName() const;

    // Closes the output and frees the synthesizer.
    void shutdown();

signals:
    // Emitted once, on the UI thread, when no synthesizer could be made
    // (no soundfont, no audio output); the game goes on silent.
    void synthUnavailable(const QString &message);
};
