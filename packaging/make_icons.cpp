// Writes the application icon as PNG files for the desktop's icon theme:
// make_icons <output folder>, giving <folder>/<size>x<size>/apps/<id>.png.
#include "assets/pictures.h"

#include <QDir>
#include <QGuiApplication>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QIcon icon = art::appIcon();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        QDir().mkpath(dir);
        if (!icon.pixmap(size).save(dir + QStringLiteral("/io.github.clefstorm.Clefstorm.png")))
            return 1;
    }
    return 0;
}
