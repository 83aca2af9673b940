#include "staff_lines.h"

#include "canvas.h"
#include "core/note_id.h"
#include "core/twips.h"

#include <QPainter>

namespace art {

int lineRow(int lineTw, int pictureTop) { return twips::toPx(lineTw) - twips::toPx(pictureTop); }

void drawLineRow(QPainter &p, int row, qreal left, qreal right)
{
    p.fillRect(snapped(p, QRectF(left, row, right - left, 1)), Qt::black);
}

void drawStaffLines(QPainter &p, int pictureTop, int heightPx, qreal left, qreal right)
{
    for (const int *lines : {notes::staff::trebleLines, notes::staff::bassLines}) {
        for (int i = 0; i < 5; ++i) {
            const int row = lineRow(lines[i], pictureTop);
            // A line just outside may still reach into the picture's edge
            // row at a fractional device pixel ratio.
            if (row >= -1 && row <= heightPx)
                drawLineRow(p, row, left, right);
        }
    }
}

} // namespace art
