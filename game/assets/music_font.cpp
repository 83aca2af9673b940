/*
 * Fetches a music symbol as a vector outline from the first listed font that can supply it, and
 * fits outlines to a box or to a height and anchor point. The family list is shared state:
 * replacing it affects later lookups, not outlines already returned.
 */
#include "music_font.h"

#include <QFont>
#include <QRawFont>

namespace art {

namespace {

// Outlines are taken at this size; callers scale them anyway.
constexpr int referencePixelSize = 100;

QStringList &families()
{
    static QStringList list{QStringLiteral("Noto Music"), QStringLiteral("FreeSerif")};
    return list;
}

// The family's font, or an invalid one when it is not installed.
QRawFont rawFont(const QString &family)
{
    QFont query(family);
    query.setPixelSize(referencePixelSize);
    const QRawFont font = QRawFont::fromFont(query);
    // The font database answers with a substitute when the family is missing.
    if (!font.isValid() || font.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return {};
    return font;
}

} // namespace

QStringList musicFontFamilies() { return families(); }

void setMusicFontFamilies(const QStringList &list) { families() = list; }

QPainterPath musicSymbol(char32_t symbol)
{
    const QString text = QString::fromUcs4(&symbol, 1);
    for (const QString &family : families()) {
        const QRawFont font = rawFont(family);
        if (!font.isValid() || !font.supportsCharacter(symbol))
            continue;
        const QList<quint32> glyphs = font.glyphIndexesForString(text);
        // A symbol beyond U+FFFF takes two UTF-16 units but should still give one glyph. Any other
        // count, or an empty outline, moves on to the next family.
        if (glyphs.size() == 1) {
            QPainterPath outline = font.pathForGlyph(glyphs.first());
            if (!outline.isEmpty())
                return outline;
        }
    }
    return {};
}

QPainterPath stretchedTo(const QPainterPath &outline, const QRectF &box)
{
    const QRectF from = outline.boundingRect();
    // Also keeps the divisions below from dividing by zero.
    if (from.isEmpty())
        return {};
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / from.width(), box.height() / from.height());
    // The last step added applies first: the outline moves to the origin, is scaled there, then
    // moves to the box.
    t.translate(-from.left(), -from.top());
    return t.map(outline);
}

QPainterPath scaledTo(const QPainterPath &outline, qreal height, QPointF anchor,
                      QPointF fraction)
{
    const QRectF from = outline.boundingRect();
    if (from.isEmpty())
        return {};
    const qreal width = from.width() * height / from.height();
    // An outline 40 wide and 100 high, scaled to height 50, becomes 20 wide. With anchor (100, 80)
    // and fraction (0.5, 0.626) its top left corner lands at (90, 48.7).
    const QPointF topLeft(anchor.x() - fraction.x() * width, anchor.y() - fraction.y() * height);
    return stretchedTo(outline, QRectF(topLeft, QSizeF(width, height)));
}

} // namespace art
