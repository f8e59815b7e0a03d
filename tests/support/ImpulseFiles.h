#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace testing_support
{
// A folder of its own under the system's temporary folder, deleted with the object.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

private:
    juce::File folder;
};

// Writes a 24-bit 44.1 kHz WAV file holding the buffer; returns the file.
juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples);

// Rewrites a WAV file's header to say `sampleRate` and, when frames is not negative, `frames`
// frames; a file that grows is extended with silence without writing it (a sparse file).
void rewriteWavHeader (const juce::File& file, juce::uint32 sampleRate, juce::int64 frames = -1);

// A decaying noise burst, reproducible for a seed: something shaped like a cabinet response.
juce::AudioBuffer<float> makeDecayingNoise (int numChannels, int numSamples, int seed);

// Reads an impulse response the way JUCE's convolution does: at most two channels, the first
// `size` frames (0: all of them), scaled so that its loudest channel has energy 1/64.
juce::AudioBuffer<float> readNormalisedResponse (std::unique_ptr<juce::InputStream> stream, int size);
juce::AudioBuffer<float> readNormalisedResponse (const void* data, size_t numBytes, int size);
juce::AudioBuffer<float> readNormalisedResponse (const juce::File& file, int size);
} // namespace testing_support
