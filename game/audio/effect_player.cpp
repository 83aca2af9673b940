/*
 * Mixes the current sound and at most one fading one into a stereo buffer, stepping through each
 * at its own rate. Starting and stopping only move voices about; mixInto does the sampling and
 * times the fade. A finished voice drops its pcm, which active() looks at.
 */
#include "effect_player.h"

#include "wave_sound.h"

#include <algorithm>
#include <cmath>

void EffectPlayer::fadeOutCurrent()
{
    if (current_.pcm) {
        fading_ = std::move(current_);
        // The fade length depends on the output rate, which only mixInto knows, so -1 has it set
        // there.
        fadeLeft_ = -1;
    }
    current_ = {};
}

void EffectPlayer::start(std::shared_ptr<const Pcm> pcm)
{
    fadeOutCurrent();
    if (pcm && pcm->frames() > 0 && pcm->sampleRate > 0)
        current_.pcm = std::move(pcm);
}

void EffectPlayer::stop()
{
    fadeOutCurrent();
}

float EffectPlayer::Voice::sampleAt(qint64 frame, int channel) const
{
    // The last frame interpolates towards this silence.
    if (frame >= pcm->frames())
        return 0.0f;
    const int source = pcm->channels == 1 ? 0 : channel;
    return pcm->samples[frame * pcm->channels + source];
}

bool EffectPlayer::Voice::mix(float *left, float *right, int frames, double outputRate, float gain,
                              float gainStep)
{
    // A 22050 Hz sound in a 48000 Hz stream advances about 0.46 source frames per output frame.
    const double step = pcm->sampleRate / outputRate;
    const qint64 total = pcm->frames();
    for (int i = 0; i < frames; ++i) {
        const auto whole = static_cast<qint64>(position);
        if (whole >= total || gain <= 0.0f) {
            pcm.reset();
            return false;
        }
        const auto fraction = static_cast<float>(position - static_cast<double>(whole));
        for (int channel = 0; channel < 2; ++channel) {
            const float a = sampleAt(whole, channel);
            const float b = sampleAt(whole + 1, channel);
            (channel == 0 ? left : right)[i] += gain * (a + (b - a) * fraction);
        }
        position += step;
        gain += gainStep;
    }
    return true;
}

void EffectPlayer::mixInto(float *left, float *right, int frames, double outputRate)
{
    if (outputRate <= 0.0)
        return;
    if (fading_.pcm) {
        if (fadeLeft_ < 0)
            fadeLeft_ = fadeTotal_ = std::max(1, static_cast<int>(kFadeSeconds * outputRate));
        const int n = std::min(frames, fadeLeft_);
        // A fade may span calls: of 144 frames at 48000 Hz, a 64-frame block leaves 80, so the
        // next starts at gain 80/144.
        const float gain = static_cast<float>(fadeLeft_) / static_cast<float>(fadeTotal_);
        fading_.mix(left, right, n, outputRate, gain, -1.0f / static_cast<float>(fadeTotal_));
        fadeLeft_ -= n;
        if (fadeLeft_ <= 0)
            fading_.pcm.reset();
    }
    if (current_.pcm)
        current_.mix(left, right, frames, outputRate, 1.0f, 0.0f);
}
