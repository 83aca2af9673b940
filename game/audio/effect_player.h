#pragma once
// Plays one decoded sound effect into a stereo float stream at the stream's
// own rate (linear interpolation), adding to what is already there. Used on
// the audio thread only; it allocates nothing while mixing.
#include <QtGlobal>
#include <memory>

struct Pcm;

class EffectPlayer {
public:
    // Starts pcm from its beginning, replacing whatever was playing.
    void start(std::shared_ptr<const Pcm> pcm);
    void stop();
    bool active() const { return pcm_ != nullptr; }

    // Adds the next frames of the effect to left and right.
    void mixInto(float *left, float *right, int frames, double outputRate);

private:
    float sampleAt(qint64 frame, int channel) const;

    std::shared_ptr<const Pcm> pcm_;
    double position_ = 0.0;   // in frames of the effect
};
