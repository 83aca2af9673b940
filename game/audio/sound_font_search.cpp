/*
 * Picks a soundfont file from a list of folders, taking a preferred file where one exists and
 * otherwise the smallest candidate across all of them.
 */
#include "sound_font_search.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QStringList sound_font_folders()
{
    const QString home = QDir::homePath();
    return {QStringLiteral("/usr/share/sounds/sf2"), QStringLiteral("/usr/share/sounds/sf3"),
            home + QStringLiteral("/.local/share/sounds/sf2"),
            home + QStringLiteral("/.local/share/sounds/sf3")};
}

QString find_sound_font(const QStringList &folders)
{
    QFileInfoList found;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QFileInfo preferred(dir.filePath(QStringLiteral("TimGM6mb.sf2")));
        // Ends the search at once, even if earlier folders already yielded smaller files.
        if (preferred.isFile() && preferred.isReadable())
            return preferred.absoluteFilePath();
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.sf2"), QStringLiteral("*.sf3")},
                                                      QDir::Files | QDir::Readable);
        found += files;
    }
    if (found.isEmpty())
        return {};
    // The list is not empty here, so the iterator can be dereferenced. Among equal sizes the first
    // found wins.
    const auto smallest = std::min_element(found.cbegin(), found.cend(),
        [](const QFileInfo &a, const QFileInfo &b) { return a.size() < b.size(); });
    return smallest->absoluteFilePath();
}
