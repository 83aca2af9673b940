/*
 * Compares the drawn keyboard picture, pixel by pixel, with the key rectangles from
 * piano::keyRect, so that what is seen and the hit areas agree. The rectangles are in twips and
 * the picture is in pixels, so px converts between them. Apart from the size test, the checks read
 * a picture drawn at ratio 1, where one image pixel is one logical pixel. Each test draws its own
 * picture, so none depends on another having run.
 */
#include "assets/key_geometry.h"
#include "assets/pictures.h"
#include "picture_review.h"

#include <QTest>
#include <QtMath>

using review::isDark;

namespace {

// Fifteen twips make one pixel, and any remainder is dropped, so 1410 gives 94 and so does 1424.
int px(int tw) { return tw / 15; }

bool isPink(QRgb c)
{
    // Red has to lead both other channels by a margin, so a bright neutral colour fails: (240,
    // 235, 220) has red only 5 above green.
    return qRed(c) > 200 && qRed(c) - qGreen(c) > 30 && qRed(c) - qBlue(c) > 20;
}

bool isIvory(QRgb c)
{
    // Brightness comes first, then a small gap between red and blue; (240, 235, 220) passes with
    // grey 234 and a gap of 20.
    return qGray(c) > 200 && qAbs(qRed(c) - qBlue(c)) < 30;
}

// Rows through the black keys and through the white keys' hit areas.
constexpr int blackRow = 36;
constexpr int whiteRow = (1125 + 285) / 15;

} // namespace

class KeyboardPictureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void size_data();
    void size();
    void middleCIsPinkAndOnlyIt();
    void blackKeysCoverTheirHitAreas();
    void whiteKeysCoverTheirHitAreas();
    void whiteKeysAreSeparated();
};

void KeyboardPictureTest::initTestCase()
{
    review::save(art::keyboard(1), QStringLiteral("keyboard"));
    review::save(art::keyboard(2), QStringLiteral("keyboard@2x"));
}

void KeyboardPictureTest::size_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void KeyboardPictureTest::size()
{
    QFETCH(qreal, dpr);
    const QPixmap pm = art::keyboard(dpr);
    QCOMPARE(pm.devicePixelRatio(), dpr);
    // Fractional sizes round up, so at 1.5 the width 1198.5 must become 1199 while the height is
    // exactly 171.
    QCOMPARE(pm.size(), QSize(qCeil(799 * dpr), qCeil(114 * dpr)));
}

void KeyboardPictureTest::middleCIsPinkAndOnlyIt()
{
    const QImage image = art::keyboard(1).toImage();
    for (int key = 0; key < piano::keyCount; ++key) {
        if (piano::isBlack(key))
            continue;
        const piano::KeyRect r = piano::keyRect(key);
        const QRgb c = image.pixel(px(r.left + r.width / 2), whiteRow);
        // The equality works both ways: key 36 must be pink, and a pink pixel on another white key
        // fails too.
        QVERIFY2(isPink(c) == (key == 36), qPrintable(QStringLiteral("key %1").arg(key)));
        QVERIFY2(key == 36 || isIvory(c), qPrintable(QStringLiteral("key %1").arg(key)));
    }
}

// Along a row through the black keys, each one's dark run starts and ends
// within a pixel of its hit area.
void KeyboardPictureTest::blackKeysCoverTheirHitAreas()
{
    const QImage image = art::keyboard(1).toImage();
    for (int key = 0; key < piano::keyCount; ++key) {
        if (!piano::isBlack(key))
            continue;
        const piano::KeyRect r = piano::keyRect(key);
        // Start in the middle of the hit area and grow outwards in both directions while the
        // neighbouring pixel is still dark.
        int left = px(r.left + r.width / 2), right = left;
        QVERIFY(isDark(image, left, blackRow));
        while (left > 0 && isDark(image, left - 1, blackRow))
            --left;
        while (right < image.width() - 1 && isDark(image, right + 1, blackRow))
            ++right;
        // The run's last column is inclusive, so right + 1 is its outer edge; dividing by 15.0
        // keeps the fraction of the hit area's edge.
        QVERIFY2(qAbs(left - r.left / 15.0) <= 1 && qAbs(right + 1 - (r.left + r.width) / 15.0) <= 1,
                 qPrintable(QStringLiteral("key %1 drawn over %2..%3").arg(key).arg(left).arg(right)));
        // Below its end only the seam between two white keys may be dark.
        int darkBelow = 0;
        for (int x = px(r.left); x < px(r.left + r.width); ++x)
            darkBelow += isDark(image, x, px(r.top + r.height) + 3) ? 1 : 0;
        QVERIFY2(darkBelow <= 2, qPrintable(QStringLiteral("key %1 too long").arg(key)));
    }
}

// Every white key's hit area lies on one unbroken light key face.
void KeyboardPictureTest::whiteKeysCoverTheirHitAreas()
{
    const QImage image = art::keyboard(1).toImage();
    for (int key = 0; key < piano::keyCount; ++key) {
        if (piano::isBlack(key))
            continue;
        const piano::KeyRect r = piano::keyRect(key);
        // Every sixth row is sampled, and the margins keep the key's outline and the seams beside
        // it out of the check.
        for (int y = px(r.top) + 1; y < px(r.top + r.height) - 3; y += 6) {
            for (int x = px(r.left) + 1; x < px(r.left + r.width) - 1; ++x) {
                QVERIFY2(qGray(image.pixel(x, y)) > 180,
                         qPrintable(QStringLiteral("key %1 at %2,%3").arg(key).arg(x).arg(y)));
            }
        }
    }
}

// Between two neighbouring white keys' hit areas a darker seam shows.
void KeyboardPictureTest::whiteKeysAreSeparated()
{
    const QImage image = art::keyboard(1).toImage();
    int previous = -1;
    for (int key = 0; key < piano::keyCount; ++key) {
        if (piano::isBlack(key))
            continue;
        if (previous >= 0) {
            const piano::KeyRect a = piano::keyRect(previous), b = piano::keyRect(key);
            int darkest = 255;
            // Starts on the last column of the left key and ends one past the first column of the
            // right key, so a seam drawn slightly to either side is still found.
            for (int x = px(a.left + a.width) - 1; x <= px(b.left) + 1; ++x)
                darkest = qMin(darkest, qGray(image.pixel(x, whiteRow)));
            QVERIFY2(darkest < 160, qPrintable(QStringLiteral("keys %1 and %2 run together").arg(previous).arg(key)));
        }
        previous = key;
    }
}

QTEST_MAIN(KeyboardPictureTest)
#include "keyboard_picture_test.moc"
