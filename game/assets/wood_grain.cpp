#include "wood_grain.h"

#include <QList>
#include <QtMath>
#include <cstdint>

namespace art {

namespace {

// A fixed integer hash of a lattice point, in [0, 1).
qreal lattice(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / qreal(0x1000000);
}

qreal smooth(qreal t) { return t * t * (3 - 2 * t); }

// Smoothly interpolated lattice noise, in [0, 1).
qreal noise(qreal x, qreal y)
{
    const int ix = qFloor(x), iy = qFloor(y);
    const qreal fx = smooth(x - ix), fy = smooth(y - iy);
    const qreal top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * fx;
    const qreal bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// The slow sweep of the rings along the board, which depends on x alone.
qreal sweepAlong(qreal x) { return 2.4 * qSin(x * 0.011 + 0.6); }

// How dark the grain is at a logical point, 0 (light) to 1 (dark): growth
// rings swept along the board, with fine fibres across them.
qreal grain(qreal x, qreal y, qreal along)
{
    const qreal sweep = y + along + 1.2 * qSin(x * 0.029 + y * 0.17) + 2.5 * noise(x * 0.035, y * 0.35);
    const qreal ring = sweep * 0.36 - qFloor(sweep * 0.36);
    const qreal rings = ring * ring * ring;
    const qreal fibres = noise(x * 0.5, y * 2.5);
    return qBound(0.0, 0.62 * rings + 0.3 * fibres, 1.0);
}

QRgb mix(QRgb a, QRgb b, qreal t)
{
    return qRgb(qRound(qRed(a) + (qRed(b) - qRed(a)) * t), qRound(qGreen(a) + (qGreen(b) - qGreen(a)) * t),
                qRound(qBlue(a) + (qBlue(b) - qBlue(a)) * t));
}

} // namespace

QImage woodGrain(QSize logical, qreal dpr)
{
    const QRgb light = qRgb(0xb0, 0x74, 0x3a);
    const QRgb dark = qRgb(0x5a, 0x31, 0x12);
    QImage image(qCeil(logical.width() * dpr - 1e-6), qCeil(logical.height() * dpr - 1e-6),
                 QImage::Format_RGB32);
    QList<qreal> along(image.width());
    for (int dx = 0; dx < image.width(); ++dx)
        along[dx] = sweepAlong((dx + 0.5) / dpr);
    for (int dy = 0; dy < image.height(); ++dy) {
        const qreal y = (dy + 0.5) / dpr;
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(dy));
        for (int dx = 0; dx < image.width(); ++dx)
            row[dx] = mix(light, dark, grain((dx + 0.5) / dpr, y, along[dx]));
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace art
