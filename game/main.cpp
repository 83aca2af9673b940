#include "assets/pictures.h"
#include "core/main_frm.h"
#include "core/settings_store.h"
#include "startup_probe.h"

#include <QApplication>

int main(int argc, char **argv)
{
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
