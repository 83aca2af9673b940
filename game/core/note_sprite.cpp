/*
 * Holds a note's exact place in twips and derives the pixel position from it after each change, so
 * fractions lost in rounding do not add up over many small moves.
 */
#include "note_sprite.h"

#include "assets/pictures.h"
#include "twips.h"

// The picture source and the sprite member both refer to spec without copying it, so it must
// outlive the widget.
NoteSprite::NoteSprite(QWidget *parent, const notes::SpriteSpec &spec)
    : PictureBox(parent, [&spec](qreal dpr) { return art::notePicture(spec, dpr); })
    , sprite(spec)
    , top(spec.top)
{
    setObjectName(QLatin1String(spec.id));
    resize(twips::size(spec.width, spec.height));
    moveToTwips();
}

int NoteSprite::note_number() const { return notes::noteNumber(objectName()); }

void NoteSprite::setLeftTw(int twips)
{
    left = twips;
    moveToTwips();
}

void NoteSprite::setTopTw(int twips)
{
    top = twips;
    moveToTwips();
}

void NoteSprite::moveToTwips() { move(twips::point(left, top)); }
