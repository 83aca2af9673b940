/*
 * Paints the splash window's background in layers with a single painter: parchment, a faint staff
 * with notes, a row of keys, then the frame. The helpers share the size and layout constants, all
 * in logical pixels; dpr goes only to blankPixmap. The painter keeps the pen and brush of the
 * layer before, so each helper sets those it needs.
 */
#include "pictures.h"

#include "canvas.h"
#include "core/twips.h"
#include "music_font.h"
#include "note_head.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace art {

namespace {

constexpr QSize splashSize(451, 317);
// A faint staff between the title and the texts below it.
constexpr qreal staffTop = 96, staffSpace = 13, staffLeft = 24;
const QColor ink(0x9a, 0x7c, 0x4c, 70);
// A row of keys along the foot, below the status line.
constexpr qreal keysTop = 262;
constexpr int whiteKeys = 28;

void drawParchment(QPainter &p)
{
    const QRectF all(QPointF(0, 0), splashSize);
    QLinearGradient paper(all.topLeft(), all.bottomLeft());
    paper.setColorAt(0, QColor(0xff, 0xfb, 0xf2));
    paper.setColorAt(1, QColor(0xf3, 0xe9, 0xd4));
    p.fillRect(all, paper);
    QRadialGradient glow(all.center(), splashSize.width() * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 110));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(all, glow);
}

void drawFrame(QPainter &p)
{
    const QRectF all(QPointF(0, 0), splashSize);
    // drawKeys leaves a solid dark brush set; without this the two rectangles would be filled and
    // hide the picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x22), 1));
    // The half-pixel inset centres the one-pixel pen inside the outermost pixel row, where it
    // would otherwise be cut in half by the edge.
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(0xc9, 0xa3, 0x5c), 1));
    p.drawRect(all.adjusted(3.5, 3.5, -3.5, -3.5));
}

// A rising line of whole notes on a faint treble staff.
void drawStaffMotif(QPainter &p)
{
    const qreal right = splashSize.width() - staffLeft;
    p.setPen(QPen(ink, 1));
    for (int i = 0; i < 5; ++i) {
        const qreal y = staffTop + i * staffSpace + 0.5;
        p.drawLine(QPointF(staffLeft, y), QPointF(right, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal gLine = staffTop + 3 * staffSpace + 0.5;
    p.drawPath(scaledTo(musicSymbol(symbol::gClef), 6.6 * staffSpace, {staffLeft + 6, gLine},
                        {0, gClefCurl}));
    // Heights in half staff spaces above the bottom line: 0 sits on that line, 8 on the top line
    // and 9 just above it. The nine heads are spread evenly from x = 94 to 407, 39.125 apart.
    const int steps[] = {0, 2, 4, 3, 5, 7, 6, 8, 9};
    const qreal bottom = staffTop + 4 * staffSpace + 0.5;
    const qreal first = staffLeft + 70, gap = (right - 20 - first) / (std::size(steps) - 1);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const QPointF centre(first + i * gap, bottom - steps[i] * staffSpace / 2);
        p.drawPath(wholeNoteHead(centre, staffSpace * 1.36, staffSpace * 0.96));
    }
}

void drawKeys(QPainter &p)
{
    const qreal bottom = splashSize.height() - 5;
    const qreal left = 5, width = (splashSize.width() - 10) / qreal(whiteKeys);
    const QRectF strip(left, keysTop, width * whiteKeys, bottom - keysTop);
    p.fillRect(strip, QColor(0xfe, 0xfc, 0xf7));
    p.setPen(QPen(QColor(0xb8, 0xa8, 0x8c), 1));
    for (int i = 1; i < whiteKeys; ++i)
        p.drawLine(QPointF(left + i * width, keysTop), QPointF(left + i * width, bottom));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x24, 0x20));
    for (int i = 0; i < whiteKeys; ++i) {
        // Counting from C, no black key follows the third and seventh white keys, E and B. The
        // last key is a B, so no black key hangs over the right end.
        const int inOctave = i % 7;
        if (inOctave == 2 || inOctave == 6)
            continue;
        // Centres the black key on the border between two white ones, 0.3 of a white key to either
        // side. The first border is at 5 + 15.75 = 20.75, so that key starts at 16.025.
        const qreal x = left + (i + 1) * width - width * 0.3;
        p.drawRoundedRect(QRectF(x, keysTop, width * 0.6, strip.height() * 0.6), 1.5, 1.5);
    }
    // Laid over the finished keys so that black and white alike darken at the top; it fades out
    // after 15 % of the strip's 50 pixels.
    QLinearGradient shade(strip.topLeft(), strip.bottomLeft());
    shade.setColorAt(0, QColor(0x5a, 0x40, 0x20, 90));
    shade.setColorAt(0.15, QColor(0x5a, 0x40, 0x20, 0));
    p.fillRect(strip, shade);
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x22), 1));
    p.drawLine(QPointF(left, keysTop + 0.5), QPointF(strip.right(), keysTop + 0.5));
}

} // namespace

QPixmap splashBackground(qreal dpr)
{
    QPixmap pixmap = blankPixmap(splashSize, dpr, Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawParchment(p);
    drawStaffMotif(p);
    drawKeys(p);
    drawFrame(p);
    return pixmap;
}

} // namespace art
