#include "assets/pictures.h"
#include "audio/jack_probe.h"
#include "core/main_frm.h"
#include "core/settings_store.h"
#include "startup_probe.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Before any thread exists: nothing may start a JACK server by surprise.
    jack_probe::forbidServerStart();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Clefstorm"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.clefstorm.Clefstorm"));
    art::installFontSubstitutions();

    settings::Store store;
    mainFrm main(store);
    attach_startup_probe(main);
    if (!main.Form_Load())
        return 0;
    return app.exec();
}
