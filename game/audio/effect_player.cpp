#include "effect_player.h"

#include "wave_sound.h"

#include <cmath>

void EffectPlayer::start(std::shared_ptr<const Pcm> pcm)
{
    pcm_ = (pcm && pcm->frames() > 0 && pcm->sampleRate > 0) ? std::move(pcm) : nullptr;
    position_ = 0.0;
}

void EffectPlayer::stop()
{
    pcm_.reset();
    position_ = 0.0;
}

float EffectPlayer::sampleAt(qint64 frame, int channel) const
{
    if (frame >= pcm_->frames())
        return 0.0f;
    const int source = pcm_->channels == 1 ? 0 : channel;
    return pcm_->samples[frame * pcm_->channels + source];
}

void EffectPlayer::mixInto(float *left, float *right, int frames, double outputRate)
{
    if (!pcm_ || outputRate <= 0.0)
        return;
    const double step = pcm_->sampleRate / outputRate;
    const qint64 total = pcm_->frames();
    for (int i = 0; i < frames; ++i) {
        const auto whole = static_cast<qint64>(position_);
        if (whole >= total) {
            stop();
            return;
        }
        const auto fraction = static_cast<float>(position_ - static_cast<double>(whole));
        for (int channel = 0; channel < 2; ++channel) {
            const float a = sampleAt(whole, channel);
            const float b = sampleAt(whole + 1, channel);
            (channel == 0 ? left : right)[i] += a + (b - a) * fraction;
        }
        position_ += step;
    }
}
