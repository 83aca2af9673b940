#pragma once
// Where the built-in synthesizer finds its General MIDI soundfont.
#include <QString>
#include <QStringList>

// The folders searched, in order: the system's sf2 and sf3 folders, then the
// user's own.
QStringList sound_font_folders();

// TimGM6mb when present in one of the folders (small, loads fast), else the
// smallest .sf2 or .sf3 file found; empty when there is none.
QString find_sound_font(const QStringList &folders);
