/*
 * Fills the exposed area on each paint; being declared opaque, the widget gets no background from
 * Qt and must cover that area itself.
 */
#include "filled_rect.h"

#include "bgr_color.h"

#include <QPainter>
#include <QPaintEvent>

FilledRect::FilledRect(quint32 color, QWidget *parent) : QWidget(parent), fill(color)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilledRect::setColor(quint32 bgr)
{
    if (bgr == fill)
        return;
    fill = bgr;
    update();
}

void FilledRect::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), bgr_color::toQColor(fill, palette()));
}
