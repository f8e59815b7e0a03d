#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace testing_support
{
// Whether every sample of every channel is a finite number (header only: the fuzzers use it too).
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace testing_support
