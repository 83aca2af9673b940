#pragma once
// Plays one decoded sound effect into a stereo float stream at the stream's
// own rate (linear interpolation), adding to what is already there. A sound
// that is cut off fades out over a few milliseconds instead of clicking.
// Used on the audio thread only; it allocates nothing while mixing.
#include <QtGlobal>
#include <memory>

struct Pcm;

class EffectPlayer {
public:
    static constexpr double kFadeSeconds = 0.003;

    // Starts pcm from its beginning, cutting off whatever was playing.
    void start(std::shared_ptr<const Pcm> pcm);
    // Cuts off the sound playing.
    void stop();
    bool active() const { return current_.pcm != nullptr || fading_.pcm != nullptr; }

    // Adds the next frames of the effect to left and right.
    void mixInto(float *left, float *right, int frames, double outputRate);

private:
    struct Voice {
        std::shared_ptr<const Pcm> pcm;
        double position = 0.0;   // in frames of the sound

        float sampleAt(qint64 frame, int channel) const;
        // Mixes up to frames frames with a gain going from gain by
        // gainStep per frame; false once the sound has ended.
        bool mix(float *left, float *right, int frames, double outputRate, float gain, float gainStep);
    };

    void fadeOutCurrent();

    Voice current_;
    Voice fading_;
    int fadeLeft_ = -1;   // frames of the fade still to play; -1: not begun
    int fadeTotal_ = 1;
};
