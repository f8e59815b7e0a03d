#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Where the samples of a RIFF/WAVE file lie and how they are encoded, found by walking its
// chunks with every size checked against the file's own length. Nothing but the format and the
// data chunk is read: whatever else a file carries (smpl, bext, LIST, cue ...) is skipped by its
// declared size, which must still lie inside the file.
//
// Accepted: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits (plain or
// WAVE_FORMAT_EXTENSIBLE), 1 to 8 channels, a whole number of frames' worth of data, at least one
// frame. Anything else is refused with the reason.
struct WaveFileLayout
{
    enum class Encoding
    {
        integer,
        floatingPoint
    };

    enum class Refusal
    {
        none,
        notRiffWave,          // no "RIFF....WAVE" at the start
        chunkPastEnd,         // a chunk's declared size runs past the end of the file
        repeatedChunk,        // two format or two data chunks: which one counts is anyone's guess
        noFormat,
        noData,
        unsupportedEncoding,  // compressed, 12-bit, 16-bit float, an unknown extensible sub-format...
        unsupportedChannels,  // none, or more than maxChannels
        noFrames,
        readFailed
    };

    static constexpr int maxChannels = 8;

    // Reads `size` bytes at `offset` into `destination`; false when they are not all there.
    using ReadAt = std::function<bool (std::uint64_t offset, void* destination, std::size_t size)>;

    // Walks the chunks of a file of `fileSize` bytes. On success refusal is none and every other
    // field is set.
    static WaveFileLayout find (std::uint64_t fileSize, const ReadAt& readAt);

    Refusal refusal = Refusal::none;
    Encoding encoding = Encoding::integer;
    int numChannels = 0;
    int bitsPerSample = 0;
    int bytesPerFrame = 0;
    // As the header says; whether it is a rate worth playing is the caller's decision.
    double sampleRate = 0.0;
    std::uint64_t dataOffset = 0;
    std::uint64_t numFrames = 0;
};
