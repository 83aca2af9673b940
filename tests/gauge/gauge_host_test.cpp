// The game's side of the gauge: loading the real libfillgauge.so at run time,
// creating controls by identifier and driving them by property name, and the
// failures a user can meet (missing, broken or foreign library, unknown id).
#include "records/gauge_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using gauge_host::GaugeLibrary;

namespace {

// The library is expected beside the test program, which is also the first folder the host
// searches.
QString builtLibrary()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(gauge_host::libraryFile);
}

// The build supplies this folder as a string literal. It holds a library with the expected file
// name but no gauge factory.
QString noFactoryFolder()
{
    return QStringLiteral(GAUGE_NO_FACTORY_DIR);
}

} // namespace

// Some tests go through create_gauge, which uses the host's own search folders. Others build a
// GaugeLibrary on folders of their choice, to stage a missing, broken or foreign file. The host
// sees a control as a plain QWidget and reaches it by property and method names, so these tests do
// not include the control's header.
class GaugeHostTest : public QObject {
    Q_OBJECT

private slots:
    void searchesProgramFolderFirst();
    void createsAndDrivesRealControl();
    void matchesIdentifierWithoutCase_data();
    void matchesIdentifierWithoutCase();
    void refusesUnknownIdentifier_data();
    void refusesUnknownIdentifier();
    void reportsUnusableLibrary_data();
    void reportsUnusableLibrary();
    void fallsBackToNextFolder();
    void retriesAfterFailure();
    void controlDiesWithItsWindow();
    void showsErrorInWarningBox();
};

void GaugeHostTest::searchesProgramFolderFirst()
{
    const QStringList folders = gauge_host::libraryFolders();
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders.at(0), QCoreApplication::applicationDirPath());
    QVERIFY(QDir::isAbsolutePath(folders.at(1)));
    QVERIFY2(folders.at(1).endsWith(QStringLiteral("/clefstorm")), qPrintable(folders.at(1)));
}

void GaugeHostTest::createsAndDrivesRealControl()
{
    // Checked first so that a missing build is reported with its path, not as a failure of the
    // host.
    QVERIFY2(QFile::exists(builtLibrary()), qPrintable(builtLibrary()));
    QWidget window;
    QString error;
    QWidget *gauge = create_gauge(gauge_host::progId, &window, &error);
    QVERIFY2(gauge, qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(gauge->parentWidget(), &window);
    QCOMPARE(gauge->metaObject()->className(), "myProgress");
    window.show();

    auto *bar = gauge->findChild<QWidget *>(QStringLiteral("indictor"));
    auto *label = gauge->findChild<QLabel *>(QStringLiteral("indiLbl"));
    QVERIFY(bar);
    QVERIFY(label);

    // The summary window's order: colour, max, value, caption.
    QVERIFY(gauge->setProperty("bar_color", 0x00FF0000u));
    QVERIFY(gauge->setProperty("max", 20));
    QVERIFY(gauge->setProperty("value", 10));
    QVERIFY(gauge->setProperty("caption", QStringLiteral("10 of 20")));
    // Half of the 414 pixel design width is 207.
    QCOMPARE(bar->geometry(), QRect(0, 0, 207, 32));
    QCOMPARE(label->text(), QStringLiteral("10 of 20"));
    QCOMPARE(gauge->property("caption").toString(), QStringLiteral("10 of 20"));
    QCOMPARE(gauge->property("bar_color").toUInt(), 0x00FF0000u);
    QCOMPARE(gauge->property("max").toInt(), 20);
    QCOMPARE(gauge->property("value").toInt(), 10);

    gauge->setGeometry(10, 10, 600, 33);
    QCOMPARE(bar->width(), 300);
    // 30 is above the max of 20, so the bar keeps its 300 pixels until max rises to 30 and the
    // whole width is drawn.
    QVERIFY(gauge->setProperty("value", 30));
    QCOMPARE(bar->width(), 300);
    QVERIFY(gauge->setProperty("max", 30));
    QCOMPARE(bar->width(), 600);

    // The bar is shortened behind the control's back, so just a real redraw can bring it back to
    // 600.
    bar->resize(1, bar->height());
    QVERIFY(QMetaObject::invokeMethod(gauge, "set_indicator"));
    QCOMPARE(bar->width(), 600);
}

void GaugeHostTest::matchesIdentifierWithoutCase_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("as written") << QStringLiteral("fillgauge.myProgress");
    QTest::newRow("upper case") << QStringLiteral("FILLGAUGE.MYPROGRESS");
    QTest::newRow("lower case") << QStringLiteral("fillgauge.myprogress");
}

void GaugeHostTest::matchesIdentifierWithoutCase()
{
    QFETCH(QString, id);
    QWidget window;
    QString error;
    QVERIFY2(create_gauge(id, &window, &error), qPrintable(error));
}

// These are near misses: matching ignores case, but it neither trims spaces nor accepts the name
// without its prefix.
void GaugeHostTest::refusesUnknownIdentifier_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("other control") << QStringLiteral("fillgauge.myGauge");
    QTest::newRow("class name only") << QStringLiteral("myProgress");
    QTest::newRow("trailing space") << QStringLiteral("fillgauge.myProgress ");
    QTest::newRow("empty") << QString();
}

void GaugeHostTest::refusesUnknownIdentifier()
{
    QFETCH(QString, id);
    QWidget window;
    QString error;
    QCOMPARE(create_gauge(id, &window, &error), nullptr);
    // The library itself loads here, so the message must name the identifier and not report a
    // loading failure.
    QCOMPARE(error, QStringLiteral("The gauge control library (libfillgauge.so) has no control named \"%1\".")
                        .arg(id));
    // A refused request must leave no half-made child behind in the window.
    QVERIFY(window.children().isEmpty());
}

void GaugeHostTest::reportsUnusableLibrary_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Empty content stands for no file at all; the test below then skips writing one.
    QTest::newRow("missing") << QByteArray() << QStringLiteral("it was not found in");
    QTest::newRow("not a library") << QByteArray("not a shared object\n") << QStringLiteral("libfillgauge.so");
}

void GaugeHostTest::reportsUnusableLibrary()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!content.isEmpty()) {
        // The file object ends with this block, which flushes and closes the file before the
        // library tries to load it.
        QFile file(folder.filePath(gauge_host::libraryFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    GaugeLibrary library({folder.path()});
    QWidget window;
    QString error;
    QCOMPARE(library.create(gauge_host::progId, &window, &error), nullptr);
    const QString prefix = QStringLiteral("The gauge control library (libfillgauge.so) could not be loaded: ");
    QVERIFY2(error.startsWith(prefix), qPrintable(error));
    // The prefix already contains the library's file name, so it is cut off before the search.
    // Otherwise the second row would match whatever the reason said.
    QVERIFY2(error.mid(prefix.size()).contains(reason), qPrintable(error));
    QVERIFY2(error.contains(folder.path()), qPrintable(error));
    // The error pointer is optional: with null, load still reports failure through its result.
    QVERIFY(!library.load(nullptr));
}

void GaugeHostTest::fallsBackToNextFolder()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // The folders are tried in order: one without the file, one whose library has no factory, then
    // the real one. The window is declared after the library, so the gauge it owns is destroyed
    // first.
    GaugeLibrary library({empty.path(), noFactoryFolder(), QCoreApplication::applicationDirPath()});
    QWidget window;
    QString error;
    QVERIFY2(library.create(gauge_host::progId, &window, &error), qPrintable(error));
    // Failures in earlier folders must not leak into the error once a later folder works.
    QVERIFY(error.isEmpty());

    // Without the real folder both attempts fail, and the message names the file that was found
    // but has no factory, not the folder where nothing was found.
    GaugeLibrary foreign({empty.path(), noFactoryFolder()});
    QCOMPARE(foreign.create(gauge_host::progId, &window, &error), nullptr);
    QCOMPARE(error, QStringLiteral("The gauge control library (libfillgauge.so) could not be loaded: "
                                   "%1 does not provide gauge controls.")
                        .arg(QDir(noFactoryFolder()).filePath(gauge_host::libraryFile)));
}

// A failed load must not be remembered: the same object succeeds once the file is in place,
// without being built again.
void GaugeHostTest::retriesAfterFailure()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    GaugeLibrary library({folder.path()});
    QString error;
    QVERIFY(!library.load(&error));
    QVERIFY(!error.isEmpty());

    QVERIFY(QFile::copy(builtLibrary(), folder.filePath(gauge_host::libraryFile)));
    error.clear();
    QVERIFY2(library.load(&error), qPrintable(error));
    QWidget window;
    QVERIFY2(library.create(gauge_host::progId, &window, &error), qPrintable(error));
}

void GaugeHostTest::controlDiesWithItsWindow()
{
    auto *window = new QWidget;
    QString error;
    // QPointer turns null when its object is destroyed, which shows that the window's ordinary Qt
    // ownership also covers a control made by the library.
    QPointer<QWidget> gauge = create_gauge(gauge_host::progId, window, &error);
    QVERIFY2(gauge, qPrintable(error));
    delete window;
    QVERIFY(gauge.isNull());
}

void GaugeHostTest::showsErrorInWarningBox()
{
    QWidget window;
    window.show();
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The message box blocks inside show_gauge_error, so the check is queued beforehand and runs
    // in the box's own event loop. Capturing by reference works because that call returns before
    // these locals go out of scope.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // Closing the box ends its loop and lets show_gauge_error return.
        box->accept();
    });
    show_gauge_error(&window, QStringLiteral("The gauge control library (libfillgauge.so) could not be loaded: gone"));
    QCOMPARE(title, QStringLiteral("Clefstorm"));
    QCOMPARE(text, QStringLiteral("The gauge control library (libfillgauge.so) could not be loaded: gone"));
    QCOMPARE(icon, QMessageBox::Warning);
}

QTEST_MAIN(GaugeHostTest)
#include "gauge_host_test.moc"
