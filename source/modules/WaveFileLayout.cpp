#include "modules/WaveFileLayout.h"

#include <array>
#include <cstring>

namespace
{
std::uint32_t little32 (const unsigned char* bytes)
{
    return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16)
           | ((std::uint32_t) bytes[3] << 24);
}

std::uint16_t little16 (const unsigned char* bytes) { return (std::uint16_t) (bytes[0] | (bytes[1] << 8)); }

bool isTag (const unsigned char* bytes, const char* tag) { return std::memcmp (bytes, tag, 4) == 0; }

constexpr std::uint16_t formatPcm = 1, formatFloat = 3, formatExtensible = 0xfffe;

// The sub-format GUIDs of WAVE_FORMAT_EXTENSIBLE as they lie in the file (little-endian fields).
constexpr std::array<unsigned char, 16> guidPcm { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                  0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
constexpr std::array<unsigned char, 16> guidFloat { 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                    0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
// Ambisonic B-format in integer PCM, which JUCE reads as plain PCM.
constexpr std::array<unsigned char, 16> guidAmbisonicPcm { 0x01, 0x00, 0x00, 0x00, 0x21, 0x07, 0xd3, 0x11,
                                                           0x86, 0x44, 0xc8, 0xc1, 0xca, 0x00, 0x00, 0x00 };

bool isGuid (const unsigned char* bytes, const std::array<unsigned char, 16>& guid)
{
    return std::memcmp (bytes, guid.data(), guid.size()) == 0;
}

using Refusal = WaveFileLayout::Refusal;
using Encoding = WaveFileLayout::Encoding;

// Reads the encoding out of a format chunk's body (at least 16 bytes, at most 40 given).
Refusal readFormat (const unsigned char* body, std::uint32_t size, WaveFileLayout& layout)
{
    auto tag = little16 (body);
    const int channels = little16 (body + 2);
    // Read as a signed number, as JUCE does: a header past 2^31 says a negative rate.
    layout.sampleRate = (double) (std::int32_t) little32 (body + 4);
    const int bits = little16 (body + 14);

    if (tag == formatExtensible)
    {
        if (size < 40)
            return Refusal::unsupportedEncoding;

        const auto* subFormat = body + 24;
        if (isGuid (subFormat, guidPcm) || isGuid (subFormat, guidAmbisonicPcm))
            tag = formatPcm;
        else if (isGuid (subFormat, guidFloat))
            tag = formatFloat;
        else
            return Refusal::unsupportedEncoding;
    }

    if (tag == formatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        layout.encoding = Encoding::integer;
    else if (tag == formatFloat && (bits == 32 || bits == 64))
        layout.encoding = Encoding::floatingPoint;
    else
        return Refusal::unsupportedEncoding;

    if (channels < 1 || channels > WaveFileLayout::maxChannels)
        return Refusal::unsupportedChannels;

    layout.numChannels = channels;
    layout.bitsPerSample = bits;
    // The frame size follows from the channels and bits, as JUCE reads it; the header's own
    // block alignment is not trusted.
    layout.bytesPerFrame = channels * bits / 8;
    return Refusal::none;
}
} // namespace

WaveFileLayout WaveFileLayout::find (std::uint64_t fileSize, const ReadAt& readAt)
{
    WaveFileLayout layout;
    auto refuse = [&layout] (Refusal why) {
        layout.refusal = why;
        return layout;
    };

    unsigned char header[12];
    if (fileSize < sizeof (header) || ! readAt (0, header, sizeof (header)))
        return refuse (Refusal::notRiffWave);
    if (! isTag (header, "RIFF") || ! isTag (header + 8, "WAVE"))
        return refuse (Refusal::notRiffWave);

    // Chunks after the RIFF chunk's end are not part of the file's sound (JUCE stops there too);
    // a RIFF size larger than the file, common in files written by streaming recorders, only
    // means that every chunk up to the file's end is read.
    const std::uint64_t riffEnd = 8 + (std::uint64_t) little32 (header + 4);
    const std::uint64_t chunksEnd = riffEnd < fileSize ? riffEnd : fileSize;

    bool haveFormat = false, haveData = false;
    std::uint64_t dataBytes = 0;

    for (std::uint64_t position = sizeof (header); position + 8 <= chunksEnd;)
    {
        unsigned char chunkHeader[8];
        if (! readAt (position, chunkHeader, sizeof (chunkHeader)))
            return refuse (Refusal::readFailed);

        const std::uint32_t size = little32 (chunkHeader + 4);
        const std::uint64_t bodyStart = position + 8;
        const std::uint64_t bodyEnd = bodyStart + size;
        if (bodyEnd > fileSize)
            return refuse (Refusal::chunkPastEnd);

        if (isTag (chunkHeader, "fmt "))
        {
            if (haveFormat)
                return refuse (Refusal::repeatedChunk);
            if (size < 16)
                return refuse (Refusal::unsupportedEncoding);

            unsigned char body[40] {};
            const std::size_t toRead = size < sizeof (body) ? size : sizeof (body);
            if (! readAt (bodyStart, body, toRead))
                return refuse (Refusal::readFailed);
            if (const auto why = readFormat (body, size, layout); why != Refusal::none)
                return refuse (why);
            haveFormat = true;
        }
        else if (isTag (chunkHeader, "data"))
        {
            if (haveData)
                return refuse (Refusal::repeatedChunk);
            haveData = true;
            layout.dataOffset = bodyStart;
            dataBytes = size;
        }

        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        position = bodyEnd + (size & 1u);
    }

    if (! haveFormat)
        return refuse (Refusal::noFormat);
    if (! haveData)
        return refuse (Refusal::noData);

    layout.numFrames = dataBytes / (std::uint64_t) layout.bytesPerFrame;
    if (layout.numFrames == 0)
        return refuse (Refusal::noFrames);

    return layout;
}
