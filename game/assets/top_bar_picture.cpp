#include "pictures.h"

#include "canvas.h"
#include "caption_font.h"
#include "core/twips.h"
#include "wood_grain.h"

#include <QLinearGradient>
#include <QPainter>

namespace art {

namespace {

constexpr QSize barSize(800, 34);

struct Caption {
    const char *text;
    QRect label;  // the value label the caption names, in twips
};

// The captions, each painted just left of the label showing its value.
const Caption captions[] = {
    {"Player", {1080, 90, 2040, 330}},
    {"Hit", {6580, 90, 540, 330}},
    {"Miss", {8110, 90, 615, 330}},
    {"Score", {9630, 90, 690, 330}},
    {"Shots", {11280, 90, 555, 330}},
};

// The command labels Start, Notes and Setup, each over a painted button.
const QRect buttons[] = {{3520, 120, 600, 315}, {4260, 120, 600, 315}, {4970, 120, 600, 315}};

constexpr int captionGap = 4;

QRectF toPx(const QRect &tw)
{
    return twips::rect(tw.x(), tw.y(), tw.width(), tw.height());
}

// A board lit from above: a highlight along the top, a shadow at the foot.
void drawBoard(QPainter &p, qreal dpr)
{
    p.drawImage(QPointF(0, 0), woodGrain(barSize, dpr));
    QLinearGradient light(0, 0, 0, barSize.height());
    light.setColorAt(0, QColor(255, 240, 210, 90));
    light.setColorAt(0.12, QColor(255, 240, 210, 0));
    light.setColorAt(0.8, QColor(0, 0, 0, 0));
    light.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(QRectF(QPointF(0, 0), barSize), light);
}

// A sunken black panel, its lower rim catching the light.
void drawValueBox(QPainter &p, const QRectF &box)
{
    p.setPen(QPen(QColor(255, 225, 180, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(-0.5, 0.5, 0.5, 1.5), 4, 4);
    p.setPen(QPen(QColor(0x24, 0x14, 0x08), 1));
    p.setBrush(QColor(0x08, 0x08, 0x08));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
}

// A raised glossy blue button.
void drawButton(QPainter &p, const QRectF &box)
{
    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0, QColor(0x6c, 0xa6, 0xf0));
    body.setColorAt(0.5, QColor(0x2e, 0x6c, 0xd0));
    body.setColorAt(1, QColor(0x17, 0x45, 0x9c));
    p.setPen(QPen(QColor(0x0b, 0x24, 0x5a), 1));
    p.setBrush(body);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

    const QRectF gloss = box.adjusted(2, 1.5, -2, -box.height() / 2);
    QLinearGradient shine(gloss.topLeft(), gloss.bottomLeft());
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(1, QColor(255, 255, 255, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawRoundedRect(gloss, 4, 4);
}

// A caption painted in cream with a dark shadow, ending just left of `label`.
void drawCaption(QPainter &p, const QString &text, const QRectF &label)
{
    p.setFont(captionFont(15, true));
    const QRectF box(0, label.top(), label.left() - captionGap, label.height());
    const int align = Qt::AlignRight | Qt::AlignVCenter;
    p.setPen(QColor(0x2a, 0x14, 0x04, 200));
    p.drawText(box.translated(1, 1), align, text);
    p.setPen(QColor(0xff, 0xf0, 0xc8));
    p.drawText(box, align, text);
}

} // namespace

QPixmap topBar(qreal dpr)
{
    QPixmap pixmap = blankPixmap(barSize, dpr, Qt::black);
    QPainter p(&pixmap);
    drawBoard(p, dpr);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Caption &c : captions) {
        drawValueBox(p, toPx(c.label));
        drawCaption(p, QString::fromLatin1(c.text), toPx(c.label));
    }
    for (const QRect &b : buttons)
        drawButton(p, toPx(b));
    return pixmap;
}

} // namespace art
