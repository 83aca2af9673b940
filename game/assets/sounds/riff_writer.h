#pragma once
// Writes RIFF/WAVE images: a format chunk, optional fact and LIST/INFO
// chunks, and the sample data.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace riff_writer {

struct Info {
    // Where the LIST/INFO chunk goes; readers must skip it either way.
    enum class Place { None, BeforeData, AfterData } place = Place::None;
    std::vector<std::pair<std::string, std::string>> fields;   // id ("INAM"), text
};

std::vector<uint8_t> pcm8(const std::vector<float> &samples, int channels, int rate, const Info &info);
std::vector<uint8_t> pcm16(const std::vector<float> &samples, int channels, int rate, const Info &info);
// Microsoft ADPCM in blocks of blockAlign bytes, with a fact chunk holding
// the true number of frames.
std::vector<uint8_t> msAdpcm(const std::vector<float> &samples, int channels, int rate, int blockAlign,
                             const Info &info);

} // namespace riff_writer
