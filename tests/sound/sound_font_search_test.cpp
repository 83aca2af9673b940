/*
 * Checks which file find_sound_font picks from a list of folders. Each data row describes files by
 * name and size; the test creates them in a temporary folder, runs the search and compares
 * absolute paths.
 */
#include "audio/sound_font_search.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void makeFile(const QString &path, int size)
{
    // The folder has to exist first, because opening a file for writing does not create it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

} // namespace

class SoundFontSearchTest : public QObject {
    Q_OBJECT
private slots:
    void choosesTimGm6mbElseTheSmallestFont_data()
    {
        QTest::addColumn<QStringList>("files");   // "folder/name:size"
        QTest::addColumn<QString>("expected");
        QTest::newRow("TimGM6mb wins over a smaller font, even in a later folder")
            << QStringList {"a/Tiny.sf2:10", "b/TimGM6mb.sf2:500"} << "b/TimGM6mb.sf2";
        QTest::newRow("otherwise the smallest .sf2 or .sf3")
            << QStringList {"a/FluidR3_GM.sf2:900", "b/General.sf3:300", "b/Big.sf2:800"} << "b/General.sf3";
        QTest::newRow("other files are not fonts")
            << QStringList {"a/readme.txt:1", "a/Font.sf2:50"} << "a/Font.sf2";
        QTest::newRow("none") << QStringList {"a/notes.txt:5"} << QString();
    }
    void choosesTimGm6mbElseTheSmallestFont()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir root;
        for (const QString &entry : files) {
            const QStringList parts = entry.split(':');
            makeFile(root.filePath(parts[0]), parts[1].toInt());
        }
        // The third folder is never created, so each row also checks that a nonexistent folder
        // does no harm.
        const QString found = find_sound_font({root.filePath("a"), root.filePath("b"), root.filePath("missing")});
        // An empty expectation must stay empty; joined to the root it would name the temporary
        // folder itself.
        QCOMPARE(found, expected.isEmpty() ? QString() : QFileInfo(root.filePath(expected)).absoluteFilePath());
    }
};

QTEST_GUILESS_MAIN(SoundFontSearchTest)
#include "sound_font_search_test.moc"
