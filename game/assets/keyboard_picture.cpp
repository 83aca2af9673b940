#include "pictures.h"

#include "canvas.h"
#include "core/twips.h"
#include "key_geometry.h"

#include <QLinearGradient>
#include <QPainter>

namespace art {

namespace {

constexpr QSize pictureSize(799, 114);
constexpr int middleC = 36;
constexpr qreal blackFront = 7;  // the sloped front end of a black key
constexpr qreal fallboardShadow = 6;

qreal px(qreal tw) { return tw / twips::perPixel; }

// White keys meet halfway across the gap between one's hit area and the
// next; the first and last reach the picture's edges.
QList<qreal> whiteBoundaries()
{
    QList<qreal> bounds{0};
    int previous = -1;
    for (int i = 0; i < piano::keyCount; ++i) {
        if (piano::isBlack(i))
            continue;
        if (previous >= 0) {
            const piano::KeyRect a = piano::keyRect(previous), b = piano::keyRect(i);
            bounds.append(px((a.left + a.width + b.left) / 2.0));
        }
        previous = i;
    }
    bounds.append(pictureSize.width());
    return bounds;
}

void drawWhiteKey(QPainter &p, const QRectF &key, bool middle)
{
    const QColor face = middle ? QColor(0xf6, 0xb8, 0xc8) : QColor(0xfb, 0xfa, 0xf5);
    const QColor foot = middle ? QColor(0xe8, 0x9c, 0xb0) : QColor(0xe4, 0xe1, 0xd8);
    QLinearGradient g(key.topLeft(), key.bottomLeft());
    g.setColorAt(0, face.darker(112));
    g.setColorAt(fallboardShadow / key.height(), face);
    g.setColorAt(0.9, face);
    g.setColorAt(1, foot);
    p.setPen(QPen(QColor(0x8c, 0x87, 0x80), 0.8));
    p.setBrush(g);
    // Only the rounded lower corners show; the upper ones lie above the picture.
    p.drawRoundedRect(key.adjusted(0.5, -4, -0.5, -0.5), 2.5, 2.5);
}

void drawBlackKey(QPainter &p, const QRectF &key)
{
    // A soft shadow cast down and to the right onto the white keys.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(key.adjusted(1, 0, 2, 2.5), 2, 2);

    QLinearGradient body(key.topLeft(), key.topRight());
    body.setColorAt(0, QColor(0x10, 0x10, 0x10));
    body.setColorAt(0.5, QColor(0x2c, 0x2b, 0x2a));
    body.setColorAt(1, QColor(0x0c, 0x0c, 0x0c));
    p.setBrush(body);
    p.drawRoundedRect(key.adjusted(0, -3, 0, 0), 1.5, 1.5);

    // The top face, lit from the front, ends above the sloped front.
    const QRectF top = key.adjusted(1.5, 0, -1.5, -blackFront);
    QLinearGradient face(top.topLeft(), top.bottomLeft());
    face.setColorAt(0, QColor(0x1a, 0x1a, 0x1a));
    face.setColorAt(1, QColor(0x4a, 0x48, 0x46));
    p.setBrush(face);
    p.drawRoundedRect(top.adjusted(0, -3, 0, 0), 1, 1);
}

} // namespace

QPixmap keyboard(qreal dpr)
{
    QPixmap pixmap = blankPixmap(pictureSize, dpr, QColor(0x20, 0x1c, 0x1a));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QList<qreal> bounds = whiteBoundaries();
    int white = 0;
    for (int i = 0; i < piano::keyCount; ++i) {
        if (piano::isBlack(i))
            continue;
        const QRectF key(bounds[white], 0, bounds[white + 1] - bounds[white], pictureSize.height());
        drawWhiteKey(p, key, i == middleC);
        ++white;
    }
    for (int i = 0; i < piano::keyCount; ++i) {
        if (!piano::isBlack(i))
            continue;
        const piano::KeyRect r = piano::keyRect(i);
        drawBlackKey(p, QRectF(px(r.left), px(r.top), px(r.width), px(r.height)));
    }
    return pixmap;
}

} // namespace art
