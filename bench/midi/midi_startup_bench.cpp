// Start-up cost of the MIDI devices: creating the ports, then the start-up
// steps (open input, open output, send the instrument) and the setup
// window's two listings, timed on the UI thread. Run it with no JACK server,
// a live one and a stopped (frozen) one; see run.sh.
#include "audio/midi_mod.h"
#include "audio/midi_port.h"
#include "core/settings_store.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

double elapsed_ms(QElapsedTimer &timer)
{
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Gap between creating the ports and opening the devices, as the main
    // window's other start-up steps would leave it (0: opened at once).
    const int gapMs = argc > 1 ? std::atoi(argv[1]) : 0;
    // No box may hold the timing up.
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("  box: %s: %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
            box->accept();
        }
    });
    boxCloser.start(5);

    QElapsedTimer timer;
    timer.start();
    settings::Store store(QStringLiteral("clefstorm-midi-bench"));
    MIDIInput input;
    MIDIOutput output;
    midiMod mod(store, input, output);
    const double create = elapsed_ms(timer);
    QThread::msleep(static_cast<unsigned long>(gapMs));
    timer.restart();
    mod.load_settings();
    mod.open_midi_in();
    const double openIn = elapsed_ms(timer);
    mod.open_midi_out();
    mod.send_patch();
    const double openOut = elapsed_ms(timer);
    QComboBox inCbo, outCbo;
    mod.list_midi_in_devices(&inCbo);
    mod.list_midi_out_devices(&outCbo);
    const double listing = elapsed_ms(timer);
    std::printf("  gap %3d ms: create ports %6.2f ms, open input %6.2f ms, open output + patch %6.2f ms, "
                "both listings %6.2f ms; start-up steps %6.2f ms; %d in, %d out devices\n",
                gapMs, create, openIn, openOut, listing, openIn + openOut, inCbo.count(), outCbo.count());
    std::fflush(stdout);
    // A frozen JACK server keeps threads waiting inside the client library;
    // otherwise the ports close their clients properly.
    if (!input.wait_for_apis(0) || !output.wait_for_apis(0))
        _exit(0);
    return 0;
}
