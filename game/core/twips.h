#pragma once
// Positions in this program are kept in twips (15 to a pixel at 96 dpi) and
// turned into logical pixels only where a widget is placed.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace twips {

constexpr int perPixel = 15;

constexpr int toPx(int tw) { return tw / perPixel; }
constexpr int fromPx(int px) { return px * perPixel; }
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}
inline QPoint point(int left, int top) { return QPoint(toPx(left), toPx(top)); }
inline QSize size(int width, int height) { return QSize(toPx(width), toPx(height)); }

} // namespace twips
