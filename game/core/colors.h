#pragma once
// Colours arrive as 0x00BBGGRR values; a value with the top bit set names a
// system colour by its index.
#include <QColor>
#include <cstdint>

namespace colors {

constexpr std::uint32_t red = 0x000000FF;
constexpr std::uint32_t blue = 0x00FF0000;
constexpr std::uint32_t green = 0x0000FF00;
constexpr std::uint32_t white = 0x00FFFFFF;
constexpr std::uint32_t grey = 0x00808080;
constexpr std::uint32_t darkRed = 0x00000080;
constexpr std::uint32_t darkBlue = 0x00800000;
constexpr std::uint32_t appWorkspace = 0x8000000C;
constexpr std::uint32_t highlight = 0x8000000D;

// Plain colours convert directly; system colours map to the palette role that
// plays the same part on this desktop.
QColor toQColor(std::uint32_t bgr);

} // namespace colors
