#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>

// What both fuzzers play into the processor: a device (rate and block size) and a guitar.
namespace fuzzing
{
struct Device
{
    double sampleRate;
    int blockSize;
};

// A plucked low string: loud enough to drive every stage, the same on every run.
inline void fillWithGuitar (juce::AudioBuffer<float>& buffer, double sampleRate, std::int64_t& position)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
    {
        const double t = (double) position / sampleRate;
        const float sample = (float) (0.5 * std::exp (-3.0 * t) * std::sin (2.0 * juce::MathConstants<double>::pi * 82.41 * t));
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample (ch, i, sample);
    }
}
} // namespace fuzzing
