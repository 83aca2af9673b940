#pragma once
// Note ids ("t60", "b43"): the clef letter, then the MIDI note number in two
// digits. Also the staff geometry that places a note's head.
#include <QString>
#include <optional>

namespace notes {

enum class Clef { Treble, Bass };
enum class Accidental { None, Sharp, Flat };

constexpr int trebleLow = 52, trebleHigh = 95;
constexpr int bassLow = 26, bassHigh = 69;
constexpr int pianoLowNote = 24, pianoHighNote = 95;

// The integer value of the id from its second character on ("t60" -> 60);
// 0 when that text is not a number, as a plain conversion would give.
int noteNumber(const QString &id);
// Index into the piano's key array for a note number (60 -> 36).
constexpr int keyIndex(int noteNumber) { return noteNumber - pianoLowNote; }
QString makeId(Clef clef, int noteNumber);
std::optional<Clef> clefOf(const QString &id);
bool isValidId(const QString &id);

// True for the five black keys of each octave.
constexpr bool isBlackKey(int noteNumber)
{
    const int pc = ((noteNumber % 12) + 12) % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

// Diatonic step count from C-1 of a natural note (C4 = 60 -> 35).
int diatonicIndex(int naturalNote);

// Staff heights in twips from the top of the main window's client area.
namespace staff {
constexpr int lineSpacing = 240;
constexpr int step = 120;
constexpr int trebleLines[5] = {1965, 2205, 2445, 2685, 2925};
constexpr int bassLines[5] = {4185, 4425, 4665, 4905, 5145};
constexpr int lineLeft = 330;
constexpr int width = 12000;
constexpr int height = 7245;
constexpr int spriteLeft = 1150;
} // namespace staff

// The height (twips) of the head of a note written on a clef, spelled with
// the given accidental (a sharp sits on the natural below, a flat above).
int headY(Clef clef, int noteNumber, Accidental acc);

// The heights of the ledger lines a note needs (empty inside the staff).
QList<int> ledgerLines(Clef clef, int headY);

} // namespace notes
