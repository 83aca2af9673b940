/*
 * Copies stored options into the game state, replacing the defaults set there. Form_Load calls the
 * timing step first, then loads the MIDI settings, and reads the player options last.
 */
#include "game_settings.h"

namespace k = settings::keys;

void read_timing_settings(const settings::Store &store, GameState &state)
{
    // Form_Load passes this value to myTimer as its interval in milliseconds, so it must be read
    // before that call.
    state.Frequency = store.readInt(k::FREQUENCY);
    state.note_max = store.readInt(k::NOTE_MAX);
    state.shots_max = store.readInt(k::SHOTS_MAX);
}

void read_player_settings(const settings::Store &store, GameState &state)
{
    state.player_name = store.read(k::PLAYER_NAME);
    state.PLAYER_INDEX = store.read(k::PLAYER_INDEX);
    state.USE_SOUND = store.readBool(k::USE_SOUND);
    state.HIT_SOUND = store.readBool(k::HIT_SOUND);
    state.MISS_SOUND = store.readBool(k::MISS_SOUND);
    state.OVER_SOUND = store.readBool(k::OVER_SOUND);
    state.AUTO_START = store.readBool(k::AUTO_START);
    state.USE_LAZER = store.readBool(k::USE_LAZER);
    state.PLAY_PIANO_KEYS = store.readBool(k::PLAY_PIANO_KEYS);
    state.PLAY_NOTES = store.readBool(k::PLAY_NOTES);
    state.AUTO_SAVE = store.readBool(k::AUTO_SAVE);
    state.LESSON_INDEX = store.readInt(k::LESSON_INDEX);
    // Form_Load enables or disables the clue action from this.
    state.USE_CLUES = store.readBool(k::USE_CLUES);
}
