/*
 * Finds the gauge library, resolves its factory function and makes controls through it. A request
 * for a control first loads the library if no factory is held yet, trying the folders in order
 * until one works. Failures come back as a null control and a message, which the caller can pass
 * to the warning box.
 */
#include "gauge_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace gauge_host {

namespace {

constexpr char factorySymbol[] = "fillgauge_create";

QString cannotLoad(const QString &reason)
{
    return QStringLiteral("The gauge control library (%1) could not be loaded: %2")
        .arg(libraryFile, reason);
}

QString notFoundReason(const QStringList &folders)
{
    return QStringLiteral("it was not found in %1.")
        .arg(folders.isEmpty() ? QStringLiteral("any folder")
                               : folders.join(QStringLiteral(", ")));
}

} // namespace

QStringList libraryFolders()
{
    // The application object must exist before this call, since Qt derives the program's folder
    // from it.
    return {QCoreApplication::applicationDirPath(), QStringLiteral(CLEFSTORM_GAUGE_DIR)};
}

GaugeLibrary::GaugeLibrary(QStringList searchFolders) : folders(std::move(searchFolders)) {}

bool GaugeLibrary::load(QString *error)
{
    // The factory pointer doubles as the loaded flag, so later calls skip the search.
    if (factory)
        return true;
    QString reason;
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(libraryFile);
        // A folder without the file leaves reason alone; one whose file fails overwrites it, so
        // the last such failure is reported.
        if (QFileInfo::exists(path) && loadFrom(path, &reason))
            return true;
    }
    // Still empty means that no folder held the file.
    if (reason.isEmpty())
        reason = notFoundReason(folders);
    if (error)
        *error = cannotLoad(reason);
    return false;
}

bool GaugeLibrary::loadFrom(const QString &path, QString *reason)
{
    library.setFileName(path);
    if (!library.load()) {
        *reason = library.errorString();
        return false;
    }
    factory = reinterpret_cast<Factory>(library.resolve(factorySymbol));
    if (!factory) {
        *reason = QStringLiteral("%1 does not provide gauge controls.")
            .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

QWidget *GaugeLibrary::create(const QString &id, QWidget *parent, QString *error)
{
    if (!load(error))
        return nullptr;
    // The UTF-8 text is a temporary that lasts only until this call returns, so the factory must
    // not keep the pointer.
    QWidget *control = factory(id.toUtf8().constData(), parent);
    if (!control && error)
        *error = QStringLiteral("The gauge control library (%1) has no control named \"%2\".")
            .arg(libraryFile, id);
    return control;
}

} // namespace gauge_host

QWidget *create_gauge(const QString &progId, QWidget *parent, QString *error)
{
    // One library object serves all calls; the folder list is fixed at the first.
    static gauge_host::GaugeLibrary library(gauge_host::libraryFolders());
    return library.create(progId, parent, error);
}

void show_gauge_error(QWidget *parent, const QString &error)
{
    QMessageBox::warning(parent, QStringLiteral("Clefstorm"), error);
}
