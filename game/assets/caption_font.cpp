/*
 * Builds caption fonts sized in pixels, registering Comic Neue first as the family Qt falls back
 * on when Comic Sans MS is not installed.
 */
#include "caption_font.h"

#include "pictures.h"

namespace art {

void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}

QFont captionFont(int pixelSize, bool bold)
{
    installFontSubstitutions();
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace art
