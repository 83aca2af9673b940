/*
 * Draws a gauge line as a filled widget whose geometry follows from its twip ends.
 */
#include "line_shape.h"

#include "twips.h"

#include <QPainter>

LineShape::LineShape(QWidget *parent, QColor c, int thicknessPx)
    : QWidget(parent)
    , color(c)
    , thickness(thicknessPx)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineShape::setLine(int x1, int y1, int x2, int y2)
{
    ends[0] = x1;
    ends[1] = y1;
    ends[2] = x2;
    ends[3] = y2;
    // The ends may come in either order.
    const int left = twips::toPx(std::min(x1, x2));
    const int right = twips::toPx(std::max(x1, x2));
    // Centres the thickness on y1: 3 pixels start one above it. y2 is only stored.
    const int y = twips::toPx(y1) - thickness / 2;
    setGeometry(left, y, std::max(0, right - left), thickness);
}

void LineShape::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), color);
}
