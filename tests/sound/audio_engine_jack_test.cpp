// The audio engine on the test JACK server: what the synthesizer and the
// effects put out is captured from the engine's own output ports.
#include "audio/audio_engine.h"
#include "audio/play_wave.h"
#include "core/clock.h"
#include "core/game_state.h"
#include "sound/jack_capture.h"

#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

constexpr double kAudible = 0.01;    // -40 dBFS
constexpr double kSilent = 0.001;    // -60 dBFS

// Relative strengths of the first partials of f0 in samples (Hann window),
// summing to 1.
std::vector<double> partials(const std::vector<float> &samples, double rate, double f0, int count)
{
    std::vector<double> strength;
    const auto n = samples.size();
    for (int k = 1; k <= count; ++k) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // The Hann window is 0 at both ends and 1 in the middle. It keeps a partial that does
            // not fit a whole number of cycles into the n samples from spilling over into its
            // neighbours. It needs at least two samples, as n - 1 is the divisor.
            const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
            // This correlates the samples with exactly k * f0, so the partial need not fall on a
            // bin of a Fourier transform.
            const double phase = 2 * std::numbers::pi * k * f0 * double(i) / rate;
            re += w * samples[i] * std::cos(phase);
            im -= w * samples[i] * std::sin(phase);
        }
        // The magnitude drops the phase, so it does not matter at which point of its cycle the
        // note was captured.
        strength.push_back(std::hypot(re, im));
    }
    // Dividing by the sum removes the loudness and leaves only the shape of the spectrum for
    // distance() to compare.
    double total = 0;
    for (double s : strength)
        total += s;
    for (double &s : strength)
        s /= total;
    return strength;
}

} // namespace

// The tests share one engine and one capture client, and measure in frame indices of the
// recording: note capture->frames(), cause a sound, wait until a later index is recorded, then
// measure between the two. A sound that is still fading would fall into the next measurement,
// hence the long waits after notes.
class AudioEngineJackTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The server may still be coming up when the first test starts.
        QTRY_VERIFY_WITH_TIMEOUT(
            (capture = std::make_unique<JackCapture>(QStringLiteral("cs-sound-capture")))->isOpen(), 10000);
        AudioEngine &engine = AudioEngine::instance();
        AudioEngine::Options options;
        options.idleCloseMs = 300;   // must not matter under JACK
        engine.setOptions(options);
        engine.start();
        QVERIFY(engine.waitReady(15000));
        QVERIFY(capture->connectFrom(engine.jackOutputPorts()));
        // Another 4096 recorded frames prove that the capture is running before a test relies on
        // it.
        QVERIFY(capture->waitFor(capture->frames() + 4096));
    }

    void cleanupTestCase()
    {
        capture.reset();
        AudioEngine::instance().shutdown();
    }

    void runsOnTheJackServerAtItsRateConnectedToPlayback()
    {
        AudioEngine &engine = AudioEngine::instance();
        QCOMPARE(engine.driverName(), QStringLiteral("jack"));
        QCOMPARE(engine.sampleRate(), capture->sampleRate());
        const QStringList ports = engine.jackOutputPorts();
        QCOMPARE(ports.size(), 2);
        QVERIFY(capture->connected(ports[0], QStringLiteral("system:playback_1")));
        QVERIFY(capture->connected(ports[1], QStringLiteral("system:playback_2")));
        // Silence keeps the stream open under JACK.
        QTest::qWait(900);
        // The 900 ms wait is three times idleCloseMs, enough for an idle close to have happened.
        QVERIFY(engine.streamOpen());
    }

    void aNoteSoundsUntilItsNoteOffHasDecayed()
    {
        AudioEngine &engine = AudioEngine::instance();
        const int rate = capture->sampleRate();
        // Taken before the note is sent, so that the start of the note cannot be missed.
        const qint64 start = capture->frames();
        engine.sendShort(0x91, 60, 100);
        QVERIFY(capture->waitFor(start + rate / 2));
        const double held = capture->rms(start, start + rate / 2);
        QVERIFY2(held > kAudible, qPrintable(QString::number(held)));

        engine.sendShort(0x91, 60, 0);
        const qint64 off = capture->frames();
        QVERIFY(capture->waitFor(off + 3 * rate));
        // Only the third second after the note-off is measured; the first two are left for the
        // decay.
        const double after = capture->peak(off + 2 * rate, off + 3 * rate);
        QVERIFY2(after < kSilent, qPrintable(QString::number(after)));
    }

    void aProgramChangeChangesTheTimbre()
    {
        const auto piano = timbre(2, 0);
        const auto square = timbre(2, 80);
        // Both profiles sum to 1, so the distance runs from 0 for equal ones to 2 for ones with no
        // partial in common.
        QVERIFY2(distance(piano, square) > 0.3, qPrintable(QString::number(distance(piano, square))));
        // The same program on another channel must give nearly the same profile, which shows that
        // the difference above comes from the program and not from chance between two captures.
        const auto squareAgain = timbre(3, 80);
        QVERIFY2(distance(square, squareAgain) < 0.1, qPrintable(QString::number(distance(square, squareAgain))));
    }

    void aWaitingSoundIsHeardWholeWhileTheCallerIsBlocked()
    {
        const int rate = capture->sampleRate();
        clock_::install(nullptr);
        GameState state;
        const std::shared_ptr<const Pcm> pcm =
            std::get<std::shared_ptr<const Pcm>>(WaveBank::instance().sound(105));
        const qint64 start = capture->frames();
        play_wave(state, 105, true);
        const qint64 returned = capture->frames();
        QVERIFY(capture->waitFor(returned + rate / 2));

        const qint64 onset = capture->firstAbove(kAudible, start, returned + rate / 2);
        const qint64 end = capture->lastAbove(kAudible, start, returned + rate / 2);
        QVERIFY(onset >= 0);
        // The length in frames of the server's rate. For example, 2205 frames at 22050 Hz become
        // 4800 at 48000 Hz.
        const double expected = double(pcm->frames()) * rate / pcm->sampleRate;
        const double heard = double(end - onset);
        // Heard whole: its full length within a few milliseconds (its last
        // moments fade under the threshold), and no gap anywhere in between.
        QVERIFY2(heard > expected - 0.006 * rate && heard < expected + 0.002 * rate,
                 qPrintable(QString("%1 frames heard, %2 expected").arg(heard).arg(expected)));
        // Windows of 5 ms, 240 frames at 48000 Hz, are short enough to show a brief dropout that
        // the overall length would hide. The loop leaves out the last incomplete window, where the
        // sound may already be fading.
        const qint64 window = rate / 200;
        for (qint64 at = onset; at + window < end; at += window)
            QVERIFY2(capture->rms(at, at + window) > kAudible / 4, qPrintable(QString::number(at - onset)));
        // It played while play_wave held the caller: most of it was out
        // before the call returned.
        QVERIFY2(end - returned < rate / 50, qPrintable(QString::number(end - returned)));
    }

    void aNewEffectCutsOffThePlayingOne()
    {
        const int rate = capture->sampleRate();
        clock_::install(nullptr);
        GameState state;
        const qint64 start = capture->frames();
        play_wave(state, 103, false);
        QVERIFY(capture->waitFor(start + rate * 3 / 10));
        QVERIFY(capture->rms(start, start + rate * 3 / 10) > kAudible);
        const qint64 cut = capture->frames();
        play_wave(state, 104, false);
        QVERIFY(capture->waitFor(cut + rate));
        // The tick lasts 64 ms; the fanfare would have gone on for 1.6 s.
        QVERIFY(capture->rms(cut, cut + rate / 10) > kAudible);
        // Measuring starts 200 ms after the cut, when the tick is over, so anything heard here
        // would be the first effect still playing.
        const double rest = capture->peak(cut + rate / 5, cut + rate);
        QVERIFY2(rest < kSilent, qPrintable(QString::number(rest)));
    }

    void effectsAndNotesSoundTogether()
    {
        AudioEngine &engine = AudioEngine::instance();
        const int rate = capture->sampleRate();
        GameState state;
        clock_::install(nullptr);
        const qint64 start = capture->frames();
        engine.sendShort(0x93, 72, 100);
        QVERIFY(capture->waitFor(start + rate / 5));
        // The first 100 ms are skipped so that the level is that of the sounding note, not of its
        // onset.
        const double noteOnly = capture->rms(start + rate / 10, start + rate / 5);
        const qint64 mixed = capture->frames();
        play_wave(state, 105, true);
        // There is no waitFor() here because play_wave, called with true, has held the caller
        // while the sound played. rms() also limits the range to what has been recorded.
        const double both = capture->rms(mixed, mixed + rate / 10);
        engine.sendShort(0x93, 72, 0);
        QVERIFY(noteOnly > kAudible);
        // For unrelated signals the squares of the levels add up, so a factor of 1.5 needs an
        // effect of about 1.12 times the level of the note.
        QVERIFY2(both > noteOnly * 1.5, qPrintable(QString("%1 vs %2").arg(both).arg(noteOnly)));
        // Two seconds for the note to decay before the next test measures.
        QVERIFY(capture->waitFor(capture->frames() + 2 * rate));
    }

    // Last, as it starts the engine afresh.
    void aProgramChangeSentBeforeReadyIsKept()
    {
        AudioEngine &engine = AudioEngine::instance();
        // The reference is captured before the restart, with its program change sent to a ready
        // engine.
        const auto square = timbre(4, 80);
        engine.shutdown();
        engine.start();
        // Sent between start() and waitReady(), while the engine may still be loading.
        engine.sendShort(0xC5, 80, 0);
        engine.sendShort(0x95, 64, 100);   // a note this early is dropped
        QVERIFY(engine.waitReady(15000));
        // The shutdown took the old connections with it, so the ports of the restarted engine are
        // connected again.
        QVERIFY(capture->connectFrom(engine.jackOutputPorts()));
        const qint64 start = capture->frames();
        QVERIFY(capture->waitFor(start + capture->sampleRate() / 2));
        // Half a second of silence shows that the early note was dropped and not merely delayed.
        QVERIFY(capture->peak(start, start + capture->sampleRate() / 2) < kSilent);
        // No program change is sent here, so the square timbre can only come from the one sent
        // before the engine was ready.
        const auto queued = timbre(5, 80, false);
        QVERIFY2(distance(square, queued) < 0.1, qPrintable(QString::number(distance(square, queued))));
    }

private:
    // The partial profile of middle C on channel after a program change
    // there, captured from the engine's ports.
    std::vector<double> timbre(int channel, int program, bool sendProgram = true)
    {
        AudioEngine &engine = AudioEngine::instance();
        const int rate = capture->sampleRate();
        // Without it the note sounds with whatever program the channel already has.
        if (sendProgram)
            engine.sendShort(quint8(0xC0 + channel), quint8(program), 0);
        const qint64 start = capture->frames();
        engine.sendShort(quint8(0x90 + channel), 60, 100);
        capture->waitFor(start + rate * 6 / 10);
        engine.sendShort(quint8(0x90 + channel), 60, 0);
        // The note is held for 600 ms and measured from 100 to 500 ms, clear of both its onset and
        // its release.
        const double level = capture->rms(start + rate / 10, start + rate / 2);
        // 261.63 Hz is the pitch of MIDI key 60. Eight partials reach up to about 2093 Hz.
        auto profile = partials(capture->mono(start + rate / 10, start + rate / 2), rate, 261.63, 8);
        capture->waitFor(capture->frames() + 2 * rate);
        // A capture this quiet would give a profile of scaled-up noise. All zeros instead lie at
        // distance 1 from any sounding profile, so a missing note cannot pass for a matching one.
        if (level < kAudible)
            profile.assign(profile.size(), 0.0);
        return profile;
    }

    // The sum of absolute differences. Both profiles must have the same length, as the size of a
    // also indexes b.
    static double distance(const std::vector<double> &a, const std::vector<double> &b)
    {
        double sum = 0;
        for (std::size_t k = 0; k < a.size(); ++k)
            sum += std::abs(a[k] - b[k]);
        return sum;
    }

    // Created in initTestCase, where every retry builds a new object, because one that failed to
    // open stays closed.
    std::unique_ptr<JackCapture> capture;
};

QTEST_MAIN(AudioEngineJackTest)
#include "audio_engine_jack_test.moc"
