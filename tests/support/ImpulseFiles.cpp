/*
 * Helpers for impulse-response tests: a temporary folder removed with its object, WAV writing,
 * in-place patching of a WAV header to claim another rate or length, reproducible decaying noise,
 * and reading a response back normalised to a fixed energy.
 */
#include "support/ImpulseFiles.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace testing_support
{
TemporaryFolder::TemporaryFolder()
    // A unique name: CTest runs tests of the same executable in parallel processes.
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("tarnwick-impulses-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    // Removes the folder together with everything written into it.
    folder.deleteRecursively();
}

juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples)
{
    // A JUCE FileOutputStream opened on an existing file writes at its end, so the old file is
    // removed first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer takes ownership of the released stream. If no writer can be made, nothing is
    // written but the file is still returned.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 44100.0,
                                                                          (unsigned int) samples.getNumChannels(), 24, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    return file;
}

void rewriteWavHeader (const juce::File& file, juce::uint32 sampleRate, juce::int64 frames)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    auto* data = static_cast<char*> (bytes.getData());
    // The search starts at byte 12, past the RIFF tag, size and WAVE tag, so a result of 0 can
    // only mean the tag was not found; i + 8 keeps a tag and its size field inside the data.
    const auto find = [&] (const char* tag) {
        for (size_t i = 12; i + 8 <= bytes.getSize(); ++i)
            if (std::memcmp (data + i, tag, 4) == 0)
                return i;
        return (size_t) 0;
    };
    // Writes the low four bytes of value in little-endian order, as WAV fields are stored.
    const auto put32 = [&] (size_t offset, juce::uint64 value) {
        for (size_t i = 0; i < 4; ++i)
            data[offset + i] = (char) (value >> (8 * i));
    };

    const auto format = find ("fmt ");
    // In the fmt chunk, after its 8-byte header, the sample rate sits at +12, the byte rate at +16
    // and the block align at +20. For 24-bit stereo the block align is 6, so 48000 Hz gives a byte
    // rate of 288000.
    const auto blockAlign = (juce::uint32) (juce::uint8) data[format + 20] | ((juce::uint32) (juce::uint8) data[format + 21] << 8);
    put32 (format + 12, sampleRate);
    put32 (format + 16, (juce::uint64) sampleRate * blockAlign);

    auto fileSize = (juce::int64) bytes.getSize();
    if (frames >= 0)
    {
        const auto dataChunk = find ("data");
        // With 1000 frames, block align 3 and the data chunk at 36, the data holds 3000 bytes, the
        // file 3044 and the RIFF size field 3036.
        const auto dataBytes = (juce::uint64) frames * blockAlign;
        put32 (dataChunk + 4, dataBytes);
        fileSize = (juce::int64) (dataChunk + 8 + dataBytes);
        put32 (4, (juce::uint64) fileSize - 8);
    }

    const auto path = file.getFullPathName().toStdString();
    {
        std::fstream stream (path, std::ios::in | std::ios::out | std::ios::binary);
        // Only the bytes that fit the new size are written back in place. resize_file then cuts
        // the file short or extends it with zeros.
        stream.write (data, (std::streamsize) juce::jmin ((juce::int64) bytes.getSize(), fileSize));
    }
    std::filesystem::resize_file (path, (std::uintmax_t) fileSize);
}

juce::AudioBuffer<float> makeDecayingNoise (int numChannels, int numSamples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp (-4.0f * (float) i / (float) numSamples));
    return buffer;
}

juce::AudioBuffer<float> readNormalisedResponse (std::unique_ptr<juce::InputStream> stream, int size)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));
    if (reader == nullptr)
        return {};

    const auto length = (int) reader->lengthInSamples;
    const auto frames = size == 0 ? length : juce::jmin (size, length);
    // Channels are limited to one or two: a six-channel file gives two, and a mono file gives one.
    juce::AudioBuffer<float> response (juce::jlimit (1, 2, (int) reader->numChannels), frames);
    reader->read (response.getArrayOfWritePointers(), response.getNumChannels(), 0, frames);

    // Single-precision sums in channel order, as the convolution makes them.
    float loudest = 0.0f;
    for (int ch = 0; ch < response.getNumChannels(); ++ch)
    {
        const auto* samples = response.getReadPointer (ch);
        // A channel's energy is the sum of its squared samples, and the loudest channel's energy
        // sets the gain.
        loudest = juce::jmax (loudest, std::accumulate (samples, samples + frames, 0.0f,
                                                        [] (float sum, float s) { return sum + s * s; }));
    }

    if (loudest >= 1e-8f)
        response.applyGain (0.125f / std::sqrt (loudest));
    return response;
}

juce::AudioBuffer<float> readNormalisedResponse (const void* data, size_t numBytes, int size)
{
    // The stream wraps the caller's bytes without copying them; the reader is finished with them
    // before this call returns.
    return readNormalisedResponse (std::make_unique<juce::MemoryInputStream> (data, numBytes, false), size);
}

juce::AudioBuffer<float> readNormalisedResponse (const juce::File& file, int size)
{
    return readNormalisedResponse (file.createInputStream(), size);
}
} // namespace testing_support
