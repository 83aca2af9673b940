#pragma once
// Colours of the gauge arrive as 0x00BBGGRR values; a value with the top bit
// set names a system colour by its index, taken from the given palette.
#include <QColor>
#include <QtGlobal>

class QPalette;

namespace bgr_color {

constexpr quint32 red = 0x000000FF;
constexpr quint32 white = 0x00FFFFFF;
constexpr quint32 appWorkspace = 0x8000000C;

QColor toQColor(quint32 bgr, const QPalette &palette);

} // namespace bgr_color
