/*
 * Decodes interleaved little-endian WAV sample bytes into separate float channels. The constructor
 * copies the encoding, channel count and bytes per sample from a WaveFileLayout. decode then walks
 * frame by frame and, for each sample, picks widenedInteger or floatingSample. It writes only the
 * channels the caller has room for, but checks every channel for finiteness.
 */
#include "modules/WaveSampleDecoder.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// JUCE's scale from a 32-bit integer sample to a float, 1 / 0x7fffffff rounded to float: 2^-31.
constexpr float integerScale = 1.0f / (float) 0x7fffffff;

// The sample widened to a 32-bit integer, its most significant bits first, as JUCE widens it.
std::int32_t widenedInteger (const unsigned char* bytes, int bytesPerSample) noexcept
{
    std::uint32_t value = 0;
    switch (bytesPerSample)
    {
        // 8-bit samples are unsigned: subtracting 128 centres them, then the byte goes to the top.
        // For example, 0xff becomes 0x7f000000 and 0x00 becomes 0x80000000, the most negative
        // value.
        case 1: value = (std::uint32_t) (std::uint8_t) (bytes[0] - 128) << 24; break;
        // The little-endian bytes fill the top bits and the low bits stay zero, so 16-bit 0x7fff
        // widens to 0x7fff0000.
        case 2: value = ((std::uint32_t) bytes[0] << 16) | ((std::uint32_t) bytes[1] << 24); break;
        case 3: value = ((std::uint32_t) bytes[0] << 8) | ((std::uint32_t) bytes[1] << 16) | ((std::uint32_t) bytes[2] << 24); break;
        // Four bytes: readFormat admits integer samples of 8, 16, 24 or 32 bits only.
        default:
            value = (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16)
                    | ((std::uint32_t) bytes[3] << 24);
            break;
    }
    return (std::int32_t) value;
}

float floatingSample (const unsigned char* bytes, int bytesPerSample) noexcept
{
    if (bytesPerSample == 4)
    {
        const std::uint32_t bits = (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8)
                                   | ((std::uint32_t) bytes[2] << 16) | ((std::uint32_t) bytes[3] << 24);
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    std::uint64_t bits = 0;
    // Builds the 64-bit pattern from the most significant byte, bytes[7], down to bytes[0].
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double value;
    std::memcpy (&value, &bits, sizeof (value));
    return (float) value;
}
} // namespace

WaveSampleDecoder::WaveSampleDecoder (const WaveFileLayout& layout) noexcept
    : encoding (layout.encoding), numChannels (layout.numChannels), bytesPerSample (layout.bitsPerSample / 8)
{
}

bool WaveSampleDecoder::decode (const unsigned char* frames, int numFrames, float* const* destinations,
                                int numDestinations, int destinationOffset) const noexcept
{
    bool allFinite = true;

    for (int frame = 0; frame < numFrames; ++frame)
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            // Offset in bytes, computed in size_t; for example, frame 2, channel 1 of stereo
            // 24-bit is (2 * 2 + 1) * 3 = 15.
            const auto* bytes = frames + ((std::size_t) frame * (std::size_t) numChannels + (std::size_t) channel) * (std::size_t) bytesPerSample;
            const float value = encoding == WaveFileLayout::Encoding::integer
                                    ? (float) widenedInteger (bytes, bytesPerSample) * integerScale
                                    : floatingSample (bytes, bytesPerSample);

            // Every channel counts toward the result, including channels that are not written
            // below.
            allFinite = allFinite && std::isfinite (value);
            // Channels past numDestinations are decoded and checked but dropped.
            if (channel < numDestinations)
                destinations[channel][destinationOffset + frame] = value;
        }
    }

    return allFinite;
}
