#pragma once
// The staff's lines as both the background and the note pictures draw them,
// so a note moving over the staff continues its lines exactly.
#include <QtGlobal>

class QPainter;

namespace art {

// The pixel row of a line (twips from the top of the play field) inside a
// picture whose top lies at `pictureTop` twips.
int lineRow(int lineTw, int pictureTop);

// A line one pixel thick on a pixel row, from `left` to `right`.
void drawLineRow(QPainter &p, int row, qreal left, qreal right);

// Every line of both staves that crosses a picture `heightPx` rows high whose
// top lies at `pictureTop` twips, from `left` to `right`.
void drawStaffLines(QPainter &p, int pictureTop, int heightPx, qreal left, qreal right);

} // namespace art
