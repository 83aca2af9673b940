#pragma once
// The program's pictures, drawn by the program itself. Each is drawn in
// logical pixels (twips / 15) at the given device pixel ratio, so it stays
// crisp on any screen, and carries that ratio.
#include "core/sprite_table.h"

#include <QIcon>
#include <QPixmap>

namespace art {

// The grand staff behind the play field: 800 x 483.
QPixmap staffBackground(qreal dpr);

// One note sprite, the size of its table entry: its whole note at the note's
// height, its accidental, and the staff and ledger lines crossing it.
QPixmap notePicture(const notes::SpriteSpec &spec, qreal dpr);
// The centre of the sprite's note head, in twips from the sprite's left.
int headCenterX(const notes::SpriteSpec &spec);

// The wooden top bar: 800 x 34.
QPixmap topBar(qreal dpr);

// The six-octave keyboard seen from above, 799 x 114; its keys line up with
// the hit areas of piano::keyRect.
QPixmap keyboard(qreal dpr);

// The splash window's background (451 x 317) and its icon (43 x 43).
QPixmap splashBackground(qreal dpr);
QPixmap splashIcon(qreal dpr);

// The application's icon, 16 to 256 pixels.
QIcon appIcon();

// Maps the caption font family of the windows to the one installed here.
void installFontSubstitutions();

} // namespace art
