/*
 * Checks the staff background and the note sprites against note heights worked out here from the
 * note ids, not taken from the drawing code. Positions are in twips and are turned into pixels
 * before an image is read. The helpers tell staff and ledger lines from other ink by looking at a
 * column where only lines pass, then measure heads and accidentals on the remaining rows. Qt Test
 * runs each _data function before the test of the same name. Two tests change the music font list
 * that all drawing shares, and put it back before they assert anything.
 */
#include "assets/music_font.h"
#include "assets/pictures.h"
#include "core/sprite_table.h"
#include "picture_review.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTest>
#include <QtMath>

using review::isDark;

namespace {

// The five treble lines, then the five bass lines, from top to bottom. The step of 240 twips is 16
// pixels, so rows 131 to 195 and 279 to 343.
constexpr int lineTw[10] = {1965, 2205, 2445, 2685, 2925, 4185, 4425, 4665, 4905, 5145};

// The remainder is dropped. Positions are converted one by one before they are subtracted, because
// a line and a sprite's top are each placed on a whole pixel.
int px(int tw) { return tw / 15; }

// The sprites that carry an accidental: 'b'/'s' by note id.
const QHash<QString, char> &accidentals()
{
    // Kept by hand, apart from the sprite table, so that accidentalLeftOfHead can compare the two.
    // Ids that are not listed read as 0, meaning no accidental.
    static const QHash<QString, char> table = {
        {"b27", 'b'}, {"b30", 's'}, {"b32", 'b'}, {"b34", 'b'}, {"b37", 'b'}, {"b39", 'b'},
        {"b42", 's'}, {"b44", 's'}, {"b46", 'b'}, {"b49", 's'}, {"b51", 'b'}, {"b54", 's'},
        {"b56", 'b'}, {"b58", 'b'}, {"b61", 's'}, {"b63", 'b'}, {"b66", 's'}, {"b68", 's'},
        {"t54", 's'}, {"t56", 'b'}, {"t58", 'b'}, {"t61", 's'}, {"t63", 'b'}, {"t66", 's'},
        {"t68", 'b'}, {"t70", 'b'}, {"t73", 'b'}, {"t75", 'b'}, {"t78", 'b'}, {"t80", 'b'},
        {"t82", 'b'}, {"t85", 's'}, {"t87", 'b'}, {"t90", 'b'}, {"t92", 'b'}, {"t94", 's'},
    };
    return table;
}

// The written (natural) note's height, counted in diatonic steps from the
// staff's bottom line: E4 on the treble staff, G2 on the bass staff.
int expectedHeadTw(const QString &id)
{
    // The id is one staff letter followed by the note number, 12 to the octave, so "t61" is note
    // 61 on the treble staff.
    const int note = id.mid(1).toInt();
    const char acc = accidentals().value(id, 0);
    // A sharp is written on the note below and a flat on the note above: t61 with a sharp gives
    // 60, and t70 with a flat gives 71.
    const int natural = acc == 's' ? note - 1 : acc == 'b' ? note + 1 : note;
    static const QString letters = QStringLiteral("C D EF G A B");
    // The spaces in letters stand for the black keys. They are not found in CDEFGAB, so a black
    // key's id has to be in the accidentals table or its height comes out wrong.
    const int letter = QStringLiteral("CDEFGAB").indexOf(letters[natural % 12]);
    // Seven steps to the octave: 60 gives 5 * 7 + 0 = 35, two steps under the treble bottom line
    // at 37.
    const int steps = (natural / 12) * 7 + letter;
    const bool treble = id.startsWith('t');
    const int bottomSteps = treble ? 5 * 7 + 2 : 3 * 7 + 4;
    // One step is 120 twips, half a line spacing, and y grows downwards. For t61 that is 2925 + 2
    // * 120 = 3165; for t70, four steps up, it is 2445, the middle line.
    return (treble ? 2925 : 5145) - (steps - bottomSteps) * 120;
}

// Lists the ledger lines from the staff outwards to the head. A head on a ledger line counts that
// line, so t61 at 3165 gives one, while a head in the space next to the staff, 120 twips away,
// gives none. At most one of the two loops adds anything.
QList<int> expectedLedgers(const QString &id)
{
    const int head = expectedHeadTw(id);
    const bool treble = id.startsWith('t');
    const int top = treble ? 1965 : 4185, bottom = treble ? 2925 : 5145;
    QList<int> out;
    for (int l = bottom + 240; l <= head; l += 240)
        out.append(l);
    for (int l = top - 240; l >= head; l -= 240)
        out.append(l);
    return out;
}

// Rows crossed by a staff or ledger line: dark just right of the head, where
// only lines pass.
QSet<int> lineRows(const QImage &image, int headX)
{
    QSet<int> rows;
    // In a narrow sprite the column 13 to the right may not exist, so the last column is read
    // instead.
    const int x = qMin(image.width() - 1, headX + 13);
    for (int y = 0; y < image.height(); ++y) {
        if (isDark(image, x, y))
            rows.insert(y);
    }
    return rows;
}

// An inclusive range of rows, empty while first is -1. The centre is measured between outer edges,
// so rows 3 to 5 give 4.5, the middle of row 4.
struct Extent {
    int first = -1, last = -1;
    bool found() const { return first >= 0; }
    qreal centre() const { return (first + last + 1) / 2.0; }
};

// The rows holding dark pixels between columns from and to, outside the
// staff-line rows found at column lineX.
Extent darkRows(const QImage &image, int lineX, int from, int to)
{
    // A line would look like ink of the head or sign, so its rows are left out. A head centred on
    // a line still measures right, because only its first and last rows count.
    const QSet<int> lines = lineRows(image, lineX);
    Extent e;
    for (int y = 0; y < image.height(); ++y) {
        if (lines.contains(y))
            continue;
        // The columns are clamped to the image, so callers may pass ranges that stick out of a
        // small sprite.
        for (int x = qMax(0, from); x <= qMin(image.width() - 1, to); ++x) {
            if (isDark(image, x, y)) {
                if (!e.found())
                    e.first = y;
                e.last = y;
                // One dark pixel settles the row.
                break;
            }
        }
    }
    return e;
}

// The rows of the head's right half.
Extent headRows(const QImage &image, int headX) { return darkRows(image, headX, headX, headX + 9); }

// Dark pixels left of the head: the accidental.
Extent accidentalRows(const QImage &image, int headX) { return darkRows(image, headX, 0, headX - 13); }

// Counts all dark pixels between the two columns, whether or not they touch one another.
int darkRun(const QImage &image, int y, int from, int to)
{
    int count = 0;
    for (int x = qMax(0, from); x <= qMin(image.width() - 1, to); ++x)
        count += isDark(image, x, y) ? 1 : 0;
    return count;
}

// The first rows of the runs of rows that are dark at `dark(y)`.
template <typename Dark>
QList<int> runStarts(int from, int to, Dark dark)
{
    QList<int> starts;
    for (int y = from; y < to; ++y) {
        // Only the first row of a run is kept, so a line two rows thick at a higher ratio counts
        // once. Testing y == from first keeps dark from being asked about a row before the range.
        if (dark(y) && (y == from || !dark(y - 1)))
            starts.append(y);
    }
    return starts;
}

// True for a staff line, which spans the whole sprite, and false for a ledger line, which stops
// short of the edges.
bool darkAcross(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (!isDark(image, x, y))
            return false;
    }
    return true;
}

} // namespace

// Lets the data tables hold a pointer to a sprite's entry, which QFETCH then reads back by type.
Q_DECLARE_METATYPE(const notes::SpriteSpec *)

class StaffPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void backgroundSize_data();
    void backgroundSize();
    void backgroundLines_data();
    void backgroundLines();
    void braceJoinsTheStaves();
    void clefsSitAtTheStaffStart();
    void bassClefDotsAroundTheFLine();
    void trebleClefBowlAroundTheGLine();
    void spriteSize_data();
    void spriteSize();
    void headAtItsNoteHeight_data();
    void headAtItsNoteHeight();
    void accidentalLeftOfHead_data();
    void accidentalLeftOfHead();
    void linesMatchTheBackground_data();
    void linesMatchTheBackground();
    void noMusicFontStillDraws();
    void eachSymbolFromTheFirstFamilyHoldingIt();

private:
    static void addSprites();
    static void addDprs();
};

void StaffPicturesTest::initTestCase()
{
    // A failure in initTestCase stops Qt Test from running the other tests, so a machine without a
    // music font gives this one message instead of many.
    QVERIFY2(!art::musicSymbol(art::symbol::gClef).isEmpty(), "no music font installed");
    review::save(art::staffBackground(1), QStringLiteral("staff_background"));
    review::save(art::staffBackground(2), QStringLiteral("staff_background@2x"));
    for (const auto &spec : notes::spriteTable()) {
        review::save(art::notePicture(spec, 1), QStringLiteral("note_%1").arg(spec.id));
        review::save(art::notePicture(spec, 2), QStringLiteral("note_%1@2x").arg(spec.id));
    }
    // The play field with the sprites side by side across it, eleven at a
    // time, as a game shows them.
    const auto &table = notes::spriteTable();
    for (const qreal dpr : {1.0, 1.5}) {
        // Eight parts of eleven read entries 0 to 87, so the table needs at least 88 sprites.
        for (std::size_t part = 0; part < 8; ++part) {
            QPixmap field = art::staffBackground(dpr);
            QPainter p(&field);
            int x = 1150 / 15;
            for (std::size_t i = 0; i < 11; ++i) {
                const auto &spec = table[part * 11 + i];
                // The pixmaps carry their own ratio, so the painter works in logical pixels and
                // the same x and top serve both ratios.
                p.drawPixmap(x, px(spec.top), art::notePicture(spec, dpr));
                x += px(spec.width) + 4;
            }
            // The painter has to let go of the pixmap before it is saved.
            p.end();
            review::save(field, QStringLiteral("play_field_%1@%2x").arg(part + 1).arg(dpr));
        }
    }
}

// Adds the column only; the caller supplies the rows.
void StaffPicturesTest::addDprs()
{
    QTest::addColumn<qreal>("dpr");
}

void StaffPicturesTest::addSprites()
{
    QTest::addColumn<const notes::SpriteSpec *>("spec");
    // The rows keep pointers into the table, so the loop must bind by reference and the table must
    // outlive the tests. A copy in spec would leave them dangling.
    for (const auto &spec : notes::spriteTable())
        QTest::newRow(spec.id) << &spec;
}

void StaffPicturesTest::backgroundSize_data()
{
    addDprs();
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void StaffPicturesTest::backgroundSize()
{
    QFETCH(qreal, dpr);
    const QPixmap pm = art::staffBackground(dpr);
    QCOMPARE(pm.devicePixelRatio(), dpr);
    // At 1.5 the height 724.5 rounds up to 725.
    QCOMPARE(pm.size(), QSize(qCeil(800 * dpr), qCeil(483 * dpr)));
}

void StaffPicturesTest::backgroundLines_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<qreal>("dpr");
    // Only whole ratios, because the test works out exact device rows with an integer factor.
    for (const qreal dpr : {1.0, 2.0}) {
        for (const int tw : lineTw)
            QTest::addRow("%d twips at %g", tw, dpr) << px(tw) << dpr;
    }
}

void StaffPicturesTest::backgroundLines()
{
    QFETCH(int, row);
    QFETCH(qreal, dpr);
    const QImage image = art::staffBackground(dpr).toImage();
    const int d = int(dpr);
    // At ratio 2 the line at 1965 twips, row 131, must fill device rows 262 and 263 from column 44
    // on, and column 43 must still be light.
    for (int y = row * d; y < (row + 1) * d; ++y) {
        QVERIFY(!isDark(image, 22 * d - 1, y));
        for (int x = 22 * d; x < image.width(); ++x)
            QVERIFY2(isDark(image, x, y), qPrintable(QStringLiteral("gap at x=%1").arg(x)));
    }
    // The rows directly above and below must be light, so the line is exactly one logical pixel
    // thick. Three columns are enough, as all lie to the right of the clefs.
    for (const int x : {100, 400, 799}) {
        QVERIFY(!isDark(image, x * d, row * d - 1));
        QVERIFY(!isDark(image, x * d, (row + 1) * d));
    }
}

void StaffPicturesTest::braceJoinsTheStaves()
{
    const QImage image = art::staffBackground(1).toImage();
    // Six rows are left out at each end, where the brace tapers to its tips. Only columns 0 to 20
    // are searched, so the system's edge at 22 cannot stand in for the brace.
    for (int y = px(1965) + 6; y <= px(5145) - 6; ++y) {
        bool dark = false;
        for (int x = 0; x < 21 && !dark; ++x)
            dark = isDark(image, x, y);
        QVERIFY2(dark, qPrintable(QStringLiteral("brace broken at row %1").arg(y)));
    }
}

// The clefs lie in the start of their staves, before the notes' resting place,
// and the treble clef reaches above and below its staff.
void StaffPicturesTest::clefsSitAtTheStaffStart()
{
    const QImage image = art::staffBackground(1).toImage();
    // Staff lines are dark all along the searched columns and would hide the clef's true extent,
    // so their rows are skipped.
    auto lineRow = [&](int y) {
        for (const int tw : lineTw) {
            if (px(tw) == y)
                return true;
        }
        return false;
    };
    // One band of rows for each clef, kept apart so that the ink of one is not measured with the
    // other.
    for (const auto &[top, bottom] : {std::pair{100, 240}, std::pair{260, 360}}) {
        int left = image.width(), right = -1, first = -1, last = -1;
        for (int y = top; y < bottom; ++y) {
            if (lineRow(y))
                continue;
            // Starts just right of the system's edge at 22 and runs past column 76, so a clef
            // reaching into the notes' area is noticed.
            for (int x = 23; x < 120; ++x) {
                if (!isDark(image, x, y))
                    continue;
                left = qMin(left, x);
                right = qMax(right, x);
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        // Without any ink left would still be the image width and right -1, so this comes before
        // the position check.
        QVERIFY(right > 0);
        QVERIFY2(left >= 28 && right < 1150 / 15, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        if (top == 100) {
            QVERIFY(first < px(1965) - 8);
            QVERIFY(last > px(2925) + 8);
        }
    }
}

// The two dots of the bass clef lie in the spaces either side of its F line.
void StaffPicturesTest::bassClefDotsAroundTheFLine()
{
    const QImage image = art::staffBackground(1).toImage();
    const int fRow = px(4425);
    int right = -1;
    // These bounds leave out the lines at rows 279 and 311, so the F line at 295 is the only staff
    // line inside and the only one to skip.
    for (int y = px(4185) + 1; y < px(4665); ++y) {
        for (int x = 23; x < 76; ++x) {
            if (y != fRow && isDark(image, x, y))
                right = qMax(right, x);
        }
    }
    QVERIFY(right > 40);
    int above = 0, below = 0;
    for (int y = px(4185) + 1; y < px(4665); ++y) {
        // The dots are the rightmost ink of the clef, so a strip of four columns ending there
        // holds them without the clef's curve.
        for (int x = right - 3; x <= right; ++x) {
            if (y == fRow || !isDark(image, x, y))
                continue;
            QVERIFY2(qAbs(y - fRow) < 16, qPrintable(QStringLiteral("dot pixel at row %1").arg(y)));
            (y < fRow ? above : below)++;
        }
    }
    QVERIFY(above > 0);
    QVERIFY(below > 0);
}

// The treble clef is widest across its bowl, which winds round the G line.
void StaffPicturesTest::trebleClefBowlAroundTheGLine()
{
    const QImage image = art::staffBackground(1).toImage();
    int widest = 0, first = -1, last = -1;
    for (int y = px(1965) - 30; y < px(2925) + 30; ++y) {
        // Column 500 is far from the clef, so a dark pixel there marks a staff line, whose row
        // would count as full width.
        if (isDark(image, 500, y))
            continue;
        int left = -1, right = -1;
        for (int x = 23; x < 76; ++x) {
            if (isDark(image, x, y)) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        const int span = left < 0 ? 0 : right - left + 1;
        // A wider row restarts the range, and an equally wide one extends it. The middle of the
        // range is then compared with the G line: rows 175 to 184 would give 179.5, against row
        // 179.
        if (span > widest) {
            widest = span;
            first = last = y;
        } else if (span == widest) {
            last = y;
        }
    }
    QVERIFY(widest > 20);
    QVERIFY2(qAbs((first + last) / 2.0 - px(2685)) <= 6,
             qPrintable(QStringLiteral("widest over rows %1..%2").arg(first).arg(last)));
}

void StaffPicturesTest::spriteSize_data()
{
    addSprites();
}

void StaffPicturesTest::spriteSize()
{
    QFETCH(const notes::SpriteSpec *, spec);
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        const QPixmap pm = art::notePicture(*spec, dpr);
        QCOMPARE(pm.devicePixelRatio(), dpr);
        // The twips are cut to whole pixels before scaling, and only the scaled size rounds up.
        QCOMPARE(pm.size(), QSize(qCeil(px(spec->width) * dpr), qCeil(px(spec->height) * dpr)));
    }
}

void StaffPicturesTest::headAtItsNoteHeight_data()
{
    addSprites();
}

void StaffPicturesTest::headAtItsNoteHeight()
{
    QFETCH(const notes::SpriteSpec *, spec);
    const QImage image = art::notePicture(*spec, 1).toImage();
    const qreal headX = art::headCenterX(*spec) / 15.0;
    const int x = qFloor(headX);
    // The half puts the expected height in the middle of the line's pixel row: a head on row 211
    // in a sprite starting at row 200 is expected at 11.5.
    const qreal expected = px(expectedHeadTw(spec->id)) - px(spec->top) + 0.5;

    const Extent rows = headRows(image, x);
    QVERIFY(rows.found());
    QVERIFY2(qAbs(rows.centre() - expected) <= 1.0,
             qPrintable(QStringLiteral("head centre %1, staff height %2").arg(rows.centre()).arg(expected)));
    // Whole and inside the sprite: an oval about a staff space high, narrow at
    // its top and bottom rows (a head cut by the sprite's edge ends wide).
    QVERIFY(rows.last - rows.first + 1 >= 13);
    // A whole oval closes with a short row at both ends; ten dark pixels is the limit within the
    // 23 columns looked at.
    for (const int edge : {rows.first, rows.last})
        QVERIFY2(darkRun(image, edge, x - 11, x + 11) <= 10,
                 qPrintable(QStringLiteral("head cut at row %1").arg(edge)));

    const QSet<int> lines = lineRows(image, x);
    // The width is measured three rows below the centre, as a line may pass through the centre
    // itself. If that row holds a line, the one three rows above the centre is used.
    int row = qFloor(expected) + 3;
    if (lines.contains(row))
        row -= 6;
    int left = -1, right = -1;
    for (int cx = x - 12; cx <= x + 12; ++cx) {
        if (cx >= 0 && cx < image.width() && isDark(image, cx, row)) {
            if (left < 0)
                left = cx;
            right = cx;
        }
    }
    QVERIFY(left >= 0);
    // Ink in the first or last column would mean that the sprite's edge cuts the head.
    QVERIFY(left > 0 && right < image.width() - 1);
    QVERIFY2(qAbs((left + right + 1) / 2.0 - headX) <= 1.0,
             qPrintable(QStringLiteral("head spans %1..%2, centre given %3").arg(left).arg(right).arg(headX)));
    // A note without an accidental sits in the middle of its sprite.
    if (spec->accidental == notes::Accidental::None)
        QVERIFY(qAbs((left + right + 1) / 2.0 - image.width() / 2.0) <= 1.0);
    // The counter of a whole note is open.
    QVERIFY(!isDark(image, x, qFloor(expected) + (lines.contains(qFloor(expected)) ? 2 : 0)));
}

void StaffPicturesTest::accidentalLeftOfHead_data()
{
    addSprites();
}

void StaffPicturesTest::accidentalLeftOfHead()
{
    QFETCH(const notes::SpriteSpec *, spec);
    const char expected = accidentals().value(spec->id, 0);
    const notes::Accidental listed = expected == 's' ? notes::Accidental::Sharp
        : expected == 'b'                            ? notes::Accidental::Flat
                                                     : notes::Accidental::None;
    QCOMPARE(spec->accidental, listed);

    const QImage image = art::notePicture(*spec, 1).toImage();
    const int x = art::headCenterX(*spec) / 15;
    const Extent sign = accidentalRows(image, x);
    // Works both ways: a listed accidental must show ink left of the head, and a plain note must
    // show none.
    QCOMPARE(sign.found(), expected != 0);
    if (!expected)
        return;
    QVERIFY2(sign.first > 0 && sign.last < image.height() - 1, "accidental cut off");
    const qreal head = px(expectedHeadTw(spec->id)) - px(spec->top) + 0.5;
    // Distances from the head's centre to the sign's outer edges. With the centre at 20.5 and a
    // sign on rows 10 to 30, both are 10.5, as a sharp needs.
    const qreal up = head - sign.first, down = sign.last + 1 - head;
    if (expected == 's') {
        // A sharp is centred on its note.
        QVERIFY2(qAbs(up - down) <= 2, qPrintable(QStringLiteral("%1 up, %2 down").arg(up).arg(down)));
    } else {
        // A flat's stem rises well above the bowl that sits on the note.
        QVERIFY2(up > 2 * down, qPrintable(QStringLiteral("%1 up, %2 down").arg(up).arg(down)));
    }
}

void StaffPicturesTest::linesMatchTheBackground_data()
{
    QTest::addColumn<const notes::SpriteSpec *>("spec");
    QTest::addColumn<qreal>("dpr");
    // Ratio 1.5 is included here because lines then fall between device rows and rounding could
    // shift a sprite against the background.
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        for (const auto &spec : notes::spriteTable())
            QTest::addRow("%s at %g", spec.id, dpr) << &spec << dpr;
    }
}

// Each staff line crossing a sprite runs across its whole width at the
// background's height, so a moving note continues the staff; ledger lines are
// short lines at the same spacing; nothing else crosses the sprite.
void StaffPicturesTest::linesMatchTheBackground()
{
    QFETCH(const notes::SpriteSpec *, spec);
    QFETCH(qreal, dpr);
    const QImage sprite = art::notePicture(*spec, dpr).toImage();
    const QImage background = art::staffBackground(dpr).toImage();
    // The sprite's top as the screen places it, in device pixels.
    const int offset = qRound(px(spec->top) * dpr);

    const QList<int> spriteLines = runStarts(0, sprite.height(), [&](int y) { return darkAcross(sprite, y); });
    // A sprite may reach below the background, so the comparison stops at the background's last
    // row.
    const int end = qMin(offset + sprite.height(), background.height());
    const QList<int> backgroundLines = runStarts(offset, end, [&](int y) {
        // The middle of the field, right of the clefs, where a dark row is a staff line.
        return isDark(background, qRound(400 * dpr), y);
    });
    // Equal counts are needed before the loop, which uses one index for both lists.
    QCOMPARE(spriteLines.size(), backgroundLines.size());
    for (int i = 0; i < spriteLines.size(); ++i) {
        // Sprite rows count from the sprite's top, so the offset is added first. One device row of
        // difference is allowed for rounding.
        QVERIFY2(qAbs(spriteLines[i] + offset - backgroundLines[i]) <= 1,
                 qPrintable(QStringLiteral("line at device row %1, background's at %2")
                                .arg(spriteLines[i] + offset).arg(backgroundLines[i])));
    }

    const qreal headX = art::headCenterX(*spec) / 15.0;
    for (const int ledger : expectedLedgers(spec->id)) {
        // Aims at the middle of the line's thickness: logical row 20 at ratio 1.5 covers 30 to
        // 31.5, and 20.5 * 1.5 = 30.75 gives row 30.
        const int y = qFloor((px(ledger) - px(spec->top) + 0.5) * dpr);
        QVERIFY(y >= 0 && y < sprite.height());
        // The ledger line must stick out on both sides of the head, yet the check below wants it
        // shorter than the sprite.
        for (const qreal dx : {-13.0, 13.0})
            QVERIFY2(isDark(sprite, qFloor((headX + dx) * dpr), y),
                     qPrintable(QStringLiteral("ledger %1 too short").arg(ledger)));
        QVERIFY2(!darkAcross(sprite, y), qPrintable(QStringLiteral("ledger %1 is a full line").arg(ledger)));
    }
}

void StaffPicturesTest::noMusicFontStillDraws()
{
    const QStringList installed = art::musicFontFamilies();
    art::setMusicFontFamilies({QStringLiteral("No Such Music Font")});
    const QImage background = art::staffBackground(1).toImage();
    const QImage sharpNote = art::notePicture(*notes::findSprite(QStringLiteral("t61")), 1).toImage();
    // Restored before the first check, because a failing check returns at once and would leave the
    // later tests without a music font.
    art::setMusicFontFamilies(installed);

    // Shows that symbols are found again once the list is back, so the failed lookup did not
    // stick.
    QVERIFY(!art::musicSymbol(art::symbol::gClef).isEmpty());
    QCOMPARE(background.size(), QSize(800, 483));
    for (const int tw : lineTw)
        QVERIFY(isDark(background, 500, px(tw)));
    // Only the staff lines and the system's left edge at x=22 remain.
    for (int y = 0; y < background.height(); ++y) {
        if (isDark(background, 500, y))
            continue;
        // These columns are where the brace and clefs would stand.
        for (int x = 0; x < 76; ++x) {
            if (x != 22 && isDark(background, x, y))
                QFAIL(qPrintable(QStringLiteral("symbol drawn at %1,%2 without a font").arg(x).arg(y)));
        }
    }
    const int x = art::headCenterX(*notes::findSprite(QStringLiteral("t61"))) / 15;
    // The head has to appear even when no font supplies symbols.
    QVERIFY(headRows(sharpNote, x).found());
}

// A text font with a sharp but no clefs gives the sharp; the clef comes from
// the music font listed after it.
void StaffPicturesTest::eachSymbolFromTheFirstFamilyHoldingIt()
{
    const QString text = QStringLiteral("DejaVu Sans");
    // Qt quietly picks another font when a family is missing, so the name of the font really
    // chosen is compared.
    if (QRawFont::fromFont(QFont(text)).familyName() != text)
        QSKIP("DejaVu Sans is not installed");
    const QStringList installed = art::musicFontFamilies();
    art::setMusicFontFamilies({text});
    const QPainterPath sharpAlone = art::musicSymbol(art::symbol::sharp);
    const bool clefAlone = !art::musicSymbol(art::symbol::gClef).isEmpty();
    // Needs at least one entry in the installed list. The text font comes first, so it should
    // supply the sharp and leave only the clef to the second.
    art::setMusicFontFamilies({text, installed.first()});
    const QPainterPath sharp = art::musicSymbol(art::symbol::sharp);
    const bool clef = !art::musicSymbol(art::symbol::gClef).isEmpty();
    art::setMusicFontFamilies({installed.first()});
    const QPainterPath musicSharp = art::musicSymbol(art::symbol::sharp);
    // All shapes are collected by now, so the shared list goes back before any check can return
    // early.
    art::setMusicFontFamilies(installed);

    QVERIFY(!sharpAlone.isEmpty());
    QVERIFY(!clefAlone);
    QVERIFY(clef);
    QCOMPARE(sharp, sharpAlone);
    // Without this difference the comparison above would prove nothing about which font the sharp
    // came from.
    QVERIFY(sharp != musicSharp);
}

QTEST_MAIN(StaffPicturesTest)
#include "staff_pictures_test.moc"
