#pragma once
// play_wave: plays one of the six built-in sounds (ids 101 to 106) on the
// program's audio output, waiting for it to end or not.
#include "audio/wave_sound.h"

#include <QHash>
#include <QtGlobal>
#include <memory>
#include <variant>

struct GameState;

// With USE_SOUND off returns at once. A new sound cuts off the one playing.
// A waiting call blocks the calling (UI) thread for the sound's length,
// whether or not an audio device plays it. An id that is not among the
// sounds shows its error in a message box, then the game goes on.
void play_wave(const GameState &state, qint16 id, bool wait);

// The built-in sounds, decoded on first use and kept for the life of the
// program (an effect still playing keeps its samples alive anyway). Used on
// the UI thread only.
class WaveBank {
public:
    using Result = std::variant<std::shared_ptr<const Pcm>, WaveError>;

    static WaveBank &instance();

    Result sound(qint16 id);
    // How often a sound was asked for, so tests can tell nothing was touched.
    int lookups() const { return lookups_; }

private:
    QHash<qint16, std::shared_ptr<const Pcm>> loaded_;
    int lookups_ = 0;
};
