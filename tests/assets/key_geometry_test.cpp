/*
 * Checks the piano keyboard's geometry in both directions: from key index to rectangle, and from
 * point to key index. Fixed rows pin sample rectangles and the exact edges of keys, while loops
 * over the keyboard check properties that have to hold for every key visited. Qt Test runs each
 * _data function first and then calls the test of the same name once per row.
 */
#include "assets/key_geometry.h"

#include <QTest>

using piano::KeyRect;

class KeyGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void keyRects_data();
    void keyRects();
    void indexOutsideKeyboardHasNoArea();
    void blackKeysLieBetweenTheirNeighbours();
    void everyKeyFindsItsOwnCentre();
    void keyAt_data();
    void keyAt();
};

void KeyGeometryTest::keyRects_data()
{
    // Column names and types have to match the QFETCH lines of the test that reads them.
    QTest::addColumn<int>("key");
    QTest::addColumn<KeyRect>("rect");
    QTest::newRow("key 0, low C") << 0 << KeyRect{25, 1125, 230, 570};
    QTest::newRow("key 1, black") << 1 << KeyRect{150, 0, 180, 1080};
    QTest::newRow("key 16, last wide white") << 16 << KeyRect{2600, 1125, 230, 570};
    QTest::newRow("key 17, first narrow white") << 17 << KeyRect{2885, 1125, 225, 570};
    QTest::newRow("key 29, F of octave 3") << 29 << KeyRect{4883, 1125, 225, 570};
    QTest::newRow("key 36, middle C") << 36 << KeyRect{6020, 1125, 225, 570};
    QTest::newRow("key 42, F sharp 4") << 42 << KeyRect{6985, 0, 180, 1080};
    QTest::newRow("key 70, top black") << 70 << KeyRect{11625, 0, 180, 1080};
    QTest::newRow("key 71, top B") << 71 << KeyRect{11708, 1125, 225, 570};
}

void KeyGeometryTest::keyRects()
{
    QFETCH(int, key);
    QFETCH(KeyRect, rect);
    QCOMPARE(piano::keyRect(key), rect);
}

void KeyGeometryTest::indexOutsideKeyboardHasNoArea()
{
    // The nearest indexes outside on either side, as keys run from 0 to 71, and one far beyond.
    for (const int key : {-1, 72, 1000}) {
        QCOMPARE(piano::keyRect(key), KeyRect{});
        QVERIFY(!piano::isBlack(key));
    }
}

void KeyGeometryTest::blackKeysLieBetweenTheirNeighbours()
{
    // Starts at 1 and stops before the last key so that both neighbours exist.
    for (int key = 1; key < piano::keyCount - 1; ++key) {
        if (!piano::isBlack(key))
            continue;
        const KeyRect black = piano::keyRect(key);
        const KeyRect below = piano::keyRect(key - 1);
        const KeyRect above = piano::keyRect(key + 1);
        // A black key starts inside the white key below and ends inside the
        // column of the white key above.
        const int right = black.left + black.width;
        // For key 1, the left edge 150 lies inside key 0, which spans 25 to 255, and the right
        // edge 330 lies beyond it.
        QVERIFY2(below.left < black.left && black.left < above.left
                     && below.left + below.width < right && right < above.left + above.width,
                 qPrintable(QStringLiteral("key %1").arg(key)));
    }
}

void KeyGeometryTest::everyKeyFindsItsOwnCentre()
{
    for (int key = 0; key < piano::keyCount; ++key) {
        const KeyRect r = piano::keyRect(key);
        // Key 0 is probed at (25 + 115, 1125 + 285) = (140, 1410).
        QCOMPARE(piano::keyAt(QPoint(r.left + r.width / 2, r.top + r.height / 2)), key);
    }
}

void KeyGeometryTest::keyAt_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("key");
    QTest::newRow("key 0 top-left corner") << QPoint(25, 1125) << 0;
    // Right and bottom edges are exclusive: the last point inside is 25 + 230 - 1 = 254 across and
    // 1125 + 570 - 1 = 1694 down.
    QTest::newRow("key 0 bottom-right corner") << QPoint(254, 1694) << 0;
    QTest::newRow("left of key 0") << QPoint(24, 1300) << -1;
    QTest::newRow("below key 0") << QPoint(100, 1695) << -1;
    // Key 0 ends before x 255, so 280 is already past it.
    QTest::newRow("gap between C and D") << QPoint(280, 1300) << -1;
    // x 240 falls within the columns of both key 0 and key 1; the height decides for the black
    // key.
    QTest::newRow("black key C sharp") << QPoint(240, 540) << 1;
    QTest::newRow("black key last pixel") << QPoint(329, 1079) << 1;
    // Black keys end before y 1080 and white ones begin at 1125, so 1100 hits neither.
    QTest::newRow("between black and white areas") << QPoint(240, 1100) << -1;
    // A white key answers only in its lower area, from y 1125 down, even where no black key covers
    // the column.
    QTest::newRow("white key's upper part") << QPoint(60, 500) << -1;
    QTest::newRow("middle C") << QPoint(6100, 1400) << 36;
    QTest::newRow("key 71 top-left corner") << QPoint(11708, 1125) << 71;
    QTest::newRow("key 71 bottom-right corner") << QPoint(11932, 1694) << 71;
    // One past the last column of key 71, 11708 + 225 - 1 = 11932.
    QTest::newRow("right of key 71") << QPoint(11933, 1400) << -1;
    QTest::newRow("above the keyboard") << QPoint(6100, -1) << -1;
}

void KeyGeometryTest::keyAt()
{
    QFETCH(QPoint, point);
    QFETCH(int, key);
    QCOMPARE(piano::keyAt(point), key);
}

// No application object is created, as the tests only compare plain values.
QTEST_APPLESS_MAIN(KeyGeometryTest)
#include "key_geometry_test.moc"
