#include "modules/WaveFileLayout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
std::uint32_t little32 (const unsigned char* bytes)
{
    return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16)
           | ((std::uint32_t) bytes[3] << 24);
}

std::uint64_t little64 (const unsigned char* bytes)
{
    return (std::uint64_t) little32 (bytes) | ((std::uint64_t) little32 (bytes + 4) << 32);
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

// Serves the walk's small reads (chunk headers, a format body) from one larger read of the bytes
// around them, so that a run of small chunks costs a read per window rather than one per chunk.
class WindowedReader
{
public:
    WindowedReader (std::uint64_t size, const WaveFileLayout::ReadAt& reader) : fileSize (size), readAt (reader) {}

    // Reads `size` bytes (at most a window's worth) at `offset`; false when the file does not
    // hold them all.
    bool read (std::uint64_t offset, unsigned char* destination, std::size_t size)
    {
        if (offset > fileSize || size > fileSize - offset || size > window.size())
            return false;

        if (offset < windowStart || offset + size > windowStart + windowLength)
        {
            windowStart = offset;
            windowLength = (std::size_t) std::min<std::uint64_t> (window.size(), fileSize - offset);
            if (! readAt (windowStart, window.data(), windowLength))
            {
                windowLength = 0;
                return false;
            }
        }

        std::memcpy (destination, window.data() + (offset - windowStart), size);
        return true;
    }

private:
    std::uint64_t fileSize;
    const WaveFileLayout::ReadAt& readAt;
    std::array<unsigned char, 4096> window {};
    std::uint64_t windowStart = 0;
    std::size_t windowLength = 0;
};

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

    WindowedReader reader (fileSize, readAt);

    unsigned char header[12];
    if (! reader.read (0, header, sizeof (header)))
        return refuse (Refusal::notRiffWave);
    const bool isRf64 = isTag (header, "RF64");
    if (! (isRf64 || isTag (header, "RIFF")) || ! isTag (header + 8, "WAVE"))
        return refuse (Refusal::notRiffWave);

    // Chunks after the RIFF chunk's end are not part of the file's sound (JUCE stops there too);
    // a RIFF size larger than the file, common in files written by streaming recorders, only
    // means that every chunk up to the file's end is read. A chunk whose header starts before
    // the end is the file's even if the end falls inside that header, as JUCE read it: a writer
    // that left part of the data chunk's header out of the RIFF size wrote a file that played.
    std::uint64_t riffEnd = 8 + (std::uint64_t) little32 (header + 4);
    std::uint64_t position = sizeof (header);
    std::uint64_t largeDataSize = 0;

    if (isRf64)
    {
        // The true sizes are 64-bit numbers in a ds64 chunk that comes first; the RIFF and data
        // headers hold 0xffffffff in their place. Read as JUCE reads them: the RIFF size
        // unsigned and added with wrap-around, the data size signed.
        unsigned char ds64[8 + 16];
        if (! reader.read (position, ds64, sizeof (ds64)) || ! isTag (ds64, "ds64"))
            return refuse (Refusal::notRiffWave);
        const std::uint32_t size = little32 (ds64 + 4);
        if (size < 28)
            return refuse (Refusal::notRiffWave);
        riffEnd = little64 (ds64 + 8) + 8;
        largeDataSize = little64 (ds64 + 16);
        position += 8 + (std::uint64_t) size + (size & 1u);
        if (position > fileSize)
            return refuse (Refusal::chunkPastEnd);
    }

    bool haveFormat = false, haveData = false;
    std::uint64_t dataBytes = 0;

    for (int headersRead = 0; position < riffEnd && position + 8 <= fileSize; ++headersRead)
    {
        if (headersRead == maxChunkHeaders)
        {
            if (haveFormat && haveData)
                break;
            return refuse (Refusal::tooManyChunks);
        }

        unsigned char chunkHeader[8];
        if (! reader.read (position, chunkHeader, sizeof (chunkHeader)))
            return refuse (Refusal::readFailed);

        std::uint64_t size = little32 (chunkHeader + 4);
        const std::uint64_t bodyStart = position + 8;

        if (isTag (chunkHeader, "fmt "))
        {
            if (haveFormat)
                return refuse (Refusal::repeatedChunk);
            if (bodyStart + size > fileSize)
                return refuse (Refusal::chunkPastEnd);
            if (size < 16)
                return refuse (Refusal::unsupportedEncoding);

            unsigned char body[40] {};
            const std::size_t toRead = size < sizeof (body) ? (std::size_t) size : sizeof (body);
            if (! reader.read (bodyStart, body, toRead))
                return refuse (Refusal::readFailed);
            if (const auto why = readFormat (body, (std::uint32_t) size, layout); why != Refusal::none)
                return refuse (why);
            haveFormat = true;
        }
        else if (isTag (chunkHeader, "data"))
        {
            if (haveData)
                return refuse (Refusal::repeatedChunk);
            if (isRf64)
            {
                if ((std::int64_t) largeDataSize <= 0)
                    return refuse (Refusal::noFrames);
                size = largeDataSize;
            }
            // It may run past the end of the file: a recording cut short. Nothing follows then.
            haveData = true;
            layout.dataOffset = bodyStart;
            dataBytes = size;
        }
        else
        {
            // Once the format and data are found nothing after them is needed. An empty chunk is
            // where JUCE's walk ended (a zero-filled tail reads as a run of them); one that runs
            // past the end of the file is what a download or copy cut inside the metadata some
            // tools write after the sound leaves (a peak envelope, a LIST, an ID3 tag), and it is
            // the file's last. Before them an empty chunk is passed over, as it always was, and
            // one past the end leaves no sound to find.
            const bool pastEnd = bodyStart + size > fileSize;
            if (haveFormat && haveData && (size == 0 || pastEnd))
                break;
            if (pastEnd)
                return refuse (Refusal::chunkPastEnd);
        }

        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        position = bodyStart + size + (size & 1u);
    }

    if (! haveFormat)
        return refuse (Refusal::noFormat);
    if (! haveData)
        return refuse (Refusal::noData);

    const auto bytesPerFrame = (std::uint64_t) layout.bytesPerFrame;
    layout.numFrames = dataBytes / bytesPerFrame;
    const std::uint64_t bytesInFile = layout.dataOffset < fileSize ? fileSize - layout.dataOffset : 0;
    layout.dataBytesInFile = std::min (bytesInFile, layout.numFrames * bytesPerFrame);
    if (layout.dataBytesInFile < bytesPerFrame)
        return refuse (Refusal::noFrames);

    return layout;
}
