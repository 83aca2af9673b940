#pragma once
// Helpers shared by the pictures: a blank pixmap for a device pixel ratio, and
// rectangles snapped to whole device pixels so thin lines stay crisp.
#include <QPixmap>

class QPainter;

namespace art {

// A pixmap of the given logical size, device pixel ratio set, filled.
QPixmap blankPixmap(QSize logical, qreal dpr, const QColor &fill);

// The logical rectangle moved to the nearest device pixel edge of the
// painter's device, its size rounded to whole device pixels (at least one).
QRectF snapped(const QPainter &p, const QRectF &logical);

} // namespace art
