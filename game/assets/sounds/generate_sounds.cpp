// Makes the game's six wave sounds from scratch and writes them as
// 101.wav ... 106.wav into the folder given on the command line. Every
// sample is computed, so the output is the same on every build.
#include "riff_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Signal = std::vector<float>;

// Reproducible white noise in -1..1.
class Noise {
public:
    // A linear congruential step that relies on 32-bit wrap-around. The low 8 bits are dropped;
    // the other 24 fit a float exactly, and dividing by 2^23 and subtracting 1 maps 0 to -1 and
    // the largest value to just under 1. The start state is fixed, so each new Noise repeats the
    // same sequence.
    float next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

// A rise of attack seconds, then an exponential fall with time constant
// decay, and a short fade to zero over the last release seconds of length.
double envelope(double t, double length, double attack, double decay, double release)
{
    // A zero attack, decay or release sets its factor to 1, which also avoids dividing by zero.
    // With an attack of 0.01, t = 0.005 gives a rise of 0.5; the fall starts once the attack is
    // over.
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = decay > 0.0 ? std::exp(-std::max(0.0, t - attack) / decay) : 1.0;
    const double end = release > 0.0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
    return rise * fall * end;
}

// Calls at exactly once per frame, in rising time from 0. tick and noShots depend on that, since
// their functions carry noise state or phase from one call to the next.
Signal render(int frames, int rate, const std::function<double(double)> &at)
{
    Signal out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<float>(at(static_cast<double>(i) / rate));
    return out;
}

// The signal scaled so its loudest sample is peak.
Signal normalized(Signal signal, float peak)
{
    float loudest = 0.0f;
    for (float s : signal)
        loudest = std::max(loudest, std::abs(s));
    // An all-zero signal has no peak to scale by and is returned as it is.
    if (loudest > 0.0f) {
        for (float &s : signal)
            s *= peak / loudest;
    }
    return signal;
}

// Band-limited sawtooth-like tone: the first partials at 1/n.
double brass(double phase, int partials, double nyquist, double frequency)
{
    double sum = 0.0;
    // Partials at or above nyquist would fold back as false tones, so the sum stops there. The
    // fanfare's highest note, 84 at about 1046.5 Hz, keeps all 8: 8 * 1046.5 = 8372, below 11025.
    for (int n = 1; n <= partials && n * frequency < nyquist; ++n)
        sum += std::sin(phase * n) / n;
    return sum;
}

double noteFrequency(int midiNote)
{
    // Equal temperament around note 69 at 440 Hz, where 12 steps double the frequency. Note 88 is
    // 19 steps up: 440 * 2^(19/12), about 1318.5 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// 101: a short, low, rough buzz.
Signal wrongAnswer()
{
    constexpr int rate = 11025, frames = 1714;
    const double length = double(frames) / rate;
    return render(frames, rate, [&](double t) {
        // The two fundamentals lie 6.5 Hz apart, which makes about one beat in the sound's 0.155
        // s; their upper partials beat faster and give the roughness.
        const double a = brass(kTwoPi * 110.0 * t, 12, rate / 2.0, 110.0);
        const double b = brass(kTwoPi * 116.5 * t, 12, rate / 2.0, 116.5);
        return 0.32 * (a + b) * envelope(t, length, 0.004, 0.0, 0.03);
    });
}

// 102: a bright bell-like ding.
Signal rightAnswer()
{
    constexpr int rate = 11025, frames = 1793;
    const double length = double(frames) / rate;
    const double f = noteFrequency(88);   // E6
    return render(frames, rate, [&](double t) {
        const double body = std::sin(kTwoPi * f * t) * envelope(t, length, 0.002, 0.09, 0.02);
        const double shine = 0.35 * std::sin(kTwoPi * 2.0 * f * t) * envelope(t, length, 0.001, 0.035, 0.02);
        const double strike = 0.2 * std::sin(kTwoPi * 2.76 * f * t) * envelope(t, length, 0.001, 0.012, 0.02);
        return 0.6 * (body + shine + strike);
    });
}

struct FanfareNote {
    double start;
    double length;
    int note;
    double pan;    // 0 left .. 1 right
    double gain;   // the melody stands out; the chord's four voices share
};

// 103: a short rising fanfare ending on a held major chord, in stereo.
Signal fanfare()
{
    constexpr int rate = 22050, frames = 42752;
    const double end = double(frames) / rate;
    // Times are in seconds. The last four notes start together at 0.84 and take their length from
    // end, so the chord lasts until the final frame.
    const std::vector<FanfareNote> notes = {
        {0.00, 0.13, 67, 0.5, 1.6}, {0.14, 0.13, 72, 0.5, 1.6}, {0.28, 0.13, 76, 0.5, 1.6},
        {0.42, 0.26, 79, 0.5, 1.6}, {0.70, 0.12, 76, 0.5, 1.6}, {0.84, end - 0.84, 84, 0.5, 0.7},
        {0.84, end - 0.84, 79, 0.25, 0.6}, {0.84, end - 0.84, 76, 0.75, 0.6}, {0.84, end - 0.84, 72, 0.4, 0.6},
    };
    Signal out(static_cast<std::size_t>(frames) * 2, 0.0f);
    for (const FanfareNote &n : notes) {
        const double f = noteFrequency(n.note);
        // The sum may miss end by a rounding error, hence the small tolerance.
        const bool held = n.start + n.length >= end - 1e-9;
        for (int i = static_cast<int>(n.start * rate); i < frames; ++i) {
            const double t = double(i) / rate - n.start;
            if (t >= n.length)
                break;
            // The held chord swells a little and gets a gentle vibrato.
            const double vibrato = held ? 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3) : 0.0;
            // Dividing by the vibrato's angular rate turns 0.004 into a relative pitch change: f
            // sways by about 0.4 % either way, in full after 0.3 s.
            const double phase = kTwoPi * f * (t + vibrato / (kTwoPi * 5.5));
            const double level = held ? envelope(t, n.length, 0.03, 0.9, 0.35) : envelope(t, n.length, 0.01, 0.3, 0.03);
            const double v = n.gain * brass(phase, 8, rate / 2.0, f) * level;
            // Samples are interleaved left, right. Adding lets the chord's voices overlap, and the
            // sum may pass 1 because normalized scales it later. A pan of 0.25 puts 0.75 of the
            // voice on the left and 0.25 on the right.
            out[2 * static_cast<std::size_t>(i)] += static_cast<float>(v * (1.0 - n.pan));
            out[2 * static_cast<std::size_t>(i) + 1] += static_cast<float>(v * n.pan);
        }
    }
    return out;
}

// 104: a short woody tick.
Signal tick()
{
    constexpr int rate = 22050, frames = 1397;
    const double length = double(frames) / rate;
    Noise noise;
    return render(frames, rate, [&](double t) {
        const double knock = std::sin(kTwoPi * 1800.0 * t) * envelope(t, length, 0.0005, 0.009, 0.01);
        const double body = 0.5 * std::sin(kTwoPi * 620.0 * t) * envelope(t, length, 0.0005, 0.016, 0.01);
        const double snap = 0.3 * noise.next() * envelope(t, length, 0.0, 0.002, 0.0);
        return 0.55 * (knock + body + snap);
    });
}

// 105: a tone falling by two octaves, fading out.
Signal noShots()
{
    constexpr int rate = 22050, frames = 6552;
    const double length = double(frames) / rate;
    double phase = 0.0;
    return render(frames, rate, [&](double t) {
        const double f = 880.0 * std::pow(0.25, t / length);
        // The phase is summed step by step because f changes from frame to frame; the sine of f
        // times t would not sound at the pitch f. The fall runs from 880 Hz to nearly 220 Hz.
        phase += kTwoPi * f / rate;
        const double tone = std::sin(phase) + 0.3 * std::sin(3.0 * phase) + 0.12 * std::sin(5.0 * phase);
        return 0.42 * tone * envelope(t, length, 0.005, 0.25, 0.05);
    });
}

// 106: a very short, soft click, slightly wider on the right.
Signal click()
{
    constexpr int rate = 22050, frames = 679;
    const double length = double(frames) / rate;
    Noise noise;
    double smooth = 0.0;
    Signal out;
    out.reserve(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // A one-pole low-pass: each step moves 35 % of the way to the new noise value, which
        // softens the high frequencies.
        smooth += 0.35 * (noise.next() - smooth);
        const double v = (0.5 * std::sin(kTwoPi * 1400.0 * t) * envelope(t, length, 0.0003, 0.004, 0.005)
                          + 0.4 * smooth * envelope(t, length, 0.0, 0.0015, 0.005));
        // Both channels carry the same wave at different levels. normalized scales by the louder
        // left one, so with a peak of 0.3 the right reaches about 0.265.
        out.push_back(static_cast<float>(0.34 * v));
        out.push_back(static_cast<float>(0.30 * v));
    }
    return out;
}

riff_writer::Info info(riff_writer::Info::Place place, const std::string &name)
{
    return {place, {{"INAM", name}, {"ISFT", "Clefstorm sound generator"}}};
}

bool write(const std::string &folder, int id, const std::vector<uint8_t> &bytes)
{
    const std::string path = folder + "/" + std::to_string(id) + ".wav";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    using Place = riff_writer::Info::Place;
    const std::string folder = argv[1];
    // The && chain stops at the first failure, so later sounds are not written and the exit code
    // is 1. The channel counts and rates repeat those inside each sound function and must match
    // them, or the sound plays at the wrong speed.
    const bool ok =
        write(folder, 101, riff_writer::pcm8(normalized(wrongAnswer(), 0.55f), 1, 11025, info(Place::AfterData, "Wrong answer")))
        && write(folder, 102, riff_writer::pcm8(normalized(rightAnswer(), 0.7f), 1, 11025, {}))
        && write(folder, 103, riff_writer::pcm16(normalized(fanfare(), 0.7f), 2, 22050, info(Place::BeforeData, "Game over")))
        && write(folder, 104, riff_writer::pcm16(normalized(tick(), 0.6f), 1, 22050, {}))
        && write(folder, 105, riff_writer::pcm16(normalized(noShots(), 0.55f), 1, 22050, info(Place::BeforeData, "No shots left")))
        && write(folder, 106, riff_writer::msAdpcm(normalized(click(), 0.3f), 2, 22050, 1024, info(Place::AfterData, "Click")));
    return ok ? 0 : 1;
}
