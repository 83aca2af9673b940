/*
 * Converts between note ids and numbers and works out where a note's head and ledger lines go.
 * headY counts scale steps from the staff's bottom line, and ledgerLines takes the resulting
 * height.
 */
#include "note_id.h"

#include <QList>

namespace notes {

int noteNumber(const QString &id)
{
    bool ok = false;
    const int n = id.mid(1).toInt(&ok);
    return ok ? n : 0;
}

QString makeId(Clef clef, int noteNumber)
{
    // Pads to two digits, so 5 on the treble clef gives "t05".
    return QString(QChar(clef == Clef::Treble ? u't' : u'b'))
        + QStringLiteral("%1").arg(noteNumber, 2, 10, QLatin1Char('0'));
}

std::optional<Clef> clefOf(const QString &id)
{
    if (id.startsWith(u't'))
        return Clef::Treble;
    if (id.startsWith(u'b'))
        return Clef::Bass;
    return std::nullopt;
}

bool isValidId(const QString &id)
{
    const auto clef = clefOf(id);
    if (!clef || id.size() != 3 || !id[1].isDigit() || !id[2].isDigit())
        return false;
    const int n = noteNumber(id);
    // The range depends on the clef: "b26" passes, "t26" does not.
    return *clef == Clef::Treble ? (n >= trebleLow && n <= trebleHigh)
                                 : (n >= bassLow && n <= bassHigh);
}

int diatonicIndex(int naturalNote)
{
    // Black keys have no letter and hold -1, so callers pass naturals only.
    static constexpr int letterOfPc[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    const int octave = naturalNote / 12;
    return octave * 7 + letterOfPc[naturalNote % 12];
}

int headY(Clef clef, int noteNumber, Accidental acc)
{
    int natural = noteNumber;
    if (acc == Accidental::Sharp)
        natural = noteNumber - 1;
    else if (acc == Accidental::Flat)
        natural = noteNumber + 1;
    // Bottom lines: E4 (64) on the treble staff, G2 (43) on the bass staff.
    const int refNote = clef == Clef::Treble ? 64 : 43;
    const int refY = clef == Clef::Treble ? staff::trebleLines[4] : staff::bassLines[4];
    // Treble 61 as a sharp is written on 60: index 35 against 37 for E4, two steps down, 2925 +
    // 240 = 3165.
    return refY - (diatonicIndex(natural) - diatonicIndex(refNote)) * staff::step;
}

QList<int> ledgerLines(Clef clef, int y)
{
    const int *lines = clef == Clef::Treble ? staff::trebleLines : staff::bassLines;
    QList<int> out;
    // A head at 3165 gets one line at 3165; at 3045, just under the staff, none.
    for (int l = lines[4] + staff::lineSpacing; l <= y; l += staff::lineSpacing)
        out.append(l);
    for (int l = lines[0] - staff::lineSpacing; l >= y; l -= staff::lineSpacing)
        out.append(l);
    return out;
}

} // namespace notes
