/*
 * Turns a RIFF/WAVE image held in memory into float samples. decode_wave() first splits the image
 * into chunks, then reads the format, then runs the PCM or the ADPCM decoder, and returns the
 * first WaveError it meets. The chunks are views into the caller's image, not copies, so the image
 * must outlive them.
 */
#include "wave_sound.h"

#include "ms_adpcm.h"

#include <QtEndian>

#include <cmath>
#include <optional>

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatMsAdpcm = 2;

struct Format {
    quint16 tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    std::vector<ms_adpcm::Coefficient> coefficients;
};

struct Chunks {
    QByteArrayView fmt;
    QByteArrayView data;
    // Stays unset without a fact chunk of at least 4 bytes. It can only shorten the sound: with
    // 500 decoded frames, a value of 450 drops the last 50, while 600 changes nothing.
    std::optional<quint32> factFrames;
    bool hasFmt = false;
    bool hasData = false;
};

// Reads without a bounds check, as u32() does; callers compare the length first.
quint16 u16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 u32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

WaveError error(const char *text)
{
    return WaveError {QString::fromLatin1(text)};
}

std::variant<Chunks, WaveError> readChunks(QByteArrayView image)
{
    if (image.size() < 12 || !image.startsWith("RIFF") || image.sliced(8, 4) != "WAVE")
        return error("The sound is not a RIFF/WAVE image.");
    // The RIFF size leaves out its own 8-byte header, so a 44-byte image declares 36. The sum is
    // made in 64 bits because a size near the 32-bit limit would wrap. Bytes after the declared
    // end are ignored.
    const qint64 declaredEnd = qint64(u32(image, 4)) + 8;
    if (declaredEnd > image.size())
        return error("The sound image is truncated.");
    Chunks chunks;
    qsizetype at = 12;
    while (at + 8 <= declaredEnd) {
        const QByteArrayView id = image.sliced(at, 4);
        const qint64 size = u32(image, at + 4);
        // Checked before slicing, so the view below cannot reach past the image and the size can
        // be narrowed.
        if (at + 8 + size > declaredEnd)
            return error("The sound image is truncated.");
        const QByteArrayView body = image.sliced(at + 8, static_cast<qsizetype>(size));
        // The first format and data chunks win and later ones are skipped, whereas a later fact
        // chunk replaces an earlier one.
        if (id == "fmt " && !chunks.hasFmt) {
            chunks.fmt = body;
            chunks.hasFmt = true;
        } else if (id == "data" && !chunks.hasData) {
            chunks.data = body;
            chunks.hasData = true;
        } else if (id == "fact" && size >= 4) {
            chunks.factFrames = u32(body, 0);
        }
        // Chunks are padded to an even length.
        at += 8 + static_cast<qsizetype>(size) + (size & 1);
    }
    if (!chunks.hasFmt)
        return error("The sound has no format chunk.");
    // The flag tells a missing chunk from an empty one; an empty data chunk is accepted and gives
    // a sound of no frames.
    if (!chunks.hasData)
        return error("The sound has no sample data.");
    return chunks;
}

std::variant<Format, WaveError> readFormat(QByteArrayView fmt)
{
    if (fmt.size() < 16)
        return error("The sound's format chunk is too short.");
    Format format;
    format.tag = u16(fmt, 0);
    format.channels = u16(fmt, 2);
    // Capped before the conversion, since a huge unsigned rate could turn negative as an int. The
    // cap still lies above the limit tested below, so such rates are refused.
    format.sampleRate = static_cast<int>(qMin<quint32>(u32(fmt, 4), 1000000));
    format.blockAlign = u16(fmt, 12);
    format.bitsPerSample = u16(fmt, 14);
    if (format.tag != kFormatPcm && format.tag != kFormatMsAdpcm)
        return WaveError {QStringLiteral("The sound's encoding (format %1) is not supported.").arg(format.tag)};
    // At least one channel is guaranteed from here on, and the decoders divide by that number.
    if (format.channels < 1 || format.channels > 2 || format.sampleRate < 1000 || format.sampleRate > 192000)
        return error("The sound's format is not supported.");
    if (format.tag == kFormatPcm) {
        if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
            return WaveError {QStringLiteral("The sound's sample size (%1 bits) is not supported.")
                                  .arg(format.bitsPerSample)};
        return format;
    }
    // Microsoft ADPCM: extra size, frames per block, the predictor table.
    if (format.bitsPerSample != 4 || fmt.size() < 22)
        return error("The sound's ADPCM format is invalid.");
    // The pairs start at byte 22 and take 4 bytes each, so a table of 7 needs a chunk of at least
    // 50 bytes.
    const int coefficientCount = u16(fmt, 20);
    if (coefficientCount < 1 || fmt.size() < 22 + 4 * coefficientCount
        || ms_adpcm::framesPerBlock(format.blockAlign, format.channels) < 2)
        return error("The sound's ADPCM format is invalid.");
    for (int i = 0; i < coefficientCount; ++i) {
        format.coefficients.push_back({static_cast<int16_t>(u16(fmt, 22 + 4 * i)),
                                       static_cast<int16_t>(u16(fmt, 24 + 4 * i))});
    }
    return format;
}

QList<float> decodePcm(const Format &format, QByteArrayView data)
{
    QList<float> samples;
    if (format.bitsPerSample == 8) {
        // Drops an incomplete last frame: 5 bytes of stereo give 4 samples. The 8-bit samples are
        // unsigned around 128, so 0 becomes -1, 128 becomes 0 and 255 about 0.99.
        const qsizetype count = data.size() - data.size() % format.channels;
        samples.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            samples.append((static_cast<quint8>(data[i]) - 128) / 128.0f);
        return samples;
    }
    const qsizetype frameBytes = 2 * format.channels;
    // Counts single samples, but in whole frames only: 10 bytes of stereo hold 2 frames of 4
    // bytes, hence 4 samples, and the last 2 bytes are left out.
    const qsizetype count = (data.size() / frameBytes) * format.channels;
    samples.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        samples.append(static_cast<qint16>(u16(data, 2 * i)) / 32768.0f);
    return samples;
}

std::optional<QList<float>> decodeAdpcm(const Format &format, QByteArrayView data)
{
    const auto decoded = ms_adpcm::decode(reinterpret_cast<const uint8_t *>(data.data()),
                                          static_cast<std::size_t>(data.size()), format.channels,
                                          format.blockAlign, format.coefficients);
    if (!decoded)
        return std::nullopt;
    QList<float> samples;
    samples.reserve(static_cast<qsizetype>(decoded->size()));
    // Scaled by the same divisor as 16-bit PCM, so both encodings play equally loud; -32768
    // becomes exactly -1.
    for (int16_t s : *decoded)
        samples.append(s / 32768.0f);
    return samples;
}

} // namespace

int Pcm::lengthMs() const
{
    if (sampleRate <= 0)
        return 0;
    // Adding sampleRate - 1 rounds the division up: at 22050 Hz, 22050 frames last 1000 ms and
    // 22051 last 1001. frames() is 64 bits wide, which keeps the product from overflowing an int.
    return static_cast<int>((frames() * 1000 + sampleRate - 1) / sampleRate);
}

WaveResult decode_wave(const QByteArray &image)
{
    const auto chunks = readChunks(image);
    if (const auto *failure = std::get_if<WaveError>(&chunks))
        return *failure;
    const Chunks &found = std::get<Chunks>(chunks);
    const auto format = readFormat(found.fmt);
    if (const auto *failure = std::get_if<WaveError>(&format))
        return *failure;
    const Format &f = std::get<Format>(format);

    Pcm pcm;
    pcm.sampleRate = f.sampleRate;
    pcm.channels = f.channels;
    if (f.tag == kFormatPcm) {
        pcm.samples = decodePcm(f, found.data);
    } else {
        auto samples = decodeAdpcm(f, found.data);
        if (!samples)
            return error("The sound's ADPCM data is invalid.");
        pcm.samples = std::move(*samples);
    }
    // The fact chunk tells how many frames are real; the rest is padding.
    if (found.factFrames && qint64(*found.factFrames) < pcm.frames())
        pcm.samples.resize(static_cast<qsizetype>(*found.factFrames) * pcm.channels);
    return pcm;
}
