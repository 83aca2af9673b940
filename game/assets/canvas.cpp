#include "canvas.h"

#include <QPainter>
#include <QtMath>

namespace art {

namespace {

int deviceLength(int logical, qreal dpr)
{
    // A small tolerance keeps 800 x 1.1 from rounding up to an extra pixel.
    return qCeil(logical * dpr - 1e-6);
}

// Halves round up on both sides of zero, so a line just above a picture
// lands where the same line of a picture above it does.
int nearest(qreal v) { return qFloor(v + 0.5); }

} // namespace

QPixmap blankPixmap(QSize logical, qreal dpr, const QColor &fill)
{
    QPixmap pixmap(deviceLength(logical.width(), dpr), deviceLength(logical.height(), dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(fill);
    return pixmap;
}

QRectF snapped(const QPainter &p, const QRectF &logical)
{
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Sizes round on their own, so equal lines get equal thickness anywhere.
    const int left = nearest(logical.left() * dpr);
    const int top = nearest(logical.top() * dpr);
    const int width = qMax(1, qRound(logical.width() * dpr));
    const int height = qMax(1, qRound(logical.height() * dpr));
    return QRectF(left / dpr, top / dpr, width / dpr, height / dpr);
}

} // namespace art
