/*
 * Draws the grand staff picture: the lines of both staves, the line joining them at the left, the
 * brace and the clefs, in black on white. Positions come from the shared staff constants in twips
 * and are turned into pixels here. The straight lines are drawn before antialiasing is switched
 * on, the curved symbols after.
 */
#include "pictures.h"

#include "canvas.h"
#include "core/note_id.h"
#include "core/twips.h"
#include "music_font.h"
#include "staff_lines.h"

#include <QPainter>

namespace art {

namespace {

using namespace notes::staff;

constexpr int topLineRow = twips::toPx(trebleLines[0]);
constexpr int bottomLineRow = twips::toPx(bassLines[4]);
constexpr qreal lineLeftPx = twips::toPx(lineLeft);
constexpr qreal staffSpace = lineSpacing / qreal(twips::perPixel);

// Clefs start a little after the system's left edge, well before the notes.
constexpr qreal clefLeft = 34;
constexpr qreal gClefHeight = 6.5 * staffSpace;
constexpr qreal fClefHeight = 2.85 * staffSpace;

qreal rowCentre(int lineTw) { return twips::toPx(lineTw) + 0.5; }

// How far down its bounding box an F clef's line lies: midway between its two
// dots, the rightmost pieces of the outline.
qreal fClefLineFraction(const QPainterPath &clef)
{
    QList<QRectF> pieces;
    for (const QPolygonF &poly : clef.toSubpathPolygons())
        pieces.append(poly.boundingRect());
    std::sort(pieces.begin(), pieces.end(),
              [](const QRectF &a, const QRectF &b) { return a.left() > b.left(); });
    const QRectF box = clef.boundingRect();
    // The dots can be told apart only if the outline has at least three pieces, the body and two
    // dots; otherwise, or with an empty outline, a fixed fraction stands in and the division by
    // height is avoided.
    if (pieces.size() < 3 || box.height() <= 0)
        return 0.3;
    const qreal dotsY = (pieces[0].center().y() + pieces[1].center().y()) / 2;
    return (dotsY - box.top()) / box.height();
}

void drawBrace(QPainter &p)
{
    const QPainterPath brace = musicSymbol(symbol::brace);
    // The extra row takes in the bottom line itself, which fills the row starting at
    // bottomLineRow. The brace ends 3 pixels short of the system line.
    const QRectF box(5, topLineRow, lineLeftPx - 8, bottomLineRow + 1 - topLineRow);
    p.fillPath(stretchedTo(brace, box), Qt::black);
}

void drawSystemLine(QPainter &p)
{
    p.fillRect(snapped(p, QRectF(lineLeftPx, topLineRow, 1, bottomLineRow + 1 - topLineRow)),
               Qt::black);
}

void drawClefs(QPainter &p)
{
    const QPainterPath g = musicSymbol(symbol::gClef);
    // The clef's curl is pinned to the middle of the fourth treble line from the top, the G line.
    p.fillPath(scaledTo(g, gClefHeight, {clefLeft, rowCentre(trebleLines[3])}, {0, gClefCurl}),
               Qt::black);
    const QPainterPath f = musicSymbol(symbol::fClef);
    p.fillPath(scaledTo(f, fClefHeight, {clefLeft, rowCentre(bassLines[1])},
                        {0, fClefLineFraction(f)}),
               Qt::black);
}

} // namespace

QPixmap staffBackground(qreal dpr)
{
    QPixmap pixmap = blankPixmap(twips::size(width, height), dpr, Qt::white);
    QPainter p(&pixmap);
    drawStaffLines(p, 0, twips::toPx(height), lineLeftPx, twips::toPx(width));
    drawSystemLine(p);
    p.setRenderHint(QPainter::Antialiasing);
    drawBrace(p);
    drawClefs(p);
    return pixmap;
}

} // namespace art
