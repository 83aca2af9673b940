#pragma once
// RIFF/WAVE images: reading one into decoded samples. Understands 8-bit
// unsigned and 16-bit signed PCM and Microsoft ADPCM, mono or stereo; chunks
// other than "fmt " and "data" (LIST, display chunks...) are skipped.
#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

// A decoded sound: interleaved samples in -1..1.
struct Pcm {
    int sampleRate = 0;
    int channels = 0;
    QList<float> samples;

    qint64 frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // The playing time rounded up to whole milliseconds, so a wait of this
    // length covers the whole sound.
    int lengthMs() const;
};

// Why an image could not be read, in words for the user.
struct WaveError {
    QString description;
};

using WaveResult = std::variant<Pcm, WaveError>;

WaveResult decode_wave(const QByteArray &image);
