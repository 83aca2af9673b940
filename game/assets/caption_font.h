#pragma once
// The font of the program's painted captions and labels.
#include <QFont>

namespace art {

// "Comic Sans MS" at a pixel size, mapped to the installed look-alike.
QFont captionFont(int pixelSize, bool bold);

} // namespace art
