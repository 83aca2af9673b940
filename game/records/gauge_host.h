#pragma once
// Gauge controls come from the fillgauge library, loaded at run time from the
// program's folder or else from the installed library folder. The library
// stays loaded for the rest of the run, since the controls it made live in
// the host's windows.
#include <QLibrary>
#include <QString>
#include <QStringList>

class QWidget;

namespace gauge_host {

inline const QString libraryFile = QStringLiteral("libfillgauge.so");
inline const QString progId = QStringLiteral("fillgauge.myProgress");

// The folders searched, in order: the program's folder, then the installed one.
QStringList libraryFolders();

class GaugeLibrary {
public:
    explicit GaugeLibrary(QStringList folders);
    GaugeLibrary(const GaugeLibrary &) = delete;
    GaugeLibrary &operator=(const GaugeLibrary &) = delete;

    // Loads the library and resolves its factory, once; after a failure the
    // next call tries again. On failure *error (if given) says why.
    bool load(QString *error);

    // A new control owned by parent, or nullptr with the reason in *error.
    QWidget *create(const QString &id, QWidget *parent, QString *error);

private:
    using Factory = QWidget *(*)(const char *progId, QWidget *parent);

    bool loadFrom(const QString &path, QString *reason);

    QStringList folders;
    QLibrary library;
    Factory factory = nullptr;
};

} // namespace gauge_host

// A gauge control from the library found in the usual folders, or nullptr
// with a message for the user in *error.
QWidget *create_gauge(const QString &progId, QWidget *parent, QString *error);

// Shows a gauge error in a warning box titled "Clefstorm".
void show_gauge_error(QWidget *parent, const QString &error);
