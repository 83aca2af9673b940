/*
 * Turns interleaved 16-bit samples into Microsoft ADPCM blocks and back. Both directions advance a
 * ChannelState through the same apply(), so the encoder predicts from the samples a decoder will
 * rebuild rather than from the originals, and the two stay in step. For each block and channel,
 * encode() tries the standard predictors in full trial runs, then writes the header and the codes
 * of the best one. decode() restores its state from each block's header, so no block depends on
 * the one before it.
 */
#include "ms_adpcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ms_adpcm {

namespace {

// Step multipliers in 1/256, indexed by the raw 4-bit code. Small codes (0 to 3, and 13 to 15,
// which mean -3 to -1) shrink the step to about 0.9; large ones widen it, up to threefold for code
// 8 (-8).
constexpr std::array<int, 16> kAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                             768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kMinStep = 16;

// The running state of one channel. sample1 is the newest sample and sample2 the one before it;
// the header order and the prediction both rely on this.
struct ChannelState {
    int c1 = 0;
    int c2 = 0;
    int step = kMinStep;
    int sample1 = 0;
    int sample2 = 0;

    // The division truncates toward zero; a right shift would round negative sums down and drift
    // from other decoders. With the pair 512, -256 and samples 100 after 90, the result is (51200
    // - 23040) / 256 = 110, the straight line continued.
    int predict() const { return (sample1 * c1 + sample2 * c2) / 256; }

    // Applies one 4-bit code and returns the sample it stands for.
    int apply(int code)
    {
        // The code is a two's complement nibble: 7 stays 7, 8 becomes -8 and 15 becomes -1.
        const int signedCode = code >= 8 ? code - 16 : code;
        const int sample = std::clamp(predict() + signedCode * step, -32768, 32767);
        sample2 = sample1;
        sample1 = sample;
        // The step changes only after the sample is computed, since the code was chosen for the
        // old step. From step 16, code 7 gives 614 * 16 / 256 = 38, while code 0 gives 14, which
        // is raised to 16. The floor also keeps the divisor in choose() above zero.
        step = std::max(kMinStep, kAdaptation[static_cast<std::size_t>(code)] * step / 256);
        return sample;
    }

    // The code whose sample lies nearest to target.
    int choose(int target) const
    {
        const int error = target - predict();
        // With step 16, an error of 100 is 6.25 steps and gives code 6; an error of 200 would need
        // 13 and is held at 7. The mask then stores negatives as nibbles, so -1 becomes 15.
        const int code = std::clamp(static_cast<int>(std::lround(static_cast<double>(error) / step)), -8, 7);
        return code & 0x0F;
    }
};

int16_t readInt16(const uint8_t *p)
{
    // The cast restores the sign: bytes FF FF make 65535, which becomes -1.
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

void writeInt16(std::vector<uint8_t> &out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

int16_t frameSample(const std::vector<int16_t> &interleaved, std::size_t frame, int channels, int channel)
{
    const std::size_t index = frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
    // Frames past the end read as silence, so callers can run over the end of the sound when they
    // fill the last block.
    return index < interleaved.size() ? interleaved[index] : 0;
}

// Squared error of coding frames [first, first + count) of one channel with
// a predictor, starting from a given step.
double trialError(const std::vector<int16_t> &interleaved, std::size_t first, std::size_t count,
                  int channels, int channel, const Coefficient &coefficient, int step)
{
    // Seeded just as the block header will be: the second frame is the newest sample, the first
    // the older one. Both are stored in full and so add no error.
    ChannelState state {coefficient.c1, coefficient.c2, step,
                        frameSample(interleaved, first + 1, channels, channel),
                        frameSample(interleaved, first, channels, channel)};
    double error = 0.0;
    for (std::size_t frame = first + 2; frame < first + count; ++frame) {
        const int target = frameSample(interleaved, frame, channels, channel);
        const double miss = target - state.apply(state.choose(target));
        error += miss * miss;
    }
    return error;
}

int initialStep(const std::vector<int16_t> &interleaved, std::size_t first, int channels, int channel)
{
    // The jump from the second to the third frame, the first one that is coded, sets the scale:
    // 1000 to 1400 gives step 200. The largest jump, 65535, halves to 32767 and still fits the
    // signed header field.
    const int d = std::abs(frameSample(interleaved, first + 2, channels, channel)
                           - frameSample(interleaved, first + 1, channels, channel));
    return std::max(kMinStep, d / 2);
}

} // namespace

const std::array<Coefficient, 7> &standardCoefficients()
{
    static const std::array<Coefficient, 7> table = {
        {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};
    return table;
}

int framesPerBlock(int blockAlign, int channels)
{
    if (channels <= 0)
        return 0;
    const int codeBytes = blockAlign - kHeaderBytesPerChannel * channels;
    // Each code byte holds two samples, and the header's two full samples per channel add 2
    // frames. A 256-byte block holds 249 * 2 + 2 = 500 frames in mono and 242 * 2 / 2 + 2 = 244 in
    // stereo.
    return codeBytes < 0 ? 0 : codeBytes * 2 / channels + 2;
}

std::vector<uint8_t> encode(const std::vector<int16_t> &interleaved, int channels, int blockAlign)
{
    std::vector<uint8_t> out;
    const auto perBlock = static_cast<std::size_t>(framesPerBlock(blockAlign, channels));
    // Also catches a channel count of zero or less, for which framesPerBlock() returns 0, before
    // the division by channels below.
    if (perBlock < 2)
        return out;
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    const auto &table = standardCoefficients();
    for (std::size_t first = 0; first < frames; first += perBlock) {
        std::vector<ChannelState> states(static_cast<std::size_t>(channels));
        std::vector<uint8_t> predictors(static_cast<std::size_t>(channels));
        for (int ch = 0; ch < channels; ++ch) {
            const int step = initialStep(interleaved, first, channels, ch);
            double best = std::numeric_limits<double>::max();
            for (std::size_t p = 0; p < table.size(); ++p) {
                const double error = trialError(interleaved, first, perBlock, channels, ch, table[p], step);
                // The strict comparison keeps the lowest index on a tie, so pure silence uses
                // predictor 0.
                if (error < best) {
                    best = error;
                    predictors[static_cast<std::size_t>(ch)] = static_cast<uint8_t>(p);
                }
            }
            const Coefficient &c = table[predictors[static_cast<std::size_t>(ch)]];
            states[static_cast<std::size_t>(ch)] = {c.c1, c.c2, step,
                                                    frameSample(interleaved, first + 1, channels, ch),
                                                    frameSample(interleaved, first, channels, ch)};
        }
        // The header is grouped by field, not by channel: all predictors, all steps, all newer
        // samples, then all older ones. In stereo these start at bytes 0, 2, 6 and 10.
        const std::size_t blockStart = out.size();
        for (uint8_t p : predictors)
            out.push_back(p);
        for (const auto &s : states)
            writeInt16(out, s.step);
        for (const auto &s : states)
            writeInt16(out, s.sample1);
        for (const auto &s : states)
            writeInt16(out, s.sample2);
        // The first code of a byte goes into the high nibble and the next is merged into the low
        // one. In stereo each byte thus holds one frame, the first channel high.
        bool high = true;
        for (std::size_t frame = first + 2; frame < first + perBlock; ++frame) {
            for (int ch = 0; ch < channels; ++ch) {
                auto &state = states[static_cast<std::size_t>(ch)];
                const int code = state.choose(frameSample(interleaved, frame, channels, ch));
                state.apply(code);
                if (high)
                    out.push_back(static_cast<uint8_t>(code << 4));
                else
                    out.back() = static_cast<uint8_t>(out.back() | code);
                high = !high;
            }
        }
        // Mono and stereo codes fill the block exactly. With more channels a rest can remain: 3
        // channels in 25 bytes leave 4 code bytes but use only 3, and the zero fill keeps the next
        // block aligned.
        out.resize(blockStart + static_cast<std::size_t>(blockAlign), 0);
    }
    return out;
}

std::optional<std::vector<int16_t>> decode(const uint8_t *data, std::size_t size, int channels,
                                           int blockAlign, const std::vector<Coefficient> &coefficients)
{
    std::vector<int16_t> out;
    const auto header = static_cast<std::size_t>(kHeaderBytesPerChannel * channels);
    const auto align = static_cast<std::size_t>(blockAlign);
    if (channels <= 0 || align <= header)
        return std::nullopt;
    // A tail too short for a whole header is ignored. A short block with a header is decoded as
    // far as its bytes go.
    for (std::size_t offset = 0; offset + header <= size; offset += align) {
        const uint8_t *block = data + offset;
        const std::size_t blockSize = std::min(align, size - offset);
        std::vector<ChannelState> states(static_cast<std::size_t>(channels));
        for (int ch = 0; ch < channels; ++ch) {
            const uint8_t predictor = block[ch];
            // The index comes from the data, so it is checked before the lookup; one bad block
            // discards the frames already decoded as well.
            if (predictor >= coefficients.size())
                return std::nullopt;
            auto &s = states[static_cast<std::size_t>(ch)];
            s.c1 = coefficients[predictor].c1;
            s.c2 = coefficients[predictor].c2;
            s.step = readInt16(block + channels + 2 * ch);
            s.sample1 = readInt16(block + 3 * channels + 2 * ch);
            s.sample2 = readInt16(block + 5 * channels + 2 * ch);
        }
        // The older sample comes first in time, although the header stores it last.
        for (const auto &s : states)
            out.push_back(static_cast<int16_t>(s.sample2));
        for (const auto &s : states)
            out.push_back(static_cast<int16_t>(s.sample1));
        int ch = 0;
        for (std::size_t i = header; i < blockSize; ++i) {
            for (int code : {block[i] >> 4, block[i] & 0x0F}) {
                out.push_back(static_cast<int16_t>(states[static_cast<std::size_t>(ch)].apply(code)));
                // Codes take turns between the channels, which leaves the output interleaved; in
                // mono the index stays 0.
                ch = (ch + 1) % channels;
            }
        }
    }
    return out;
}

} // namespace ms_adpcm
