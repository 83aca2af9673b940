// Measures the audio engine. Run by run_sound_bench.sh, which sets up the
// servers each mode needs.
//   sound_bench latency [notes]   note-on to audible output on a JACK server
//   sound_bench idle [seconds]    CPU and memory of a ready, idle engine
//   sound_bench startup           time spent in start() and the first sendShort
#include "audio/audio_engine.h"
#include "sound/jack_capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kAudible = 0.003;      // about -50 dBFS
constexpr double kFirstSound = 3e-4;    // about -70 dBFS: the voice has started
// About -80 dBFS, below both onset thresholds, so the tail of one note is not taken for the start
// of the next.
constexpr double kQuiet = 1e-4;

// Nearest rank on a sorted copy; the list must not be empty. With few samples the p99 is simply
// the maximum: for 50 values, 0.99 * 49 + 0.5 is 49.01, which picks element 49, the last.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// utime + stime of this process, in seconds.
double cpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // The list starts at the process state, field 3 of the stat line, so entries 11 and 12 are
    // fields 14 and 15: user and system time in clock ticks.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Returns the rest of the first line that starts with the name, unit included. Callers pass the
// colon too, so it is cut off with the name. The result is empty when the file or the field is
// absent.
QByteArray statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed();
    }
    return {};
}

// Plays one note at a time and looks for its onset in the captured output. Call time and onset are
// both positions in the same capture, so their difference in frames is the latency.
int latency(int notes)
{
    JackCapture capture(QStringLiteral("cs-bench-capture"));
    if (!capture.isOpen()) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    AudioEngine &engine = AudioEngine::instance();
    engine.start();
    // The checks run in this order because the ports are connected only once the engine is ready
    // and known to be on JACK; with another driver the capture would have nothing to connect to.
    if (!engine.waitReady(10000) || engine.driverName() != QLatin1String("jack")
        || !capture.connectFrom(engine.jackOutputPorts())) {
        std::fprintf(stderr, "the engine did not start on JACK\n");
        return 1;
    }
    const int rate = capture.sampleRate();
    // Half a second of capture passes before the first note.
    capture.waitFor(capture.frames() + rate / 2);
    std::vector<double> audible, first;
    for (int i = 0; i < notes; ++i) {
        const int note = 60 + i % 12;
        // Taken before sendShort(), so the time spent in that call counts as latency.
        const qint64 called = capture.indexAt(capture.frameTimeNow());
        engine.sendShort(0x90, quint8(note), 100);
        // Holds the note for a quarter of a second. An onset has to fall within the frames
        // captured by the time of the search, or the note is left out of the statistics.
        capture.waitFor(capture.frames() + rate / 4);
        // A note-on with velocity 0 is the note-off.
        engine.sendShort(0x90, quint8(note), 0);
        const qint64 onset = capture.firstAbove(kAudible, called, capture.frames());
        const qint64 start = capture.firstAbove(kFirstSound, called, capture.frames());
        if (onset >= 0 && start >= 0) {
            // Frames to milliseconds: 480 frames at a rate of 48000 are 10 ms.
            audible.push_back(1000.0 * double(onset - called) / rate);
            first.push_back(1000.0 * double(start - called) / rate);
        }
        // Let the release and reverb die away before the next note.
        for (int wait = 0; wait < 60; ++wait) {
            // Each step waits 50 ms and checks the peak of just that stretch. After 60 steps, 3
            // seconds in all, the next note is played even if the sound has not died away.
            capture.waitFor(capture.frames() + rate / 20);
            if (capture.peak(capture.frames() - rate / 20, capture.frames()) < kQuiet)
                break;
        }
    }
    if (audible.empty()) {
        std::fprintf(stderr, "no note was heard\n");
        return 1;
    }
    std::printf("latency: %zu of %d notes (60 to 71, velocity 100, rate %d)\n", audible.size(), notes, rate);
    std::printf("  note-on to audible (-50 dBFS): median %.2f ms, p99 %.2f ms, min %.2f, max %.2f\n",
                percentile(audible, 0.5), percentile(audible, 0.99),
                *std::min_element(audible.begin(), audible.end()), *std::max_element(audible.begin(), audible.end()));
    std::printf("  note-on to first sound (-70 dBFS): median %.2f ms, p99 %.2f ms\n", percentile(first, 0.5),
                percentile(first, 0.99));
    return 0;
}

// Measures CPU and memory over a quiet stretch after one short note, then how long a new note
// takes to reopen the stream if it has closed.
int idle(int seconds)
{
    AudioEngine &engine = AudioEngine::instance();
    if (qEnvironmentVariableIsSet("CLEFSTORM_BENCH_KEEP_OPEN")) {
        AudioEngine::Options options;
        // 1 << 30 ms is about 12 days, so the idle timeout does not come up during a run. The
        // option is set before start().
        options.idleCloseMs = 1 << 30;
        engine.setOptions(options);
    }
    engine.start();
    if (!engine.waitReady(10000)) {
        std::fprintf(stderr, "the synthesizer is not ready\n");
        return 1;
    }
    engine.sendShort(0x90, 60, 100);
    QThread::msleep(300);
    engine.sendShort(0x90, 60, 0);
    // Measure the idle state itself: wait for the stream to close first.
    QElapsedTimer closing;
    closing.start();
    // Polls until the engine closes its stream, for 20 seconds at most. With the variable set
    // there is no closing to wait for, so the loop is skipped.
    while (engine.streamOpen() && !qEnvironmentVariableIsSet("CLEFSTORM_BENCH_KEEP_OPEN")
           && closing.elapsed() < 20000)
        QThread::msleep(10);
    if (!qEnvironmentVariableIsSet("CLEFSTORM_BENCH_KEEP_OPEN"))
        std::printf("idle: the stream closed %lld ms after the note-off\n", closing.elapsed());
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QThread::sleep(static_cast<unsigned long>(seconds));
    const double cpu = cpuSeconds() - before;
    std::printf("idle: driver %s, %d s: CPU %.2f %% of a core, stream open at the end: %s, "
                "VmRSS %s, VmHWM %s\n",
                qPrintable(engine.driverName()), seconds, 100.0 * cpu / (double(wall.elapsed()) / 1000.0),
                engine.streamOpen() ? "yes" : "no", statusField("VmRSS:").constData(),
                statusField("VmHWM:").constData());
    if (!engine.streamOpen()) {
        QElapsedTimer reopening;
        reopening.start();
        engine.sendShort(0x90, 60, 100);
        // The stream state is polled every 100 microseconds, which limits how finely the reopening
        // is timed. The wait ends after 5 seconds even if the stream is still closed.
        while (!engine.streamOpen() && reopening.elapsed() < 5000)
            QThread::usleep(100);
        std::printf("idle: a note reopened the stream in %.2f ms\n", double(reopening.nsecsElapsed()) / 1e6);
        engine.sendShort(0x90, 60, 0);
    }
    return 0;
}

// Times how long the calls hold up their caller. The messages are sent without waiting for the
// engine to be ready, and the remaining time until it is ready is measured on its own afterwards.
int startup()
{
    AudioEngine &engine = AudioEngine::instance();
    QElapsedTimer timer;
    timer.start();
    engine.start();
    const double startMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    engine.sendShort(0xC0, 0, 0);
    engine.sendShort(0x90, 60, 100);
    const double sendMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    const bool ready = engine.waitReady(5000);
    std::printf("startup: start() %.3f ms, first sendShort pair %.3f ms; then ready=%s after %.0f ms "
                "(driver '%s')\n",
                startMs, sendMs, ready ? "yes" : "no", double(timer.elapsed()), qPrintable(engine.driverName()));
    return 0;
}

} // namespace

// Picks the mode from the first argument and fills in a missing count with 50 notes or 20 seconds.
// Status 2 stands for wrong usage, while the modes return 1 when they cannot measure.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("latency"))
        return latency(args.value(2, QStringLiteral("50")).toInt());
    if (mode == QLatin1String("idle"))
        return idle(args.value(2, QStringLiteral("20")).toInt());
    if (mode == QLatin1String("startup"))
        return startup();
    std::fprintf(stderr, "usage: %s latency [notes] | idle [seconds] | startup\n", argv[0]);
    return 2;
}
