/*
 * Drives EffectPlayer directly with made-up sounds and checks the mixed samples, without any audio
 * device. constant() makes sounds whose output values can be worked out by hand, and Stream holds
 * an output buffer and feeds it to mixInto() piece by piece. Each test has its own player, so no
 * sound carries over from one to the next. Where a test uses two Streams with one player, the
 * second continues where the first left off.
 */
#include "audio/effect_player.h"
#include "audio/wave_sound.h"

#include <QtTest>

#include <memory>
#include <vector>

namespace {

// frameValues holds one value per channel and is appended once per frame, which interleaves the
// channels: {0.25, -0.5} over 100 frames gives 200 samples.
std::shared_ptr<const Pcm> constant(int rate, int channels, int frames, QList<float> frameValues)
{
    auto pcm = std::make_shared<Pcm>();
    pcm->sampleRate = rate;
    pcm->channels = channels;
    for (int i = 0; i < frames; ++i)
        pcm->samples += frameValues;
    return pcm;
}

// A non-zero fill stands for audio already in the buffer, which shows whether the player adds to
// it or overwrites it.
struct Stream {
    std::vector<float> left, right;
    explicit Stream(int frames, float fill = 0.0f) : left(std::size_t(frames), fill), right(std::size_t(frames), fill) {}

    // Mixes in periods of period frames, as the audio thread does.
    void mix(EffectPlayer &player, double rate, int period, int from = 0)
    {
        // The last period is cut to what is left: 1000 frames in periods of 64 end with one of 40.
        for (int at = from; at < int(left.size()); at += period)
            player.mixInto(&left[std::size_t(at)], &right[std::size_t(at)], std::min(period, int(left.size()) - at), rate);
    }
    // Measures a length only if the buffer started at zero and the sound itself has no zero
    // frames, as with constant().
    int soundingFrames() const
    {
        int n = 0;
        for (std::size_t i = 0; i < left.size(); ++i)
            n += (left[i] != 0.0f || right[i] != 0.0f);
        return n;
    }
};

} // namespace

class EffectPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void lastsItsLengthAtTheStreamRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("outputRate");
        QTest::newRow("11025 Hz into 48000 Hz") << 11025 << 1714 << 48000.0;
        QTest::newRow("22050 Hz into 44100 Hz") << 22050 << 1397 << 44100.0;
        QTest::newRow("same rate") << 48000 << 1000 << 48000.0;
        QTest::newRow("48000 Hz into 22050 Hz") << 48000 << 4800 << 22050.0;
    }
    void lastsItsLengthAtTheStreamRate()
    {
        QFETCH(int, rate);
        QFETCH(int, frames);
        QFETCH(double, outputRate);
        EffectPlayer player;
        player.start(constant(rate, 1, frames, {0.5f}));
        // One second of output, longer than the sound in any row, so the player must also reach
        // its end.
        Stream out {int(outputRate)};
        out.mix(player, outputRate, 256);
        // For the first row 1714 * 48000 / 11025 is about 7462.3 frames. The tolerance of two
        // covers the fraction and the rounding at the end of the sound.
        const double expected = frames * outputRate / rate;
        QVERIFY2(std::abs(out.soundingFrames() - expected) <= 2.0,
                 qPrintable(QString("%1 vs %2").arg(out.soundingFrames()).arg(expected)));
        QVERIFY(!player.active());
    }

    void monoGoesToBothSidesStereoStaysApartAndBothAdd()
    {
        EffectPlayer player;
        player.start(constant(48000, 1, 100, {0.25f}));
        Stream mono(50, 0.5f);
        mono.mix(player, 48000, 50);
        // 0.5 already in the buffer plus 0.25 from the sound; overwriting would give 0.25.
        QCOMPARE(mono.left[10], 0.75f);
        QCOMPARE(mono.right[10], 0.75f);

        EffectPlayer stereoPlayer;
        stereoPlayer.start(constant(48000, 2, 100, {0.25f, -0.5f}));
        Stream stereo(50);
        stereo.mix(stereoPlayer, 48000, 50);
        QCOMPARE(stereo.left[10], 0.25f);
        QCOMPARE(stereo.right[10], -0.5f);
    }

    void interpolatesBetweenSourceFrames()
    {
        auto ramp = std::make_shared<Pcm>();
        ramp->sampleRate = 24000;
        ramp->channels = 1;
        ramp->samples = {0.0f, 1.0f, 0.0f};
        EffectPlayer player;
        player.start(ramp);
        Stream out(6);
        out.mix(player, 48000, 6);
        // At twice the source rate each output frame advances half a source frame, to 0, 0.5, 1,
        // 1.5, 2 and 2.5. The values between source frames are halfway between their neighbours,
        // and the sound has ended by the last one.
        QCOMPARE(out.left, (std::vector<float> {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f}));
    }

    void aNewEffectCutsOffThePlayingOneWithAShortFade()
    {
        EffectPlayer player;
        player.start(constant(48000, 1, 48000, {0.5f}));
        Stream before(1000);
        before.mix(player, 48000, 100);
        player.start(constant(48000, 1, 2000, {-0.25f}));
        Stream after(1000);
        after.mix(player, 48000, 100);   // the fade spans two periods
        const int fade = int(EffectPlayer::kFadeSeconds * 48000);
        // On the first frame the old sound is still at full level and the new one already is: 0.5
        // - 0.25 = 0.25. Only the old sound fades, so there is no jump down to -0.25.
        QCOMPARE(after.left[0], 0.25f);
        QVERIFY(after.left[50] > after.left[99]);
        // Frames 99 and 101 lie on either side of a period boundary, so the fade must carry on
        // across calls and not start over.
        QVERIFY(after.left[99] > after.left[101]);
        QVERIFY(after.left[fade - 1] > -0.25f);
        // From this frame on nothing of the old sound is left; one frame earlier there still was a
        // trace.
        QCOMPARE(after.left[fade], -0.25f);
        QCOMPARE(after.left[999], -0.25f);
    }

    void stopFadesOutAndThenLeavesSilence()
    {
        EffectPlayer player;
        player.start(constant(48000, 2, 48000, {0.5f, 0.5f}));
        Stream before(500);
        before.mix(player, 48000, 64);
        player.stop();
        Stream after(1000);
        after.mix(player, 48000, 64);
        QCOMPARE(after.left[0], 0.5f);
        // The sound has plenty of frames left, so this count is the length of the fade alone.
        QCOMPARE(after.soundingFrames(), int(EffectPlayer::kFadeSeconds * 48000));
        QVERIFY(!player.active());
    }

    void emptyAndMissingSoundsPlayNothing()
    {
        EffectPlayer player;
        // A sound without samples must not become active, just like a null one.
        player.start(std::make_shared<Pcm>());
        QVERIFY(!player.active());
        player.start(nullptr);
        QVERIFY(!player.active());
        Stream out(100);
        out.mix(player, 48000, 100);
        QCOMPARE(out.soundingFrames(), 0);
    }
};

QTEST_GUILESS_MAIN(EffectPlayerTest)
#include "effect_player_test.moc"
