#pragma once

#include <juce_dsp/juce_dsp.h>

// JUCE's make...Filter functions return a new heap object; the audio thread must not allocate.
// These write the very same coefficients (JUCE's own arithmetic, then JUCE's own normalisation)
// into an existing coefficient object, whose storage already has room for them.
namespace InPlaceFilterDesign
{
inline void peak (juce::dsp::IIR::Coefficients<float>& target, double sampleRate, float frequency, float q,
                  float gainFactor) noexcept
{
    target = juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (sampleRate, frequency, q, gainFactor);
}
} // namespace InPlaceFilterDesign
