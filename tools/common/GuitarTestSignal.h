#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A guitar-like test signal: plucked notes (a few harmonics with exponential decays and a short
// pick attack), silent gaps between phrases and a low noise floor. Deterministic for a seed.
// The benchmarks, the render comparisons and the smoke test all play it.
juce::AudioBuffer<float> makeGuitarTestSignal (double sampleRate, int numSamples, int numChannels, juce::uint32 seed = 1);
