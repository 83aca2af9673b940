#include "bgr_color.h"

#include <QPalette>

namespace bgr_color {

namespace {

constexpr quint32 systemBit = 0x80000000u;

// The palette role that plays the part of each system colour on this desktop.
QPalette::ColorRole systemRole(quint32 index)
{
    switch (index) {
    case 5: return QPalette::Base;          // window background
    case 8: return QPalette::Text;          // window text
    case 12: return QPalette::Dark;         // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;       // button face
    case 18: return QPalette::ButtonText;
    default: return QPalette::Window;
    }
}

} // namespace

QColor toQColor(quint32 bgr, const QPalette &palette)
{
    if (bgr & systemBit)
        return palette.color(systemRole(bgr & 0xFFu));
    return QColor(int(bgr & 0xFFu), int((bgr >> 8) & 0xFFu), int((bgr >> 16) & 0xFFu));
}

} // namespace bgr_color
