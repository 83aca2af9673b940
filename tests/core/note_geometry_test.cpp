/*
 * Checks the arithmetic that ties a sprite id to a note number, a piano key and a height on the
 * staff, and then checks the sprite table against it. An id is a clef letter, t or b, followed by
 * a two-digit note number. Heights are in twips and grow downwards. The table tests walk every
 * entry, so a changed or added sprite is measured by the same rules.
 */
#include "core/note_id.h"
#include "core/sprite_table.h"

#include <QSet>
#include <QtTest>

using namespace notes;

class NoteGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void noteNumbersAndKeys_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("key");
        // The key index is the note number less 24: 60 gives 36, and the lowest id, b26, gives 2.
        QTest::newRow("treble middle C") << "t60" << 60 << 36;
        QTest::newRow("bass middle C") << "b60" << 60 << 36;
        QTest::newRow("lowest bass") << "b26" << 26 << 2;
        QTest::newRow("highest treble") << "t95" << 95 << 71;
        QTest::newRow("bass G2") << "b43" << 43 << 19;
    }
    void noteNumbersAndKeys()
    {
        QFETCH(QString, id);
        QFETCH(int, number);
        QFETCH(int, key);
        QCOMPARE(noteNumber(id), number);
        QCOMPARE(keyIndex(noteNumber(id)), key);
        QVERIFY(isValidId(id));
        // Rebuilding the id from its parts must give the same text. The clef can be dereferenced
        // because the validity check above ends the test for a bad id.
        QCOMPARE(makeId(*clefOf(id), number), id);
    }

    void invalidIds_data()
    {
        QTest::addColumn<QString>("id");
        // Notes 51 and 70 are fine with the other clef's letter, so the allowed range depends on
        // the clef.
        QTest::newRow("treble too low") << "t51";
        QTest::newRow("bass too high") << "b70";
        QTest::newRow("no clef") << "x60";
        QTest::newRow("three digits") << "t100";
        QTest::newRow("letters") << "tab";
        QTest::newRow("empty") << "";
    }
    void invalidIds()
    {
        QFETCH(QString, id);
        QVERIFY(!isValidId(id));
    }

    // Heights named on the staff: lines, middle C on its ledger lines, and
    // black keys on the natural they are spelled from.
    void headHeights_data()
    {
        QTest::addColumn<int>("clef");
        QTest::addColumn<int>("note");
        QTest::addColumn<int>("acc");
        QTest::addColumn<int>("y");
        // Enums travel through the data table as int and are cast back in headHeights().
        const int T = int(Clef::Treble), B = int(Clef::Bass);
        const int N = int(Accidental::None), S = int(Accidental::Sharp), F = int(Accidental::Flat);
        // Neighbouring letter names are 120 apart, so neighbouring lines are 240 apart: E4 at
        // 2925, F4 at 2805, G4 at 2685.
        QTest::newRow("E4 bottom treble line") << T << 64 << N << 2925;
        QTest::newRow("G4") << T << 67 << N << 2685;
        QTest::newRow("B4") << T << 71 << N << 2445;
        QTest::newRow("D5") << T << 74 << N << 2205;
        QTest::newRow("F5 top treble line") << T << 77 << N << 1965;
        // Middle C lies two steps below the bottom treble line, 2925 + 240 = 3165. In the bass it
        // lies two steps above the top line, 4185 - 240 = 3945.
        QTest::newRow("treble middle C") << T << 60 << N << 3165;
        QTest::newRow("G2 bottom bass line") << B << 43 << N << 5145;
        QTest::newRow("B2") << B << 47 << N << 4905;
        QTest::newRow("D3") << B << 50 << N << 4665;
        QTest::newRow("F3") << B << 53 << N << 4425;
        QTest::newRow("A3 top bass line") << B << 57 << N << 4185;
        QTest::newRow("bass middle C") << B << 60 << N << 3945;
        // A sharp takes the height of the natural below it and a flat that of the natural above.
        // Note 66 as F sharp sits at 2805 with F4, and 68 as A flat sits at 2565 with A4.
        QTest::newRow("F#4 on F") << T << 66 << S << 2805;
        QTest::newRow("Ab4 on A") << T << 68 << F << 2565;
        QTest::newRow("Db2 on D") << B << 37 << F << 5505;
        QTest::newRow("C#4 bass on C") << B << 61 << S << 3945;
    }
    void headHeights()
    {
        QFETCH(int, clef);
        QFETCH(int, note);
        QFETCH(int, acc);
        QFETCH(int, y);
        QCOMPARE(headY(Clef(clef), note, Accidental(acc)), y);
    }

    void ledgerLinesBelowAndAbove()
    {
        QCOMPARE(ledgerLines(Clef::Treble, 3165), QList<int>({3165}));
        QCOMPARE(ledgerLines(Clef::Treble, 3105), QList<int>());          // B3 hangs under the staff
        QCOMPARE(ledgerLines(Clef::Bass, 3945), QList<int>({3945}));
        QCOMPARE(ledgerLines(Clef::Treble, 2445), QList<int>());          // inside the staff
        // Ledger lines carry on the 240 spacing and are listed from the staff outwards: the top
        // line at 1965 is followed by 1725 and 1485.
        QCOMPARE(ledgerLines(Clef::Treble, 1485), QList<int>({1725, 1485}));
        QCOMPARE(ledgerLines(Clef::Bass, 5625), QList<int>({5385, 5625}));
    }

    void theTableHoldsEveryIdOnce()
    {
        QSet<QString> ids;
        for (const SpriteSpec &s : spriteTable()) {
            QVERIFY2(isValidId(QLatin1String(s.id)), s.id);
            ids.insert(QLatin1String(s.id));
            // Compares addresses, so the lookup must return this very entry. Of two entries with
            // the same id, one would fail here.
            QCOMPARE(findSprite(QLatin1String(s.id)), &s);
        }
        QCOMPARE(ids.size(), int(spriteTable().size()));
        // Both ends of each range belong to it, and each note in between needs a sprite.
        for (int n = trebleLow; n <= trebleHigh; ++n)
            QVERIFY(ids.contains(makeId(Clef::Treble, n)));
        for (int n = bassLow; n <= bassHigh; ++n)
            QVERIFY(ids.contains(makeId(Clef::Bass, n)));
        QVERIFY(findSprite(QStringLiteral("t51")) == nullptr);
    }

    // Accidentals belong exactly to the black keys; every head lies inside
    // its sprite; nothing reaches into the piano below the staff.
    void everySpriteHoldsItsHead()
    {
        for (const SpriteSpec &s : spriteTable()) {
            const QString id = QLatin1String(s.id);
            const int n = noteNumber(id);
            QCOMPARE(s.accidental != Accidental::None, isBlackKey(n));
            const int y = headY(*clefOf(id), n, s.accidental);
            // The head is taken as one step high and centred on its height, so half a step must
            // fit on either side.
            QVERIFY2(y - staff::step / 2 >= s.top && y + staff::step / 2 <= s.top + s.height,
                     qPrintable(QStringLiteral("%1 head at %2, sprite %3..%4")
                                    .arg(id).arg(y).arg(s.top).arg(s.top + s.height)));
            // The piano picture in the main window begins at 6490.
            QVERIFY2(s.top + s.height < 6490, s.id);
        }
        const SpriteSpec *lowest = findSprite(QStringLiteral("b26"));
        // The lowest sprite ends 30 twips, or two pixels, above the piano.
        QCOMPARE(lowest->top + lowest->height, 6460);
    }

    void accidentalsAsListed()
    {
        // A black key can be spelled as a sharp or a flat. These thirteen ids are the sharps; the
        // other 23 of the 36 black-key sprites must be flats.
        const QStringList sharps = QStringLiteral(
            "b30 b42 b44 b49 b54 b61 b66 b68 t54 t61 t66 t85 t94").split(u' ');
        int sharpCount = 0, flatCount = 0;
        for (const SpriteSpec &s : spriteTable()) {
            const bool listedSharp = sharps.contains(QLatin1String(s.id));
            if (s.accidental == Accidental::Sharp) {
                ++sharpCount;
                QVERIFY2(listedSharp, s.id);
            } else if (s.accidental == Accidental::Flat) {
                ++flatCount;
                QVERIFY2(!listedSharp, s.id);
            }
        }
        // The loop catches a wrong spelling; the counts catch a listed id that the table lacks.
        QCOMPARE(sharpCount, sharps.size());
        QCOMPARE(flatCount, 36 - int(sharps.size()));
    }
};

QTEST_GUILESS_MAIN(NoteGeometryTest)
#include "note_geometry_test.moc"
