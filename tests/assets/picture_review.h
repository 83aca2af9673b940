#pragma once
// Pixel reading and saving for the picture tests.
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QtGlobal>

namespace review {

inline bool isDark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Saves a picture under $CLEFSTORM_TEST_OUTPUT/assets/ for a person to look at.
inline void save(const QPixmap &pixmap, const QString &name)
{
    const QString root = qEnvironmentVariable("CLEFSTORM_TEST_OUTPUT");
    if (root.isEmpty())
        return;
    const QDir dir(root + QStringLiteral("/assets"));
    dir.mkpath(QStringLiteral("."));
    pixmap.save(dir.filePath(name + QStringLiteral(".png")));
}

} // namespace review
