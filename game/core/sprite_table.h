#pragma once
// The 88 note sprites of the play field: where each rests and how big it is.
#include "note_id.h"

#include <array>

namespace notes {

struct SpriteSpec {
    const char *id;   // note id, "b26" .. "t95"
    int top;          // twips from the top of the client area
    int width;        // twips
    int height;       // twips
    Accidental accidental;
};

const std::array<SpriteSpec, 88> &spriteTable();
const SpriteSpec *findSprite(const QString &id);

} // namespace notes
