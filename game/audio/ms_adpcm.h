#pragma once
// Microsoft ADPCM (WAVE format tag 2): 4 bits per sample, blocks that each
// start with a header of predictor index, step and two full samples per
// channel. Plain C++ so the sound generator can use it as well.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ms_adpcm {

struct Coefficient {
    int16_t c1;
    int16_t c2;
};

// The seven predictor pairs every encoder writes into the format chunk.
const std::array<Coefficient, 7> &standardCoefficients();

// Header bytes of one block per channel.
constexpr int kHeaderBytesPerChannel = 7;

// Frames held by a block of blockAlign bytes.
int framesPerBlock(int blockAlign, int channels);

// Encodes interleaved 16-bit frames into whole blocks of blockAlign bytes
// (the last one padded), choosing the best predictor for each block.
std::vector<uint8_t> encode(const std::vector<int16_t> &interleaved, int channels, int blockAlign);

// Decodes the blocks of data (the last may be short) into interleaved
// 16-bit frames; nothing when a block names a predictor that is not there.
std::optional<std::vector<int16_t>> decode(const uint8_t *data, std::size_t size, int channels,
                                           int blockAlign, const std::vector<Coefficient> &coefficients);

} // namespace ms_adpcm
