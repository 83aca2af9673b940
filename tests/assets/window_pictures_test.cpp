/*
 * Checks the pictures around the play field: the top bar, the splash background and icon, and the
 * application icon. Colour tests on single pixels decide what is caption, button, box or wood, and
 * the rectangles they are applied to are given in twips and converted by px. The font substitution
 * is installed once in initTestCase, before anything is drawn, and the later tests rely on it.
 * Apart from the sizes, the picture checks work on drawings at ratio 1 or on the icon's own sizes.
 */
#include "assets/pictures.h"
#include "picture_review.h"

#include <QFontInfo>
#include <QTest>
#include <QtMath>

namespace {

// Each value is divided by itself. The Player label becomes left 72, top 6, width 136 and height
// 22; as QRect counts inclusively, its right() is 207.
QRect px(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The caption paint: a light cream that the wood never reaches.
bool isCaption(QRgb c)
{
    // Red may not fall below blue, so a bright bluish pixel is not taken for caption, while pure
    // white would pass.
    return qGray(c) > 215 && qRed(c) >= qBlue(c);
}

// Blue needs a clear lead over red as well as a minimum strength, so that grey and dark pixels
// fail.
bool isBlue(QRgb c) { return qBlue(c) > qRed(c) + 60 && qBlue(c) > 120; }

// The horizontal extent of caption-coloured pixels inside an area.
std::pair<int, int> captionSpan(const QImage &image, const QRect &area)
{
    // Both ends stay -1 when the area holds no caption colour, and the callers test for that.
    int left = -1, right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!isCaption(image.pixel(x, y)))
                continue;
            // Rows are read one after another, so a lower row can begin further left than the
            // first hit.
            left = left < 0 ? x : qMin(left, x);
            right = qMax(right, x);
        }
    }
    return {left, right};
}

} // namespace

class WindowPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void captionFontIsSubstituted();
    void captionsLeftOfTheirLabels_data();
    void captionsLeftOfTheirLabels();
    void valueBoxesAreBlack_data();
    void valueBoxesAreBlack();
    void buttonsAreBlue();
    void woodIsBrownAndTheSameEveryTime();
    void splashTextAreasStayPlainAndLight_data();
    void splashTextAreasStayPlainAndLight();
    void iconIsADiscAtEverySize();
};

void WindowPicturesTest::initTestCase()
{
    // Has to come before the first picture, since the substitution only affects text whose font is
    // resolved afterwards.
    art::installFontSubstitutions();
    review::save(art::topBar(1), QStringLiteral("top_bar"));
    review::save(art::topBar(2), QStringLiteral("top_bar@2x"));
    review::save(art::splashBackground(1), QStringLiteral("splash_background"));
    review::save(art::splashBackground(2), QStringLiteral("splash_background@2x"));
    review::save(art::splashIcon(2), QStringLiteral("splash_icon@2x"));
    for (const int size : {16, 32, 256})
        review::save(art::appIcon().pixmap(size), QStringLiteral("app_icon_%1").arg(size));
}

void WindowPicturesTest::sizes_data()
{
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("dpr");
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        // Sizes round up as in the other pictures: the splash at 1.5 is 676.5 by 475.5, so 677 by
        // 476 is expected.
        const auto device = [dpr](int w, int h) { return QSize(qCeil(w * dpr), qCeil(h * dpr)); };
        // The pictures are drawn while the table is being filled and travel in its rows, so sizes
        // only has to compare.
        QTest::addRow("top bar at %g", dpr) << art::topBar(dpr) << device(800, 34) << dpr;
        QTest::addRow("splash at %g", dpr) << art::splashBackground(dpr) << device(451, 317) << dpr;
        QTest::addRow("splash icon at %g", dpr) << art::splashIcon(dpr) << device(43, 43) << dpr;
    }
}

void WindowPicturesTest::sizes()
{
    QFETCH(QPixmap, picture);
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.devicePixelRatio(), dpr);
}

void WindowPicturesTest::captionFontIsSubstituted()
{
    // QFontInfo reports the font that was really matched, so this needs Comic Neue to be available
    // as well as the substitution to be set.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Comic Sans MS"))).family(), QStringLiteral("Comic Neue"));
}

void WindowPicturesTest::captionsLeftOfTheirLabels_data()
{
    // The caption's label, and the right edge of what lies before it.
    QTest::addColumn<QRect>("label");
    QTest::addColumn<int>("previousRight");
    // Nothing stands before the first caption, so its search begins at the picture's left side.
    QTest::newRow("Player") << px(1080, 90, 2040, 330) << 0;
    // The last button starts at 4970 and is 600 wide, so its edge is 5570 / 15 = 371.
    QTest::newRow("Hit") << px(6580, 90, 540, 330) << (4970 + 600) / 15;
    QTest::newRow("Miss") << px(8110, 90, 615, 330) << (6580 + 540) / 15;
    QTest::newRow("Score") << px(9630, 90, 690, 330) << (8110 + 615) / 15;
    QTest::newRow("Shots") << px(11280, 90, 555, 330) << (9630 + 690) / 15;
}

// Each caption is painted between the previous element and its own label,
// ending just before the label, and nothing of it is under the label.
void WindowPicturesTest::captionsLeftOfTheirLabels()
{
    QFETCH(QRect, label);
    QFETCH(int, previousRight);
    const QImage image = art::topBar(1).toImage();
    // For Hit, with the label at 438, this covers columns 372 to 437, which is 66 wide.
    const QRect before(previousRight + 1, 0, label.left() - previousRight - 1, image.height());
    const auto [left, right] = captionSpan(image, before);
    QVERIFY2(left >= 0, "no caption painted");
    // A caption may stop at most ten columns before its label, so for Hit its last column lies
    // between 428 and 437.
    QVERIFY2(right < label.left() && right >= label.left() - 10,
             qPrintable(QStringLiteral("caption ends at %1, label starts at %2").arg(right).arg(label.left())));
    // At least 13 columns of ink, so a few stray light pixels do not pass for a word.
    QVERIFY(right - left >= 12);
    // The label's text is drawn on top at run time, so caption ink inside its rectangle would show
    // through it.
    QCOMPARE(captionSpan(image, label).first, -1);
}

void WindowPicturesTest::valueBoxesAreBlack_data()
{
    QTest::addColumn<QRect>("label");
    QTest::newRow("nameLbl") << px(1080, 90, 2040, 330);
    QTest::newRow("yesLbl") << px(6580, 90, 540, 330);
    QTest::newRow("noLbl") << px(8110, 90, 615, 330);
    QTest::newRow("scoreLbl") << px(9630, 90, 690, 330);
    QTest::newRow("shotsLbl") << px(11280, 90, 555, 330);
}

void WindowPicturesTest::valueBoxesAreBlack()
{
    QFETCH(QRect, label);
    const QImage image = art::topBar(1).toImage();
    // Three pixels are left out on every side, so the box's edge may be shaded differently.
    for (int y = label.top() + 3; y <= label.bottom() - 3; ++y) {
        for (int x = label.left() + 3; x <= label.right() - 3; ++x)
            QVERIFY2(qGray(image.pixel(x, y)) < 24, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
}

void WindowPicturesTest::buttonsAreBlue()
{
    const QImage image = art::topBar(1).toImage();
    // The lefts become columns 234, 284 and 331, each button being 40 wide.
    for (const int left : {3520, 4260, 4970}) {
        const QRect button = px(left, 120, 600, 315);
        QVERIFY(isBlue(image.pixel(button.center())));
        // A second point near the lower left corner shows that the blue fills the button and not
        // just its middle.
        QVERIFY(isBlue(image.pixel(button.left() + 3, button.bottom() - 3)));
        // The points three pixels outside either side fall in the gaps, so neighbouring buttons
        // cannot run together.
        QVERIFY(!isBlue(image.pixel(button.left() - 3, button.center().y())));
        QVERIFY(!isBlue(image.pixel(button.right() + 3, button.center().y())));
    }
}

void WindowPicturesTest::woodIsBrownAndTheSameEveryTime()
{
    const QImage image = art::topBar(1).toImage();
    // Two separate drawings must match in every pixel, so the grain may not depend on anything
    // that changes between calls.
    QCOMPARE(art::topBar(1).toImage(), image);
    // Wood between the Player box and the first button.
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 4; y < 30; ++y) {
        // The Player box ends at column 207 and the first button starts at 234, so columns 212 to
        // 231 hold only wood.
        for (int x = 212; x < 232; ++x, ++n) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    }
    // The sums cover the same pixels, so they can be compared without averaging. Summing also
    // evens out the grain, which single pixels would not.
    QVERIFY(r > g && g > b);
    QVERIFY(b * 2 < r);
}

void WindowPicturesTest::splashTextAreasStayPlainAndLight_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("title") << px(1320, 600, 4335, 375);
    QTest::newRow("last updated") << px(2130, 3000, 3000, 255);
    QTest::newRow("status line") << px(75, 3360, 6615, 255);
}

// Text goes over these areas, so they stay light and free of decoration.
void WindowPicturesTest::splashTextAreasStayPlainAndLight()
{
    QFETCH(QRect, area);
    const QImage image = art::splashBackground(1).toImage();
    int lightest = 0, darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            lightest = qMax(lightest, qGray(image.pixel(x, y)));
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
        }
    }
    // The darkest pixel stands for the whole area: if it is light enough, the rest is too.
    QVERIFY2(darkest > 215, qPrintable(QString::number(darkest)));
    // The spread between the extremes catches decoration that is light enough to pass the check
    // above.
    QVERIFY(lightest - darkest < 20);
}

void WindowPicturesTest::iconIsADiscAtEverySize()
{
    const QIcon icon = art::appIcon();
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(256, 256)));
    // Sample points are fractions of the size, so the same spots are tested on each: 5 / 8 of the
    // height is row 10 at 16 pixels and row 160 at 256.
    for (const QSize &size : sizes) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        // Opposite corners must be fully transparent while the middle of the top edge is not,
        // which sets a disc that fills its square apart from a filled square or a smaller disc.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size.width() - 1, size.height() - 1)), 0);
        const QRgb rim = image.pixel(size.width() / 2, 0);
        QVERIFY(qAlpha(rim) > 0);
        // Blue round the middle (between the staff lines), the cream clef in it.
        QVERIFY(isBlue(image.pixel(size.width() / 5, size.height() * 4 / 9)));
        bool cream = false;
        // The clef's place varies with the size, so the whole row is searched until one cream
        // pixel turns up.
        for (int x = 0; x < size.width() && !cream; ++x)
            cream = isCaption(image.pixel(x, size.height() * 5 / 8));
        QVERIFY2(cream, qPrintable(QStringLiteral("no clef at %1").arg(size.width())));
    }
}

// Supplies main with a GUI application, which pixmaps and fonts need. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(WindowPicturesTest)
#include "window_pictures_test.moc"
