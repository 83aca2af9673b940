#pragma once
// Music symbols taken from an installed music font as outlines, so they can be
// scaled and placed by their bounding boxes whatever the font's metrics.
#include <QPainterPath>
#include <QStringList>

namespace art {

namespace symbol {
constexpr char32_t brace = 0x1D114;
constexpr char32_t gClef = 0x1D11E;
constexpr char32_t fClef = 0x1D122;
constexpr char32_t sharp = 0x266F;
constexpr char32_t flat = 0x266D;
} // namespace symbol

// The G line crosses a treble clef's curl this far down its bounding box.
constexpr qreal gClefCurl = 0.626;

// The font families searched for symbols, in order of preference.
QStringList musicFontFamilies();
void setMusicFontFamilies(const QStringList &families);

// The outline of a symbol (y grows downwards, any scale) from the first
// family that really holds it; empty when none does.
QPainterPath musicSymbol(char32_t symbol);

// The outline stretched so its bounding box fills `box` exactly.
QPainterPath stretchedTo(const QPainterPath &outline, const QRectF &box);
// The outline scaled evenly to `height`, moved so that the point at `fraction`
// of its bounding box (0..1 across and down) lands on `anchor`.
QPainterPath scaledTo(const QPainterPath &outline, qreal height, QPointF anchor,
                      QPointF fraction);

} // namespace art
