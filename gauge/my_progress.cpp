/*
 * Draws a gauge from two child widgets, a coloured bar and a caption label above it, over a plain
 * background. Changes of value, max or size all lead to set_indicator, which works out the bar's
 * width, while lay_out handles the bar's height and the label's place. The bar's current width is
 * itself state: when value exceeds max, it stays as it was.
 */
#include "my_progress.h"

#include "bgr_color.h"
#include "filled_rect.h"

#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>
#include <optional>

namespace {

// Sizes are worked out in twips, 15 to a logical pixel, and turned into
// pixels once, to the nearest pixel.
constexpr float twipsPerPixel = 15.0f;
// At 15 twips to a pixel the control starts at 414 by 33 pixels.
constexpr int controlWidthTw = 6210;
constexpr int controlHeightTw = 495;
constexpr int labelWidthTw = 6135;
constexpr int labelHeightTw = 375;
constexpr int barWidthTw = 5895;
constexpr int barHeightTw = 495;
constexpr int barHeightMarginTw = 20;

float toTwips(int px) { return float(px) * twipsPerPixel; }
int toPixels(float twips) { return int(std::lround(twips / twipsPerPixel)); }

// The bar's new width in pixels, or nothing when the bar keeps its length.
// Single precision, dividing before multiplying.
std::optional<int> barWidth(int controlWidthPx, qint16 value, qint16 max)
{
    // Checked first, so the division below never sees a max of zero.
    if (max <= 0 || value < 0)
        return 0;
    if (value > max)
        return std::nullopt;
    // For a control 414 pixels wide, value 50 and max 100: 6210 / 100 * 50 = 3105 twips, which is
    // 207 pixels.
    return toPixels(toTwips(controlWidthPx) / float(max) * float(value));
}

QFont captionFont()
{
    QFont font(QStringLiteral("Comic Sans MS"), 12);
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    return font;
}

} // namespace

myProgress::myProgress(QWidget *parent)
    : QWidget(parent)
    , indictor(new FilledRect(bgr_color::red, this))
    , indiLbl(new QLabel(QStringLiteral("100%"), this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    indictor->setObjectName(QStringLiteral("indictor"));
    indictor->setGeometry(0, 0, toPixels(barWidthTw), toPixels(barHeightTw));

    indiLbl->setObjectName(QStringLiteral("indiLbl"));
    indiLbl->setTextFormat(Qt::PlainText);
    indiLbl->setAlignment(Qt::AlignCenter);
    indiLbl->setFont(captionFont());
    QPalette text = indiLbl->palette();
    text.setColor(QPalette::WindowText, bgr_color::toQColor(bgr_color::white, text));
    indiLbl->setPalette(text);
    indiLbl->setGeometry(0, 0, toPixels(labelWidthTw), toPixels(labelHeightTw));
    // Keeps the caption above the bar, which would otherwise hide it.
    indiLbl->raise();

    resize(sizeHint());
    // Called directly because Qt holds back the resize event of a widget that is not yet shown.
    lay_out();
    // With value still 0, this also shrinks the bar from its initial 393 pixels to nothing.
    set_max(100);
}

void myProgress::set_value(qint16 vNewValue)
{
    value_ = vNewValue;
    set_indicator();
}

void myProgress::set_max(qint16 vNewValue)
{
    max_ = vNewValue;
    set_indicator();
}

QVariant myProgress::caption() const
{
    return indiLbl->text();
}

void myProgress::set_caption(const QVariant &vNewValue)
{
    indiLbl->setText(vNewValue.toString());
}

uint myProgress::bar_color() const
{
    return indictor->color();
}

void myProgress::set_bar_color(uint vNewValue)
{
    indictor->setColor(vNewValue);
}

void myProgress::set_indicator()
{
    if (const auto newWidth = barWidth(width(), value_, max_))
        indictor->resize(*newWidth, indictor->height());
}

QSize myProgress::sizeHint() const
{
    return {toPixels(controlWidthTw), toPixels(controlHeightTw)};
}

void myProgress::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    lay_out();
    // Has to run as well, since lay_out keeps the bar's old width.
    set_indicator();
}

void myProgress::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), bgr_color::toQColor(bgr_color::appWorkspace, palette()));
}

// The bar hangs from the top-left corner, a little shorter than the control;
// the caption spans the full width, centred vertically.
void myProgress::lay_out()
{
    const float heightTw = toTwips(height());
    // At a height of 33 pixels this is 495 - 20 = 475 twips, rounded to 32 pixels.
    indictor->setGeometry(0, 0, indictor->width(), toPixels(heightTw - barHeightMarginTw));
    // With the 25 pixel label in a 33 pixel control, the top is 247.5 - 187.5 = 60 twips, or 4
    // pixels.
    const float labelTopTw = heightTw / 2 - toTwips(indiLbl->height()) / 2;
    indiLbl->setGeometry(0, toPixels(labelTopTw), width(), indiLbl->height());
}
