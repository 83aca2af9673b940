#pragma once
// Hit areas of the on-screen piano's 72 keys, in twips inside the keyboard's
// picture box. Black keys cover the upper part; a white key's hit area is the
// visible part below the black keys.
#include <QPoint>

namespace piano {

constexpr int keyCount = 72;

struct KeyRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool contains(QPoint p) const
    {
        return p.x() >= left && p.x() < left + width && p.y() >= top && p.y() < top + height;
    }
    bool operator==(const KeyRect &) const = default;
};

// True for the black keys (C#, D#, F#, G#, A# of every octave).
bool isBlack(int keyIndex);
// The hit area of key 0..71; an empty rectangle for any other index.
KeyRect keyRect(int keyIndex);
// The key under a point (twips), black keys first; -1 when none is.
int keyAt(QPoint twips);

} // namespace piano
