/*
 * Ties each setting's section and key to its default, so callers can pass one entry to the store
 * instead of repeating three texts. Defaults are written in the same text form as stored values,
 * and the store parses them when a number or a boolean is asked for. The array at the end is
 * filled by hand, so a new entry has to be added there as well.
 */
#pragma once
// Every key of the settings store with its section and default text: the one
// place that names them.

namespace settings {

// The pointers refer to string literals, which live for the whole run, so copying an entry into
// the array copies no text.
struct KeyInfo {
    const char *section;
    const char *key;
    const char *defaultText;
};

namespace keys {
// A default read through Store::readInt has to parse as a number within -32768 to 32767, because
// the store dereferences the parsed result.
inline constexpr KeyInfo FREQUENCY{"SETUP", "FREQUENCY", "25"};
inline constexpr KeyInfo NOTE_MAX{"SETUP", "NOTE_MAX", "100"};
inline constexpr KeyInfo SHOTS_MAX{"SETUP", "SHOTS_MAX", "200"};
inline constexpr KeyInfo DEVICE_IN{"MIDI", "DEVICE_IN", "0"};
inline constexpr KeyInfo DEVICE_OUT{"MIDI", "DEVICE_OUT", "0"};
inline constexpr KeyInfo MIDI_THRU{"MIDI", "MIDI_THRU", "False"};
inline constexpr KeyInfo USE_MIDI{"MIDI", "USE_MIDI", "False"};
inline constexpr KeyInfo PATCH_INDEX{"MIDI", "PATCH_INDEX", "0"};
inline constexpr KeyInfo MIDI_VOLUME{"MIDI", "MIDI_VOLUME", "80"};
inline constexpr KeyInfo MIDI_CHANNEL{"MIDI", "MIDI_CHANNEL", "1"};
inline constexpr KeyInfo PLAYER_NAME{"SETUP", "PLAYER_NAME", "Quillmark"};
inline constexpr KeyInfo PLAYER_INDEX{"SETUP", "PLAYER_INDEX", "0"};
// In the same way, a default read through Store::readBool has to be a form that parseBool accepts.
inline constexpr KeyInfo USE_SOUND{"SETUP", "USE_SOUND", "True"};
inline constexpr KeyInfo HIT_SOUND{"SETUP", "HIT_SOUND", "True"};
inline constexpr KeyInfo MISS_SOUND{"SETUP", "MISS_SOUND", "True"};
inline constexpr KeyInfo OVER_SOUND{"SETUP", "OVER_SOUND", "True"};
inline constexpr KeyInfo AUTO_START{"SETUP", "AUTO_START", "True"};
inline constexpr KeyInfo USE_LAZER{"SETUP", "USE_LAZER", "True"};
inline constexpr KeyInfo PLAY_PIANO_KEYS{"SETUP", "PLAY_PIANO_KEYS", "True"};
inline constexpr KeyInfo PLAY_NOTES{"SETUP", "PLAY_NOTES", "True"};
inline constexpr KeyInfo AUTO_SAVE{"SETUP", "AUTO_SAVE", "True"};
inline constexpr KeyInfo LESSON_INDEX{"SETUP", "LESSON_INDEX", "0"};
inline constexpr KeyInfo USE_CLUES{"SETUP", "USE_CLUES", "True"};

// In the order the program reads them at start-up.
inline constexpr KeyInfo all[] = {
    FREQUENCY,
    NOTE_MAX,
    SHOTS_MAX,
    DEVICE_IN,
    DEVICE_OUT,
    MIDI_THRU,
    USE_MIDI,
    PATCH_INDEX,
    MIDI_VOLUME,
    MIDI_CHANNEL,
    PLAYER_NAME,
    PLAYER_INDEX,
    USE_SOUND,
    HIT_SOUND,
    MISS_SOUND,
    OVER_SOUND,
    AUTO_START,
    USE_LAZER,
    PLAY_PIANO_KEYS,
    PLAY_NOTES,
    AUTO_SAVE,
    LESSON_INDEX,
    USE_CLUES};
} // namespace keys

} // namespace settings
