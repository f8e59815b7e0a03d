#pragma once

#include <juce_dsp/juce_dsp.h>

// JUCE's make...Filter functions return a new heap object; the audio thread must not allocate.
// These write the very same coefficients (JUCE's own arithmetic, then JUCE's own normalisation)
// into an existing coefficient object, whose storage already has room for them.
namespace InPlaceFilterDesign
{
// The designs are not meant for corners at or above half the sample rate (an 8 kHz low-pass at
// a 16 kHz rate, say), where they turn unstable or meaningless; such a corner is pulled just
// below Nyquist. Every corner below Nyquist is used exactly as given.
inline float belowNyquist (float frequency, double rate) noexcept
{
    return (double) frequency < 0.5 * rate ? frequency : (float) (0.49 * rate);
}

inline void peak (juce::dsp::IIR::Coefficients<float>& target, double sampleRate, float frequency, float q,
                  float gainFactor) noexcept
{
    target = juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (sampleRate, frequency, q, gainFactor);
}
} // namespace InPlaceFilterDesign
