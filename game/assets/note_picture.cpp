#include "pictures.h"

#include "canvas.h"
#include "core/note_id.h"
#include "core/twips.h"
#include "music_font.h"
#include "note_head.h"
#include "staff_lines.h"

#include <QPainter>

namespace art {

namespace {

constexpr qreal px(qreal tw) { return tw / twips::perPixel; }

// A whole note is about 1.3 staff spaces wide and fills a space between lines.
constexpr int headWidthTw = 315;
constexpr qreal headHeight = 15;
// Ledger lines reach this far past the head on each side.
constexpr int ledgerOverhangTw = 60;
// An accidental's slot, and the gap between it and the head (wider than the
// ledger overhang, so a ledger line never touches the sign).
constexpr int accidentalWidthTw = 180;
constexpr int accidentalGapTw = 75;
constexpr qreal sharpHeight = 34;
constexpr qreal flatHeight = 30;
// The middle of a flat's bowl, down its bounding box: it sits on the note.
constexpr qreal flatBowl = 0.72;

QPainterPath accidentalSign(notes::Accidental acc, qreal left, qreal headCentreY)
{
    const qreal w = px(accidentalWidthTw);
    if (acc == notes::Accidental::Sharp) {
        return stretchedTo(musicSymbol(symbol::sharp),
                           QRectF(left, headCentreY - sharpHeight / 2, w, sharpHeight));
    }
    return stretchedTo(musicSymbol(symbol::flat),
                       QRectF(left, headCentreY - flatBowl * flatHeight, w, flatHeight));
}

notes::Clef clefOf(const notes::SpriteSpec &spec)
{
    return notes::clefOf(QString::fromLatin1(spec.id)).value_or(notes::Clef::Treble);
}

int headY(const notes::SpriteSpec &spec)
{
    return notes::headY(clefOf(spec), notes::noteNumber(QString::fromLatin1(spec.id)),
                        spec.accidental);
}

} // namespace

int headCenterX(const notes::SpriteSpec &spec)
{
    if (spec.accidental == notes::Accidental::None)
        return spec.width / 2;
    const int group = accidentalWidthTw + accidentalGapTw + headWidthTw;
    return (spec.width - group) / 2 + accidentalWidthTw + accidentalGapTw + headWidthTw / 2;
}

QPixmap notePicture(const notes::SpriteSpec &spec, qreal dpr)
{
    const QSize size = twips::size(spec.width, spec.height);
    QPixmap pixmap = blankPixmap(size, dpr, Qt::white);
    QPainter p(&pixmap);
    drawStaffLines(p, spec.top, size.height(), 0, size.width());

    const int y = headY(spec);
    const qreal cx = px(headCenterX(spec));
    const qreal cy = lineRow(y, spec.top) + 0.5;
    const qreal reach = px(headWidthTw / 2 + ledgerOverhangTw);
    for (const int ledger : notes::ledgerLines(clefOf(spec), y))
        drawLineRow(p, lineRow(ledger, spec.top), qMax(0.0, cx - reach),
                    qMin(qreal(size.width()), cx + reach));

    p.setRenderHint(QPainter::Antialiasing);
    // A sprite too short for a whole head at its note's height (b26) gets a
    // smaller head in the same place rather than a clipped one.
    const qreal room = 2 * qMin(cy, size.height() - cy);
    const qreal scale = qMin(1.0, room / headHeight);
    p.fillPath(wholeNoteHead({cx, cy}, px(headWidthTw) * scale, headHeight * scale), Qt::black);
    if (spec.accidental != notes::Accidental::None) {
        const qreal left = cx - px(headWidthTw) / 2 - px(accidentalGapTw) - px(accidentalWidthTw);
        p.fillPath(accidentalSign(spec.accidental, left, cy), Qt::black);
    }
    return pixmap;
}

} // namespace art
