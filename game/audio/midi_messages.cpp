#include "midi_messages.h"

namespace midi {

int message_length(int status)
{
    if (status < 0x80 || status > 0xFF)
        return 0;
    if (status < 0xF0) {
        const int kind = status & 0xF0;
        return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    }
    switch (status) {
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 2;
    case 0xF2: // song position
        return 3;
    case 0xF0: // system exclusive start and end are not short messages
    case 0xF7:
        return 0;
    default: // tune request and the real-time bytes
        return 1;
    }
}

bool is_ignored_input(int status)
{
    switch (status) {
    case 0xF0:
    case 0xF1:
    case 0xF7:
    case 0xF8:
    case 0xFE:
        return true;
    default:
        return message_length(status) == 0;
    }
}

ShortMessage ShortMessage::from_bytes(const unsigned char *bytes, std::size_t size)
{
    ShortMessage m;
    if (size > 0)
        m.status = bytes[0];
    if (size > 1)
        m.data1 = bytes[1];
    if (size > 2)
        m.data2 = bytes[2];
    return m;
}

ShortMessage::Wire ShortMessage::wire() const
{
    Wire w;
    w.size = static_cast<std::size_t>(message_length(status));
    w.bytes = {status, static_cast<unsigned char>(data1 & MAX_DATA), static_cast<unsigned char>(data2 & MAX_DATA)};
    return w;
}

} // namespace midi
