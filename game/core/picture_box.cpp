/*
 * Paints a widget from a cached pixmap, which a callback makes when the cache is empty or was made
 * for another device pixel ratio.
 */
#include "picture_box.h"

#include "twips.h"

#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent, Source src)
    : QWidget(parent)
    , source(std::move(src))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setSource(Source src)
{
    source = std::move(src);
    // Without this the old picture would stay, since its ratio still matches.
    cache = QPixmap();
    update();
}

QPixmap PictureBox::picture()
{
    const qreal dpr = devicePixelRatioF();
    if (source && (cache.isNull() || !qFuzzyCompare(cache.devicePixelRatio(), dpr)))
        cache = source(dpr);
    return cache;
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    const QPixmap pm = picture();
    if (pm.isNull())
        return;
    QPainter p(this);
    const QRect r = event->rect();
    const qreal dpr = pm.devicePixelRatio();
    // The source rectangle is in device pixels: at ratio 2, x 10 and width 20 read from x 20,
    // width 40.
    p.drawPixmap(r, pm, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
}

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips::rect(left, top, width, height));
}
