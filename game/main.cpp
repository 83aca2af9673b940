#include "assets/pictures.h"
#include "audio/audio_engine.h"
#include "audio/jack_probe.h"
#include "core/main_frm.h"
#include "core/settings_store.h"
#include "startup_probe.h"

#include <QApplication>
#include <cstdio>

namespace {

// Without a display Qt would end the program with an abort; say it plainly.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char **argv)
{
    if (!displayAvailable()) {
        std::fputs("Clefstorm needs a graphical desktop: no display was found "
                   "(DISPLAY and WAYLAND_DISPLAY are not set).\n", stderr);
        return 1;
    }
    // Before any thread exists: nothing may start a JACK server by surprise.
    jack_probe::forbidServerStart();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Clefstorm"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.clefstorm.Clefstorm"));
    art::installFontSubstitutions();

    settings::Store store;
    mainFrm main(store);
    attach_startup_probe(main);
    const int result = main.Form_Load() ? app.exec() : 0;
    AudioEngine::instance().shutdown();
    return result;
}
