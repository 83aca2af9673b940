#pragma once
// Builds small RIFF/WAVE images for the decoder tests, correct or broken
// on purpose.
#include <QByteArray>
#include <QtEndian>

namespace wave_image {

inline QByteArray u16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    QByteArray c = id + u32(quint32(body.size())) + body;
    if (body.size() % 2)
        c.append('\0');
    return c;
}

inline QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + u32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

inline QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits,
                      const QByteArray &extra = {})
{
    const quint16 align = quint16(channels * (bits == 4 ? 256 : bits / 8));
    return chunk("fmt ", u16(tag) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits)
                             + extra);
}

// An 8-bit mono image of the given bytes, 11025 Hz.
inline QByteArray pcm8(const QByteArray &samples)
{
    return riff(fmt(1, 1, 11025, 8) + chunk("data", samples));
}

} // namespace wave_image
