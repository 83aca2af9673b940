#pragma once
// MIDI short messages as the game sends and receives them: status bytes with
// their channel, the length of each kind on the wire, and which incoming
// kinds the game never looks at.
#include <QtGlobal>
#include <array>
#include <cstddef>

namespace midi {

constexpr int NOTE_ON = 144;
constexpr int PROGRAM_CHANGE = 192;
constexpr int CHANNELS = 16;
constexpr int MAX_DATA = 127;

// Status bytes for a channel index 0 to 15.
constexpr int note_on(int channel) { return NOTE_ON + channel; }
constexpr int program_change(int channel) { return PROGRAM_CHANGE + channel; }

// Bytes a message with this status occupies on the wire (1 to 3); 0 for a
// byte that does not start a short message (data bytes, system exclusive).
int message_length(int status);

// Kinds an input drops on arrival: system exclusive, time code, clock and
// active sensing, and stray data bytes.
bool is_ignored_input(int status);

struct ShortMessage {
    quint8 status = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;

    // Taken from received bytes; missing data bytes read as 0.
    static ShortMessage from_bytes(const unsigned char *bytes, std::size_t size);

    // The bytes to send: only as many as the status calls for, data bytes
    // limited to 7 bits.
    struct Wire {
        std::array<unsigned char, 3> bytes {};
        std::size_t size = 0;
    };
    Wire wire() const;
};

} // namespace midi
