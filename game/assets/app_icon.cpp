/*
 * Paints the round clef emblem and supplies it as a single splash pixmap and as an icon holding
 * several sizes. Both come from one drawing routine whose measures all follow from the width of
 * the box, so it works at any size. Small boxes take a simpler form, without staff lines and with
 * a heavier clef.
 */
#include "pictures.h"

#include "canvas.h"
#include "core/twips.h"
#include "music_font.h"

#include <QPainter>
#include <QRadialGradient>

namespace art {

namespace {

// Below this size the staff lines would only blur the clef.
constexpr qreal smallestWithLines = 30;

// A blue disc with a gold rim, a piece of staff and a treble clef.
void drawEmblem(QPainter &p, const QRectF &box)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal size = box.width();
    const qreal rim = qMax(1.0, size / 22);
    // A pen is centred on the outline, so the disc is inset by half the rim to keep the whole rim
    // inside the box.
    const QRectF disc = box.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2);

    QRadialGradient blue(disc.center() - QPointF(size * 0.15, size * 0.18), size * 0.7);
    blue.setColorAt(0, QColor(0x4f, 0x8c, 0xf0));
    blue.setColorAt(1, QColor(0x0f, 0x2a, 0x74));
    p.setPen(QPen(QColor(0xe2, 0xb4, 0x4e), rim));
    p.setBrush(blue);
    p.drawEllipse(disc);

    const qreal space = size / 9;
    // The five lines lie at -2 to 2 spaces from the centre, and the G line is the second from the
    // bottom, one space below it.
    const qreal gLine = disc.center().y() + space;
    if (size >= smallestWithLines) {
        QPainterPath inside;
        inside.addEllipse(disc.adjusted(rim, rim, -rim, -rim));
        p.save();
        p.setClipPath(inside);
        p.setPen(QPen(QColor(255, 255, 255, 150), qMax(1.0, size / 96)));
        for (int i = -2; i <= 2; ++i) {
            const qreal y = disc.center().y() + i * space;
            p.drawLine(QPointF(disc.left(), y), QPointF(disc.right(), y));
        }
        p.restore();
    }

    // Small icons get a bigger, bolder clef so its thin strokes still show.
    const bool small = size < smallestWithLines;
    // The curl of the clef is pinned to the G line, whatever the clef's height.
    const QPainterPath clef = scaledTo(musicSymbol(symbol::gClef), size * (small ? 0.84 : 0.74),
                                       QPointF(disc.center().x(), gLine), QPointF(0.5, gClefCurl));
    const QColor cream(0xff, 0xf4, 0xd6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(clef.translated(size / 64, size / 48));
    p.setPen(small ? QPen(cream, size / 22) : QPen(Qt::NoPen));
    p.setBrush(cream);
    p.drawPath(clef);
}

QPixmap emblem(int logicalSize, qreal dpr)
{
    QPixmap pixmap = blankPixmap(QSize(logicalSize, logicalSize), dpr, Qt::transparent);
    QPainter p(&pixmap);
    drawEmblem(p, QRectF(0, 0, logicalSize, logicalSize));
    return pixmap;
}

} // namespace

QPixmap splashIcon(qreal dpr)
{
    return emblem(twips::toPx(645), dpr);
}

QIcon appIcon()
{
    QIcon icon;
    // Each size is painted afresh instead of being scaled down, so 16, 22 and 24 get the form
    // without lines.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(emblem(size, 1));
    return icon;
}

} // namespace art
