#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Where the samples of a RIFF/WAVE (or RF64) file lie and how they are encoded, found by walking
// its chunks with every size checked against the file's own length. Nothing but the format and
// the data chunk is read: whatever else a file carries (smpl, bext, LIST, cue ...) is skipped by
// its declared size, which must lie inside the file until the format and data are found. The data
// chunk may run past the end, as in a recording that was cut short: its frames are counted as
// declared, and those the file does not hold read as silence, which is what JUCE plays of it. A
// chunk after both that runs past the end (the file cut inside trailing metadata) ends the walk.
//
// The walk costs a bounded amount of work whatever the file's size: headers are read through a
// buffer, at most maxChunkHeaders of them are looked at, and once the format and data chunks are
// found an empty chunk ends it (a zero-filled tail left by a recorder that pre-allocated).
//
// Accepted: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits (plain or
// WAVE_FORMAT_EXTENSIBLE), 1 to maxChannels channels, at least one whole frame in the file.
// Anything else is refused with the reason.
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
        notRiffWave,          // no "RIFF....WAVE" at the start, nor "RF64....WAVE" with its ds64 chunk
        chunkPastEnd,         // a chunk runs past the end of the file before the format and data are found
        repeatedChunk,        // two format or two data chunks: which one counts is anyone's guess
        noFormat,
        noData,
        unsupportedEncoding,  // compressed, 12-bit, 16-bit float, an unknown extensible sub-format...
        unsupportedChannels,  // none, or more than maxChannels
        noFrames,             // none declared, or not one whole frame in the file
        readFailed,
        tooManyChunks         // maxChunkHeaders looked at without finding both format and data
    };

    // Third-order ambisonic captures carry 16 channels and microphone arrays up to 64; JUCE
    // played the first two of each, as the reader does. Every channel of a kept frame is read
    // (and checked), so the bound also bounds the read: 64 channels of 64-bit floats at 768 kHz
    // are 584 MB for a 44.1 kHz device, read in about 0.2 s when the file is cached.
    static constexpr int maxChannels = 64;

    // Real files hold a handful of chunks; the richest broadcast files carry about a dozen (fmt,
    // fact, bext, iXML, axml, LIST, cue, smpl, inst, acid, JUNK, data). Past this many the walk
    // stops: with the format and data found the rest is not looked at, without them the file is
    // refused. It bounds the walk of a file made of tiny chunks, which is otherwise one step per
    // ten bytes.
    static constexpr int maxChunkHeaders = 64;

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
    // As declared; a data chunk cut short holds fewer. At least one frame lies in the file.
    std::uint64_t numFrames = 0;
    // The data chunk's bytes that the file holds, at most numFrames frames' worth.
    std::uint64_t dataBytesInFile = 0;
};
