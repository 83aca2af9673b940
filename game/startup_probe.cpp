/*
 * Waits for the main window's revealed signal, notes the time, and after a pause prints that time
 * with the resident memory and ends the event loop.
 */
#include "startup_probe.h"

#include "core/main_frm.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

QByteArray residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "0";
    // The line "VmRSS:    5120 kB" yields "5120": the label is cut off, the blanks trimmed and the
    // unit split away.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0);
    return "0";
}

} // namespace

void attach_startup_probe(mainFrm &window)
{
    if (qEnvironmentVariableIsEmpty("CLEFSTORM_STARTUP_PROBE"))
        return;
    // Naming the window as context drops the connection when it is destroyed.
    QObject::connect(&window, &mainFrm::revealed, &window, [] {
        const long long shown = monotonicNs();
        // Let the first paint and any late start-up work settle before the
        // resident size is read.
        QTimer::singleShot(1500, [shown] {
            std::printf("shown_ns=%lld rss_kb=%s\n", shown, residentKb().constData());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
}
