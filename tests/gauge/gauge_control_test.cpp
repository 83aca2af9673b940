// The gauge control on its own: layout, bar length, caption and colours,
// checked on real widgets and on their painted pixels.
#include "my_progress.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {

// Plain colours are laid out as 0x00BBGGRR, with red in the lowest byte. The last test shows the
// order: writing 0x00336699 paints a pixel with red 0x99, green 0x66 and blue 0x33.
constexpr uint red = 0x000000FF;
constexpr uint blue = 0x00FF0000;
// The high bit marks a system colour instead of a plain one. The gauge takes its value from the
// palette's Dark role, so the painted colour can change while this number stays the same.
constexpr uint appWorkspace = 0x8000000C;

// Each gauge sits on a shown host window, as in the game, so resizes reach
// it at once.
struct HostedGauge {
    // The gauge is created before show(), so it becomes visible together with its window. No
    // layout manages it, so it keeps its design size until a test resizes it. The 800 pixel width
    // leaves room for the widest gauge used here, 600.
    HostedGauge()
    {
        window.resize(800, 120);
        gauge = new myProgress(&window);
        window.show();
    }
    // The inner widgets are found by object name, so these spellings must match the names the
    // control sets. findChild gives null when no name matches, which startsEmptyAtDesignSize
    // checks for both parts.
    QWidget *bar() const { return gauge->findChild<QWidget *>(QStringLiteral("indictor")); }
    QLabel *label() const { return gauge->findChild<QLabel *>(QStringLiteral("indiLbl")); }
    int barWidth() const { return bar()->width(); }

    // The window owns the gauge as its Qt child and destroys it, so the pointer below must not be
    // deleted separately.
    QWidget window;
    myProgress *gauge = nullptr;
};

// The match is exact, with no tolerance, so it suits flat areas but not the blended edges of the
// caption's letters.
bool isBackground(const QImage &image, int x, int y, const QColor &background)
{
    return image.pixelColor(x, y) == background;
}

} // namespace

// Each test builds a fresh gauge, so the tests can run alone or in any order; they share just the
// output folder set up in initTestCase. Values mostly go in through setProperty, by name, and the
// results are read from the bar and label geometry, the getters or a grabbed image. Expected
// lengths follow from 15 twips to the pixel: width in twips, divided by max, times value, then
// rounded to whole pixels.
class GaugeControlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void startsEmptyAtDesignSize();
    void redrawsBarFromValueAndMax_data();
    void redrawsBarFromValueAndMax();
    void valueAboveMaxKeepsBar();
    void valueAboveMaxDrawsOnceMaxFits();
    void colourAndCaptionKeepLength_data();
    void colourAndCaptionKeepLength();
    void resizeFollowsLayoutRule_data();
    void resizeFollowsLayoutRule();
    void resizeWithValueAboveMaxKeepsBar();
    void placedBeforeWindowIsShown();
    void emptyGaugeShowsBackgroundEverywhere();
    void fullGaugePaintsBarAndCaption();
    void systemBarColourFollowsPalette();

private:
    QString outputFolder;
};

// Qt Test runs this once before the other slots, and a failure here skips them all. mkpath also
// succeeds when the folder already exists, so repeated runs reuse it.
void GaugeControlTest::initTestCase()
{
    outputFolder = qEnvironmentVariable("CLEFSTORM_TEST_OUTPUT", QDir::tempPath()) + "/gauge";
    QVERIFY(QDir().mkpath(outputFolder));
}

// Covers the state before any property is written: value 0 of 100 gives a bar of no width, while
// the caption already reads 100%.
void GaugeControlTest::startsEmptyAtDesignSize()
{
    HostedGauge g;
    QVERIFY(QTest::qWaitForWindowExposed(&g.window));
    QVERIFY(g.bar());
    QVERIFY(g.label());

    QCOMPARE(g.gauge->size(), QSize(414, 33));                // 6210 x 495 twips
    QCOMPARE(g.gauge->value(), qint16(0));
    QCOMPARE(g.gauge->max(), qint16(100));
    QCOMPARE(g.gauge->caption().toString(), QStringLiteral("100%"));
    QCOMPARE(g.gauge->bar_color(), red);
    // 475 twips are 31.67 pixels, which round to 32, so one pixel row of the 33 stays uncovered
    // below the bar.
    QCOMPARE(g.bar()->geometry(), QRect(0, 0, 0, 32));        // height 495 - 20 twips
    QCOMPARE(g.label()->geometry(), QRect(0, 4, 414, 25));    // 375 twips high, top 60 twips

    // font() gives the family that was asked for, while QFontInfo below gives the one the system
    // really supplies. The second check also accepts Comic Neue, for machines without the first
    // font.
    QCOMPARE(g.label()->font().family(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(g.label()->font().pointSize(), 12);
    QVERIFY2(QStringList({"Comic Sans MS", "Comic Neue"}).contains(QFontInfo(g.label()->font()).family()),
             qPrintable(QFontInfo(g.label()->font()).family()));
    QVERIFY(g.label()->alignment() & Qt::AlignHCenter);
    QCOMPARE(g.label()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The label must not fill its own background, or it would hide the bar it is stacked over.
    QVERIFY(!g.label()->autoFillBackground());
    // The caption is stacked over the bar.
    QCOMPARE(g.gauge->childAt(2, 16), g.label());
}

void GaugeControlTest::redrawsBarFromValueAndMax_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("value equals max") << 414 << 100 << 100 << 414;
    // The division must not lose a pixel: 397 pixels are 5955 twips, and 5955 / 7 * 7 has to come
    // back to the full width.
    QTest::newRow("value equals max, odd width and max") << 397 << 7 << 7 << 397;
    QTest::newRow("value equals max at 16-bit limit") << 414 << 32767 << 32767 << 414;
    QTest::newRow("max 1") << 414 << 1 << 1 << 414;
    QTest::newRow("half") << 414 << 20 << 10 << 207;
    // 6210 / 7 * 3 is 2661.4 twips, or 177.4 pixels, which rounds down to 177.
    QTest::newRow("fraction to nearest pixel") << 414 << 7 << 3 << 177;
    // 6210 / 324 * 99 is 1897.49988 twips in single precision (126.49999 px)
    // but 1897.5 (126.5 px) in double precision or when multiplying first.
    QTest::newRow("single precision, dividing first") << 414 << 324 << 99 << 126;
    QTest::newRow("value 0") << 414 << 100 << 0 << 0;
    QTest::newRow("max 0") << 414 << 0 << 0 << 0;
    // A max of zero or less empties the bar even when the value lies above it. That case therefore
    // goes before the rule that a value above max leaves the bar as it is.
    QTest::newRow("max 0, value above") << 414 << 0 << 5 << 0;
    QTest::newRow("max negative") << 414 << -5 << -3 << 0;
    QTest::newRow("max negative, value above") << 414 << -5 << 3 << 0;
    QTest::newRow("value negative") << 414 << 100 << -1 << 0;
    QTest::newRow("value at 16-bit minimum") << 414 << 100 << -32768 << 0;
}

// Every row starts from a bar at about half length, so an empty result is
// drawn, not left over.
void GaugeControlTest::redrawsBarFromValueAndMax()
{
    QFETCH(int, width);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(int, expected);

    HostedGauge g;
    g.gauge->resize(width, 33);
    // With the default max of 100 this draws half the width, and the next check proves there is a
    // bar to replace.
    QVERIFY(g.gauge->setProperty("value", 50));
    QVERIFY(g.barWidth() > 0);

    // Max is written while the value is still 50, so in rows such as max 7 the value is briefly
    // above max. The final length must come out right despite that middle state.
    QVERIFY(g.gauge->setProperty("max", max));
    QVERIFY(g.gauge->setProperty("value", value));
    QCOMPARE(g.barWidth(), expected);
    QCOMPARE(g.bar()->pos(), QPoint(0, 0));
    QCOMPARE(g.bar()->height(), 32);
    // Both properties read back exactly as written: negative numbers and a value above max are
    // stored without clamping, whatever the bar shows.
    QCOMPARE(g.gauge->property("max").toInt(), max);
    QCOMPARE(g.gauge->property("value").toInt(), value);

    // invokeMethod returns false if the control has no invokable method of that name. Redrawing
    // again from unchanged properties must give the same length.
    QVERIFY(QMetaObject::invokeMethod(g.gauge, "set_indicator"));
    QCOMPARE(g.barWidth(), expected);
}

// A value above max is stored and readable, but it leaves the bar at its last drawn length,
// neither filling nor clearing it. Writing the caption or redrawing by hand does not alter that.
void GaugeControlTest::valueAboveMaxKeepsBar()
{
    HostedGauge g;
    g.gauge->setProperty("max", 20);
    g.gauge->setProperty("value", 10);
    QCOMPARE(g.barWidth(), 207);

    g.gauge->setProperty("value", 25);
    g.gauge->setProperty("caption", "25 of 20");
    QCOMPARE(g.barWidth(), 207);
    QCOMPARE(g.gauge->value(), qint16(25));
    QCOMPARE(g.label()->text(), QStringLiteral("25 of 20"));

    QVERIFY(QMetaObject::invokeMethod(g.gauge, "set_indicator"));
    QCOMPARE(g.barWidth(), 207);
}

void GaugeControlTest::valueAboveMaxDrawsOnceMaxFits()
{
    HostedGauge g;
    // 150 exceeds the default max of 100, so the bar stays at its starting width of 0.
    g.gauge->setProperty("value", 150);
    QCOMPARE(g.barWidth(), 0);
    QCOMPARE(g.gauge->value(), qint16(150));

    // Writing max redraws from the stored value, so the 150 written earlier takes effect without
    // being set again.
    g.gauge->setProperty("max", 200);
    QCOMPARE(g.barWidth(), 311);   // three quarters of 414, 310.5, to the nearest pixel
}

void GaugeControlTest::colourAndCaptionKeepLength_data()
{
    // The property name is a QByteArray because setProperty and property take a C string.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("readBack");

    QTest::newRow("plain colour") << QByteArray("bar_color") << QVariant(blue) << QVariant(blue);
    QTest::newRow("system colour") << QByteArray("bar_color") << QVariant(appWorkspace)
                                   << QVariant(appWorkspace);
    // A host may pass a colour as a signed int; it is converted and reads back as unsigned.
    QTest::newRow("colour as signed int") << QByteArray("bar_color") << QVariant(int(0x0000FF00))
                                          << QVariant(uint(0x0000FF00));
    QTest::newRow("caption text") << QByteArray("caption") << QVariant("3 of 4") << QVariant("3 of 4");
    QTest::newRow("caption number") << QByteArray("caption") << QVariant(42) << QVariant("42");
    QTest::newRow("caption fraction") << QByteArray("caption") << QVariant(2.5) << QVariant("2.5");
    // An invalid QVariant clears the caption, which then reads back as an empty string.
    QTest::newRow("caption empty") << QByteArray("caption") << QVariant() << QVariant("");
    QTest::newRow("caption markup stays text") << QByteArray("caption") << QVariant("<b>9</b>")
                                               << QVariant("<b>9</b>");
}

void GaugeControlTest::colourAndCaptionKeepLength()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, written);
    QFETCH(QVariant, readBack);

    HostedGauge g;
    g.gauge->setProperty("max", 40);
    g.gauge->setProperty("value", 30);
    const QRect before = g.bar()->geometry();
    // 6210 / 40 * 30 is 4657.5 twips, or 310.5 pixels, rounded up to 311.
    QCOMPARE(before.width(), 311);

    // setProperty returns true just for a declared property that accepts the value. A misspelt
    // name would create a dynamic property and return false.
    QVERIFY(g.gauge->setProperty(property.constData(), written));
    // Comparing as text lets one check serve numbers and strings alike, since the written and read
    // types may differ.
    QCOMPARE(g.gauge->property(property.constData()).toString(), readBack.toString());
    QCOMPARE(g.bar()->geometry(), before);
    if (property == "caption")
        QCOMPARE(g.label()->text(), readBack.toString());
}

// With value 50 of 100 the bar is half the width. Its height is the control's less 20 twips: 60
// pixels are 900 twips, and 880 / 15 is 58.67, so 59.
void GaugeControlTest::resizeFollowsLayoutRule_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("barHeight");

    QTest::newRow("wider") << QSize(600, 33) << 300 << 32;
    QTest::newRow("narrower") << QSize(200, 33) << 100 << 32;
    QTest::newRow("taller") << QSize(414, 60) << 207 << 59;
    QTest::newRow("even height") << QSize(500, 34) << 250 << 33;
    // At 20 pixels the control is lower than the 25 pixel label, so the label's top has to go
    // negative to stay centred.
    QTest::newRow("lower than the label") << QSize(414, 20) << 207 << 19;
}

void GaugeControlTest::resizeFollowsLayoutRule()
{
    QFETCH(QSize, size);
    QFETCH(int, barWidth);
    QFETCH(int, barHeight);

    HostedGauge g;
    g.gauge->setProperty("value", 50);
    g.gauge->setProperty("caption", "50%");
    g.gauge->resize(size);

    QCOMPARE(g.bar()->geometry(), QRect(0, 0, barWidth, barHeight));
    const QRect label = g.label()->geometry();
    QCOMPARE(label.left(), 0);
    QCOMPARE(label.width(), size.width());
    // The label keeps its height at every size; just its top and width follow the control.
    QCOMPARE(label.height(), 25);
    // Centred to the nearest pixel: the label's middle lies within half a
    // pixel of the control's.
    QVERIFY2(qAbs((label.top() + label.height() / 2.0) - size.height() / 2.0) <= 0.5,
             qPrintable(QStringLiteral("label top %1").arg(label.top())));
    QCOMPARE(g.label()->text(), QStringLiteral("50%"));
}

void GaugeControlTest::resizeWithValueAboveMaxKeepsBar()
{
    HostedGauge g;
    g.gauge->setProperty("value", 50);
    // Lowering max below the value also keeps the bar, so it stays at half of 414.
    g.gauge->setProperty("max", 40);
    QCOMPARE(g.barWidth(), 207);

    // On a resize the label takes the new width, but the bar is not scaled while the value is
    // above max.
    g.gauge->resize(600, 33);
    QCOMPARE(g.barWidth(), 207);
    QCOMPARE(g.label()->width(), 600);
}

// A host window places and fills its gauges before it is shown.
void GaugeControlTest::placedBeforeWindowIsShown()
{
    QWidget window;
    window.resize(800, 120);
    auto *gauge = new myProgress(&window);
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout is
    // checked after the window is exposed.
    gauge->setGeometry(20, 20, 600, 40);
    gauge->setProperty("bar_color", blue);
    gauge->setProperty("max", 40);
    gauge->setProperty("value", 30);
    gauge->setProperty("caption", "30 of 40");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // 600 * 30 / 40 is 450 wide. The height is 580 twips, 38.67 pixels, so 39, and the label's top
    // is (40 - 25) / 2 = 7.5, so 8.
    QCOMPARE(gauge->findChild<QWidget *>(QStringLiteral("indictor"))->geometry(), QRect(0, 0, 450, 39));
    QCOMPARE(gauge->findChild<QLabel *>(QStringLiteral("indiLbl"))->geometry(), QRect(0, 8, 600, 25));
    QCOMPARE(gauge->grab().toImage().pixelColor(0, 0), QColor(Qt::blue));
}

void GaugeControlTest::emptyGaugeShowsBackgroundEverywhere()
{
    HostedGauge g;
    QPalette palette = g.gauge->palette();
    // The background has equal red and green and a higher blue. Any blend of it with white keeps
    // that relation, while a red bar pixel would break it at once.
    const QColor workspace(0, 0, 128);
    palette.setColor(QPalette::Dark, workspace);
    g.gauge->setPalette(palette);
    g.gauge->setProperty("caption", "0%");

    const QImage image = g.gauge->grab().toImage();
    const QRect label = g.label()->geometry();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!label.contains(x, y))
                QVERIFY2(c == workspace, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            else
                // Inside the caption only the background and white text mix.
                QVERIFY2(qAbs(c.red() - c.green()) <= 2 && c.blue() >= c.red(),
                         qPrintable(QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(c.name())));
        }
    }
}

// Checks the bar at points outside the label, which covers rows 4 to 28, so no letter can disturb
// the exact colour matches.
void GaugeControlTest::fullGaugePaintsBarAndCaption()
{
    HostedGauge g;
    QPalette palette = g.gauge->palette();
    const QColor workspace(0, 0, 128);
    palette.setColor(QPalette::Dark, workspace);
    g.gauge->setPalette(palette);
    g.gauge->setProperty("value", 100);
    g.gauge->setProperty("caption", "100%");

    const QImage image = g.gauge->grab().toImage();
    QVERIFY(image.save(outputFolder + "/full_gauge.png"));
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(image.pixelColor(right, 0), QColor(Qt::red));
    // The bar covers rows 0 to 31, so bottom - 1 is its last row and the bottom row shows the
    // background.
    QCOMPARE(image.pixelColor(right, bottom - 1), QColor(Qt::red));
    QVERIFY(isBackground(image, 0, bottom, workspace));
    QVERIFY(isBackground(image, right, bottom, workspace));

    int white = 0;
    // The limits start past the opposite edges, so the first white pixel found replaces both.
    int whiteLeft = image.width();
    int whiteRight = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Just pure white counts as ink; the blended edges of letters are left out, which the
            // tolerance below allows for.
            if (image.pixelColor(x, y) == QColor(Qt::white)) {
                ++white;
                whiteLeft = qMin(whiteLeft, x);
                whiteRight = qMax(whiteRight, x);
            }
        }
    }
    QVERIFY(white > 0);
    // The caption's ink is centred: its left and right margins match to a few pixels.
    QVERIFY2(qAbs(whiteLeft - (right - whiteRight)) <= 4,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(whiteLeft).arg(whiteRight)));

    // The default palette returns so that the saved picture shows the gauge in its normal colours.
    g.gauge->setPalette(QPalette());
    g.gauge->setProperty("value", 75);
    g.gauge->setProperty("caption", "75%");
    QVERIFY(g.gauge->grab().save(outputFolder + "/three_quarter_gauge.png"));
}

void GaugeControlTest::systemBarColourFollowsPalette()
{
    HostedGauge g;
    g.gauge->setProperty("value", 100);
    // The system colour is set before the palette changes, so the paint below must use the new
    // Dark colour and not one kept from the time of writing.
    g.gauge->setProperty("bar_color", appWorkspace);
    QPalette palette = g.gauge->palette();
    palette.setColor(QPalette::Dark, QColor(10, 200, 30));
    g.gauge->setPalette(palette);

    const QImage image = g.gauge->grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(10, 200, 30));

    // A plain colour replaces the system one and no longer depends on the palette.
    g.gauge->setProperty("bar_color", 0x00336699u);
    QCOMPARE(g.gauge->grab().toImage().pixelColor(0, 0), QColor(0x99, 0x66, 0x33));
}

// Supplies main() with a QApplication, which widgets need. The generated code is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(GaugeControlTest)
#include "gauge_control_test.moc"
