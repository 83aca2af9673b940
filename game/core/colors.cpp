/*
 * Turns packed colour values into Qt colours, reading either the three colour bytes or, when the
 * top bit is set, a palette role chosen by the low byte.
 */
#include "colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace colors {

namespace {

QPalette::ColorRole systemRole(std::uint32_t index)
{
    switch (index) {
    case 5: return QPalette::Base;          // window background
    case 8: return QPalette::Text;          // window text
    case 12: return QPalette::Dark;         // application workspace
    case 13: return QPalette::Highlight;    // highlight
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;       // button face
    case 18: return QPalette::ButtonText;
    // Indexes without a case of their own share the window role.
    default: return QPalette::Window;
    }
}

} // namespace

QColor toQColor(std::uint32_t bgr)
{
    if (bgr & 0x80000000u) {
        // Without a GUI application a default palette stands in.
        const QPalette pal = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            ? QGuiApplication::palette() : QPalette();
        return pal.color(systemRole(bgr & 0xFFu));
    }
    // Red is the lowest byte: 0x00800000 gives (0, 0, 128), a dark blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace colors
