/*
 * Builds the head as two ellipses in one path, where odd-even filling leaves the narrower, tilted
 * inner one open.
 */
#include "note_head.h"

#include <QTransform>

namespace art {

QPainterPath wholeNoteHead(QPointF centre, qreal width, qreal height)
{
    QPainterPath head;
    head.setFillRule(Qt::OddEvenFill);
    head.addEllipse(centre, width / 2, height / 2);
    QPainterPath counter;
    counter.addEllipse(QPointF(0, 0), width * 0.17, height * 0.43);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(-22);
    head.addPath(t.map(counter));
    return head;
}

} // namespace art
