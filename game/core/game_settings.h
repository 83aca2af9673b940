#pragma once
// Reading the game options into the game state at start-up. The MIDI keys are
// read by the MIDI device layer between these two steps.
#include "game_state.h"
#include "settings_store.h"

// FREQUENCY, NOTE_MAX, SHOTS_MAX.
void read_timing_settings(const settings::Store &store, GameState &state);
// PLAYER_NAME .. USE_CLUES, in the store's reading order.
void read_player_settings(const settings::Store &store, GameState &state);
