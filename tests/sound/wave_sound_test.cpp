/*
 * Tests turning WAVE images into samples, at two levels. decode_wave gets whole images, either
 * built-in sounds or ones put together with the wave_image helpers, and must return a Pcm or a
 * WaveError with an exact description. The ms_adpcm functions are also called directly, first on
 * hand-computed blocks and then on a generated tone that is encoded and decoded again. The image
 * builders below supply the ADPCM headers that wave_image lacks.
 */
#include "assets/sounds/sound_resources.h"
#include "audio/ms_adpcm.h"
#include "audio/wave_sound.h"
#include "sound/wave_image.h"

#include <QFile>
#include <QtTest>

#include <cmath>
#include <numbers>

using namespace wave_image;
using Samples = QList<float>;

namespace {

// Gives the whole file of a built-in sound, or an empty array if it cannot be opened, which
// callers notice as a failed check. The resources must be registered before the path can be
// opened.
QByteArray resourceImage(qint16 id)
{
    sound_resources::ensureRegistered();
    QFile file(sound_resources::path(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The format chunk of a Microsoft ADPCM image with the standard table.
QByteArray adpcmFmt(quint16 channels, quint16 blockAlign)
{
    // 32 is the number of extension bytes that follow this field: 2 for the frames per block, 2
    // for the number of coefficient pairs and 7 * 4 for the pairs themselves.
    QByteArray extra = u16(32) + u16(quint16(ms_adpcm::framesPerBlock(blockAlign, channels))) + u16(7);
    for (const auto &c : ms_adpcm::standardCoefficients())
        extra += u16(quint16(c.c1)) + u16(quint16(c.c2));
    // Put together by hand because fmt() fixes the block size of 4-bit sound at 256 bytes per
    // channel, while the tests need other sizes.
    return chunk("fmt ", u16(2) + u16(channels) + u32(22050) + u32(22050) + u16(blockAlign) + u16(4) + extra);
}

// The 7 bytes that open a mono block. sample1 is the newer of the two starting samples although it
// is stored first, so decoding yields sample2 before it.
QByteArray adpcmMonoHeader(quint8 predictor, qint16 step, qint16 sample1, qint16 sample2)
{
    return QByteArray(1, char(predictor)) + u16(quint16(step)) + u16(quint16(sample1)) + u16(quint16(sample2));
}

// Signal-to-noise ratio in decibels. Only the length of original is compared, so decoded may be
// longer, as it is when the last block is padded, but never shorter.
double snrDb(const std::vector<int16_t> &original, const std::vector<int16_t> &decoded)
{
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        signal += double(original[i]) * original[i];
        const double miss = double(original[i]) - decoded[i];
        noise += miss * miss;
    }
    // The floor of 1 avoids dividing by zero when both are identical.
    return 10.0 * std::log10(signal / std::max(noise, 1.0));
}

} // namespace

class WaveSoundTest : public QObject {
    Q_OBJECT
private slots:
    void builtInSoundsHaveTheirFormatAndLength_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("lengthMs");
        // Lengths are rounded up to whole milliseconds: 1714 frames at 11025 Hz last 155.46 ms and
        // count as 156. Rounding to nearest would already fail for 104, whose 63.36 ms must give
        // 64.
        QTest::newRow("101 wrong answer") << 101 << 1 << 11025 << 1714 << 156;
        QTest::newRow("102 right answer") << 102 << 1 << 11025 << 1793 << 163;
        QTest::newRow("103 game over") << 103 << 2 << 22050 << 42752 << 1939;
        QTest::newRow("104 escape, tick") << 104 << 1 << 22050 << 1397 << 64;
        QTest::newRow("105 no shots") << 105 << 1 << 22050 << 6552 << 298;
        QTest::newRow("106 click, ADPCM") << 106 << 2 << 22050 << 679 << 31;
    }
    void builtInSoundsHaveTheirFormatAndLength()
    {
        QFETCH(int, id);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, frames);
        QFETCH(int, lengthMs);
        const QByteArray image = resourceImage(qint16(id));
        QVERIFY(!image.isEmpty());
        const WaveResult result = decode_wave(image);
        // The message asks get_if first, since std::get would throw when the result holds a Pcm.
        QVERIFY2(std::holds_alternative<Pcm>(result), qPrintable(std::get_if<WaveError>(&result)
                                                                     ? std::get<WaveError>(result).description
                                                                     : QString()));
        const Pcm &pcm = std::get<Pcm>(result);
        QCOMPARE(pcm.channels, channels);
        QCOMPARE(pcm.sampleRate, rate);
        QCOMPARE(pcm.frames(), frames);
        QCOMPARE(pcm.lengthMs(), lengthMs);
        // Clearly audible, never clipped, and no click at the end.
        float peak = 0;
        for (float s : pcm.samples)
            peak = std::max(peak, std::abs(s));
        QVERIFY2(peak > 0.2f && peak < 0.99f, qPrintable(QString::number(peak)));
        // Samples are interleaved, so the last frame is the last `channels` values. For the stereo
        // sound 103, with 85504 samples, these are indexes 85502 and 85503.
        for (int c = 0; c < channels; ++c)
            QVERIFY(std::abs(pcm.samples[pcm.samples.size() - channels + c]) < 0.05f);
    }

    void someBuiltInSoundsCarryChunksThePlayerSkips()
    {
        // 101 and 106 carry LIST after the data, 103 and 105 before it, and
        // the ADPCM sound 106 a fact chunk.
        for (int id : {101, 103, 105, 106})
            QVERIFY2(resourceImage(qint16(id)).contains("LIST"), qPrintable(QString::number(id)));
        QVERIFY(resourceImage(106).contains("fact"));
        // Offset 20 follows the 12-byte RIFF header and the 8-byte chunk header, so it holds the
        // format tag when the format chunk comes first. Tag 2 is Microsoft ADPCM.
        QCOMPARE(resourceImage(106).mid(20, 2), u16(2));
    }

    void decodesSamples_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<Samples>("samples");
        // 8-bit samples map as (byte - 128) / 128, so 0xFF gives 127 / 128 and never quite 1. The
        // explicit length 3 keeps the zero byte from ending the string.
        QTest::newRow("8-bit unsigned: centre, lowest, highest")
            << pcm8(QByteArray("\x80\x00\xff", 3)) << 1 << 11025 << Samples {0.0f, -1.0f, 127 / 128.0f};
        // 16-bit samples are divided by 32768: 0x4000 is 16384 and gives 0.5, while 0xC000 is
        // -16384 and gives -0.5.
        QTest::newRow("16-bit signed stereo, left first")
            << riff(fmt(1, 2, 22050, 16) + chunk("data", u16(0x4000) + u16(0xC000) + u16(0x7FFF) + u16(0x8000)))
            << 2 << 22050 << Samples {0.5f, -0.5f, 32767 / 32768.0f, -1.0f};
        // The size field says 5, but the chunk takes 8 + 5 + 1 bytes. A reader that forgot the pad
        // byte would look for the next chunk one byte early.
        QTest::newRow("odd-sized LIST before the data is skipped with its pad byte")
            << riff(fmt(1, 1, 8000, 8) + chunk("LIST", "INFOx") + chunk("data", "\xC0"))
            << 1 << 8000 << Samples {0.5f};
        QTest::newRow("unknown chunk after the data is ignored")
            << riff(fmt(1, 1, 8000, 8) + chunk("data", "\x40\x80") + chunk("disp", "picture"))
            << 1 << 8000 << Samples {-0.5f, 0.0f};
        QTest::newRow("data before the format chunk")
            << riff(chunk("data", "\x40") + fmt(1, 1, 8000, 8)) << 1 << 8000 << Samples {-0.5f};
        // Three 16-bit values are 6 bytes and a stereo frame takes 4, so the last 2 bytes are left
        // over.
        QTest::newRow("a partial last frame is dropped")
            << riff(fmt(1, 2, 8000, 16) + chunk("data", u16(0x4000) + u16(0x4000) + u16(0x4000)))
            << 2 << 8000 << Samples {0.5f, 0.5f};
        // An empty data chunk is a valid sound without frames, whereas a missing one is an error.
        QTest::newRow("empty data") << pcm8({}) << 1 << 11025 << Samples {};
    }
    void decodesSamples()
    {
        QFETCH(QByteArray, image);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(Samples, samples);
        const WaveResult result = decode_wave(image);
        QVERIFY(std::holds_alternative<Pcm>(result));
        const Pcm &pcm = std::get<Pcm>(result);
        QCOMPARE(pcm.channels, channels);
        QCOMPARE(pcm.sampleRate, rate);
        // Exact comparison works because the expected values are fractions over powers of two,
        // which a float holds without rounding.
        QCOMPARE(pcm.samples, samples);
    }

    void malformedImagesGiveADescription_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("description");
        // A correct image of 46 bytes from which several broken ones are cut or patched.
        const QByteArray good = pcm8("\x80\x80");
        const QString notWave = "The sound is not a RIFF/WAVE image.";
        const QString truncated = "The sound image is truncated.";
        const QString badFormat = "The sound's format is not supported.";
        const QString badAdpcm = "The sound's ADPCM format is invalid.";
        QTest::newRow("empty") << QByteArray() << notWave;
        QTest::newRow("big-endian RIFX") << QByteArray("RIFX" + good.mid(4)) << notWave;
        QTest::newRow("RIFF but not WAVE") << QByteArray(good.left(8) + "AVI " + good.mid(12)) << notWave;
        // One byte less than the 12-byte RIFF header, so this counts as not being a WAVE image and
        // not as a truncated one.
        QTest::newRow("header only") << good.left(11) << notWave;
        // Leaves 43 bytes, which cuts off the last byte of the data chunk's size field.
        QTest::newRow("cut short") << good.left(good.size() - 3) << truncated;
        QTest::newRow("chunk longer than the image")
            << riff(fmt(1, 1, 8000, 8) + "data" + u32(1000) + "ab") << truncated;
        // The chunk's body starts at offset 44. Adding this size in 32 bits would wrap around to
        // 28 and seem to fit in the image, so the bounds check must not overflow.
        QTest::newRow("chunk size near 4 GiB")
            << riff(fmt(1, 1, 8000, 8) + "data" + u32(0xFFFFFFF0u) + "ab") << truncated;
        QTest::newRow("no format chunk") << riff(chunk("data", "ab")) << "The sound has no format chunk.";
        QTest::newRow("no data chunk") << riff(fmt(1, 1, 8000, 8)) << "The sound has no sample data.";
        QTest::newRow("format chunk too short")
            << riff(chunk("fmt ", QByteArray(10, '\1')) + chunk("data", "ab"))
            << "The sound's format chunk is too short.";
        QTest::newRow("float samples")
            << riff(fmt(3, 1, 8000, 32) + chunk("data", "abcd"))
            << "The sound's encoding (format 3) is not supported.";
        QTest::newRow("24-bit samples")
            << riff(fmt(1, 1, 8000, 24) + chunk("data", "abc"))
            << "The sound's sample size (24 bits) is not supported.";
        QTest::newRow("no channels") << riff(fmt(1, 0, 8000, 8) + chunk("data", "ab")) << badFormat;
        QTest::newRow("three channels") << riff(fmt(1, 3, 8000, 8) + chunk("data", "abc")) << badFormat;
        QTest::newRow("rate zero") << riff(fmt(1, 1, 0, 8) + chunk("data", "ab")) << badFormat;
        QTest::newRow("ADPCM without its predictor table")
            << riff(fmt(2, 1, 22050, 4) + chunk("data", QByteArray(256, '\0'))) << badAdpcm;
        // A stereo block needs 14 bytes for its header alone, 7 per channel.
        QTest::newRow("ADPCM block smaller than its header")
            << riff(adpcmFmt(2, 10) + chunk("data", QByteArray(10, '\0'))) << badAdpcm;
        // The table has predictors 0 to 6. Header and codes fill exactly one 64-byte block and the
        // format chunk is valid, so the error comes from the data and has its own description.
        QTest::newRow("ADPCM block names a predictor not in the table")
            << riff(adpcmFmt(1, 64) + chunk("data", adpcmMonoHeader(7, 16, 0, 0) + QByteArray(57, '\0')))
            << "The sound's ADPCM data is invalid.";
    }
    void malformedImagesGiveADescription()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, description);
        const WaveResult result = decode_wave(image);
        QVERIFY(std::holds_alternative<WaveError>(result));
        QCOMPARE(std::get<WaveError>(result).description, description);
    }

    void adpcmDecodesKnownBlocks_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("data");
        // In the mono row the codes 1, 2 and -1 add 16, 32 and -16 to 100 at step 16, giving 116,
        // 148 and 132. Code -8 then subtracts 128 and raises the step to 48, so code 7 adds 336
        // and reaches 340. In the stereo row the left code 1 gives 10 + 16 = 26; the right
        // channel's predictor 2 predicts 0, so code -1 at step 32 gives -32.
        QTest::addColumn<QList<int>>("expected");
        // Predictor 0 (256, 0) repeats the last sample; codes are signed,
        // high nibble first; the step adapts by the standard table.
        QTest::newRow("mono: sample 2 first, then sample 1, then the codes")
            << 1 << QByteArray(adpcmMonoHeader(0, 16, 100, 50) + "\x12\xF8\x70")
            << QList<int> {50, 100, 116, 148, 132, 4, 340, 340};
        // Header fields alternate between the channels; each code byte
        // holds the left code high and the right code low.
        QTest::newRow("stereo: fields and codes alternate left, right")
            << 2
            << QByteArray(QByteArray("\x00\x02", 2) + u16(16) + u16(32) + u16(10) + u16(quint16(-20)) + u16(5)
                          + u16(quint16(-10)) + "\x1F")
            << QList<int> {5, -10, 10, -20, 26, -32};
        // The prediction is (512 * 20 - 256 * 10) / 256 = 30, then 40 from 30 and 20. Both codes
        // are zero and add nothing.
        QTest::newRow("predictor 1 (512, -256) extends the line")
            << 1 << QByteArray(adpcmMonoHeader(1, 16, 20, 10) + QByteArray(1, '\0'))
            << QList<int> {10, 20, 30, 40};
    }
    void adpcmDecodesKnownBlocks()
    {
        QFETCH(int, channels);
        QFETCH(QByteArray, data);
        QFETCH(QList<int>, expected);
        const auto &table = ms_adpcm::standardCoefficients();
        // The block size of 256 is far more than the rows supply, so they also check that a short
        // last block is decoded as far as it goes.
        const auto decoded = ms_adpcm::decode(reinterpret_cast<const uint8_t *>(data.constData()),
                                              std::size_t(data.size()), channels, 256,
                                              {table.begin(), table.end()});
        QVERIFY(decoded.has_value());
        QCOMPARE(QList<int>(decoded->begin(), decoded->end()), expected);
    }

    void adpcmRoundTripKeepsTheSound_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("blockAlign");
        QTest::addColumn<int>("frames");
        // A block of this size holds 500 frames, 2 in the header and 2 in each of the other 249
        // bytes, so 2000 frames fill four blocks exactly.
        QTest::newRow("mono, 256-byte blocks, several blocks") << 1 << 256 << 2000;
        QTest::newRow("stereo, one 1024-byte block, partly filled") << 2 << 1024 << 679;
        QTest::newRow("stereo, several 512-byte blocks") << 2 << 512 << 3000;
    }
    void adpcmRoundTripKeepsTheSound()
    {
        QFETCH(int, channels);
        QFETCH(int, blockAlign);
        QFETCH(int, frames);
        std::vector<int16_t> original;
        for (int i = 0; i < frames; ++i) {
            const double t = i / 22050.0;
            for (int c = 0; c < channels; ++c) {
                // Each channel has its own pitch, so swapped or mixed channels would ruin the
                // ratio measured below.
                const double f = c == 0 ? 440.0 : 1250.0;
                original.push_back(int16_t(12000 * std::sin(2 * std::numbers::pi * f * t) * std::exp(-t * 8)));
            }
        }
        const auto bytes = ms_adpcm::encode(original, channels, blockAlign);
        const int perBlock = ms_adpcm::framesPerBlock(blockAlign, channels);
        // Rounds up, as a partly filled block still takes its full size: 679 frames at 1012 per
        // block need one block.
        const int blocks = (frames + perBlock - 1) / perBlock;
        QCOMPARE(int(bytes.size()), blocks * blockAlign);
        const auto &table = ms_adpcm::standardCoefficients();
        const auto decoded = ms_adpcm::decode(bytes.data(), bytes.size(), channels, blockAlign,
                                              {table.begin(), table.end()});
        QVERIFY(decoded.has_value());
        // The decoder returns whole blocks with the padding included, here 2024 samples for the
        // 1358 that went into the 1024-byte block.
        QCOMPARE(int(decoded->size()), blocks * perBlock * channels);
        const double snr = snrDb(original, *decoded);
        // ADPCM loses detail, so the samples are not compared for equality. 20 dB means that the
        // error has less than a hundredth of the signal's energy.
        QVERIFY2(snr > 20.0, qPrintable(QString::number(snr)));
    }
};

QTEST_GUILESS_MAIN(WaveSoundTest)
#include "wave_sound_test.moc"
