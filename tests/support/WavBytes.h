#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support
{
// A WAV file put together byte by byte, so that tests can write any header, honest or not.
struct WavBytes
{
    std::uint16_t formatTag = 1; // 1 PCM, 3 IEEE float, 0xfffe extensible
    std::uint16_t numChannels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bitsPerSample = 16;
    // For the extensible format: 1 PCM, 3 float (the first field of the sub-format GUID).
    std::uint32_t subFormat = 1;
    // Overrides of what a writer would compute (0: computed).
    std::uint32_t bytesPerSecond = 0;
    std::uint16_t blockAlign = 0;

    // The interleaved sample bytes of the data chunk.
    std::vector<unsigned char> data;
    // The data chunk's declared size (-1: the size of `data`).
    std::int64_t declaredDataSize = -1;
    // Chunks written between the format and the data chunk, each as id and body.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> extraChunks;
    // Written as RF64: the RIFF and data sizes 0xffffffff, the true ones in a ds64 chunk first.
    bool rf64 = false;

    std::vector<unsigned char> bytes() const;
    juce::File writeTo (const juce::File& file) const;

    // Interleaved little-endian samples of a buffer in this file's encoding (integers from
    // floats as JUCE's writer rounds them; 8-bit unsigned).
    void setSamples (const juce::AudioBuffer<float>& samples);
};

void appendLittleEndian (std::vector<unsigned char>& bytes, std::uint64_t value, int numBytes);

// Files a guitarist can meet in a damaged or odd download, each of which once broke the loading
// of an impulse (a crash, a hang with memory climbing, a NaN for good):
// WAVE_FORMAT_EXTENSIBLE with 65535 channels and a bit depth that JUCE turns into 0,
std::vector<unsigned char> wavWithHugeChannelCount();
// a short 16-bit file with a chunk right after its format whose declared size is given,
std::vector<unsigned char> wavWithChunkClaiming (const char* id, std::uint32_t declaredSize,
                                                 const std::vector<unsigned char>& body);
// a smpl chunk claiming 600 MB and 25 million loops, and a bext chunk claiming 3 GB,
std::vector<unsigned char> wavWithHugeSmplChunk();
std::vector<unsigned char> wavWithHugeBextChunk();
// a 24-bit stereo file whose data chunk declares `missingBytes` more than the file holds,
std::vector<unsigned char> wavCutShort (int missingBytes);
// a 16-bit file followed, inside its RIFF chunk, by `tailBytes` zeros, as a recorder that
// pre-allocated leaves it (the RIFF size covers the zeros),
std::vector<unsigned char> wavWithZeroTail (std::size_t tailBytes);
// a 16-bit file with `count` JUNK chunks of two bytes each before or after its data chunk,
std::vector<unsigned char> wavWithTinyChunks (int count, bool beforeData);
// a 16-bit stereo file whose whole data chunk is followed by an `id` chunk declaring
// `declaredSize` bytes of which the file holds only `bodyHeld`, as a download cut inside the
// metadata a tool writes after the sound (a peak envelope, a LIST) leaves it,
std::vector<unsigned char> wavEndingInsideAChunkAfterItsData (const char* id, std::uint32_t declaredSize,
                                                              const std::vector<unsigned char>& bodyHeld);
// a 32-bit float file with one sample (frame 100 of `channel`) set to `value`.
std::vector<unsigned char> floatWavWith (float value, int channel = 0, int numChannels = 1);
} // namespace testing_support
