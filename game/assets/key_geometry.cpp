/*
 * Turns a key index into its rectangle on the keyboard, and a point back into a key index. Only
 * the left edges are tabulated; top, height and width follow from the key's colour and position.
 * The point search goes through the same rectangles, so a change to the table or the constants
 * affects both directions alike.
 */
#include "key_geometry.h"

#include "core/note_id.h"

#include <array>

namespace piano {

namespace {

constexpr int blackTop = 0, blackWidth = 180, blackHeight = 1080;
// White areas start 45 twips below the end of the black ones, so a point with y from 1080 to 1124
// hits no key.
constexpr int whiteTop = 1125, whiteHeight = 570;
// Keys 0..16 are a little wider than the rest.
constexpr int lastWideWhite = 16, wideWhite = 230, narrowWhite = 225;

// Left edges by octave (row) and semitone (column).
constexpr std::array<std::array<int, 12>, 6> lefts = {{
    {25, 150, 310, 515, 600, 890, 1000, 1170, 1340, 1450, 1650, 1735},
    {2035, 2165, 2315, 2485, 2600, 2885, 3000, 3160, 3310, 3450, 3650, 3740},
    {4015, 4135, 4300, 4500, 4590, 4883, 5015, 5175, 5325, 5455, 5635, 5740},
    {6020, 6150, 6295, 6500, 6600, 6890, 6985, 7175, 7340, 7440, 7650, 7735},
    {8015, 8160, 8315, 8475, 8590, 8875, 9000, 9170, 9310, 9450, 9665, 9730},
    {10020, 10150, 10310, 10500, 10590, 10875, 11015, 11160, 11325, 11450, 11625, 11708},
}};

bool validIndex(int keyIndex) { return keyIndex >= 0 && keyIndex < keyCount; }

} // namespace

bool isBlack(int keyIndex)
{
    return validIndex(keyIndex) && notes::isBlackKey(keyIndex + notes::pianoLowNote);
}

KeyRect keyRect(int keyIndex)
{
    if (!validIndex(keyIndex))
        return {};
    // Key 40 is in row 3, column 4, so its left edge is 6600.
    const int left = lefts[keyIndex / 12][keyIndex % 12];
    if (isBlack(keyIndex))
        return {left, blackTop, blackWidth, blackHeight};
    const int width = keyIndex <= lastWideWhite ? wideWhite : narrowWhite;
    return {left, whiteTop, width, whiteHeight};
}

int keyAt(QPoint twips)
{
    for (const bool black : {true, false}) {
        for (int i = 0; i < keyCount; ++i) {
            if (isBlack(i) == black && keyRect(i).contains(twips))
                return i;
        }
    }
    return -1;
}

} // namespace piano
