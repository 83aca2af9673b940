/*
 * Turns float samples into complete wave images in memory. pcm8, pcm16 and msAdpcm each clamp and
 * convert the samples, build a format body and hand it with the data to image, which lays out the
 * chunks through putChunk and puts the RIFF header in front. Header numbers go through put16 and
 * put32, which emit the low byte first whatever the host's byte order.
 */
#include "riff_writer.h"

#include "audio/ms_adpcm.h"

#include <algorithm>
#include <cmath>

namespace riff_writer {

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes &out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void put32(Bytes &out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

// The size field leaves out the pad byte that keeps the next chunk on an even offset: a 5-byte
// body is stored as size 5 but takes 6 bytes. id must have at least four characters.
void putChunk(Bytes &out, const char *id, const Bytes &body)
{
    out.insert(out.end(), id, id + 4);
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2)
        out.push_back(0);
}

Bytes infoList(const Info &info)
{
    Bytes body = {'I', 'N', 'F', 'O'};
    for (const auto &[id, text] : info.fields) {
        Bytes value(text.begin(), text.end());
        value.push_back(0);
        putChunk(body, id.c_str(), value);
    }
    return body;
}

Bytes image(const Bytes &fmt, const Bytes *fact, const Bytes &data, const Info &info)
{
    Bytes chunks;
    putChunk(chunks, "fmt ", fmt);
    if (fact)
        putChunk(chunks, "fact", *fact);
    if (info.place == Info::Place::BeforeData)
        putChunk(chunks, "LIST", infoList(info));
    putChunk(chunks, "data", data);
    if (info.place == Info::Place::AfterData)
        putChunk(chunks, "LIST", infoList(info));
    Bytes out = {'R', 'I', 'F', 'F'};
    // The size counts what follows it: the four letters WAVE and all the chunks.
    put32(out, static_cast<uint32_t>(chunks.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

Bytes pcmFormat(int channels, int rate, int bits)
{
    const int blockAlign = channels * bits / 8;
    Bytes fmt;
    put16(fmt, 1);
    put16(fmt, channels);
    put32(fmt, static_cast<uint32_t>(rate));
    put32(fmt, static_cast<uint32_t>(rate * blockAlign));
    put16(fmt, blockAlign);
    put16(fmt, bits);
    return fmt;
}

int16_t toInt16(float sample)
{
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

Bytes pcm8(const std::vector<float> &samples, int channels, int rate, const Info &info)
{
    Bytes data;
    // 8-bit wave samples are unsigned with silence at 128, so -1..1 becomes 1..255.
    for (float s : samples)
        data.push_back(static_cast<uint8_t>(std::lround(128.0f + std::clamp(s, -1.0f, 1.0f) * 127.0f)));
    return image(pcmFormat(channels, rate, 8), nullptr, data, info);
}

Bytes pcm16(const std::vector<float> &samples, int channels, int rate, const Info &info)
{
    Bytes data;
    for (float s : samples)
        put16(data, toInt16(s));
    return image(pcmFormat(channels, rate, 16), nullptr, data, info);
}

Bytes msAdpcm(const std::vector<float> &samples, int channels, int rate, int blockAlign, const Info &info)
{
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples)
        pcm.push_back(toInt16(s));
    const int perBlock = ms_adpcm::framesPerBlock(blockAlign, channels);
    const auto &coefficients = ms_adpcm::standardCoefficients();

    Bytes fmt;
    put16(fmt, 2);
    put16(fmt, channels);
    put32(fmt, static_cast<uint32_t>(rate));
    // Average bytes per second: blocks per second times block size. The product is taken in 64
    // bits so that it cannot overflow an int before the division.
    put32(fmt, static_cast<uint32_t>(static_cast<int64_t>(rate) * blockAlign / perBlock));
    put16(fmt, blockAlign);
    put16(fmt, 4);
    // The number of format bytes after this field: 2 for perBlock, 2 for the pair count and 4 for
    // each coefficient pair.
    put16(fmt, 4 + 4 * static_cast<int>(coefficients.size()));
    put16(fmt, perBlock);
    put16(fmt, static_cast<int>(coefficients.size()));
    for (const auto &c : coefficients) {
        put16(fmt, c.c1);
        put16(fmt, c.c2);
    }
    Bytes fact;
    // Counts frames, not samples: a stereo sound of 1358 samples stores 679.
    put32(fact, static_cast<uint32_t>(samples.size() / static_cast<std::size_t>(channels)));
    return image(fmt, &fact, ms_adpcm::encode(pcm, channels, blockAlign), info);
}

} // namespace riff_writer
