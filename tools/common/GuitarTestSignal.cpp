/*
 * Builds a deterministic guitar-like test buffer: channel 0 is synthesised as overlapping plucked
 * notes plus a faint noise floor, and every other channel is then copied from it. The notes come
 * in phrases of four, and the pitches cycle through the eight frequencies in the table across
 * phrases. The same random generator supplies each note's level and decay and then every noise
 * sample, in that fixed order, so a given seed always gives the same buffer.
 */
#include "common/GuitarTestSignal.h"

#include <cmath>

juce::AudioBuffer<float> makeGuitarTestSignal (double sampleRate, int numSamples, int numChannels, juce::uint32 seed)
{
    // At least one channel is made even when numChannels is zero or negative, because channel 0 is
    // always written.
    juce::AudioBuffer<float> signal (juce::jmax (1, numChannels), numSamples);
    signal.clear();

    juce::Random random ((juce::int64) seed);
    static constexpr double noteHz[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 164.81, 123.47 };
    const double twoPi = juce::MathConstants<double>::twoPi;

    // Phrases of four notes, 0.35 s apart, then a 0.6 s gap.
    const int noteSpacing = (int) (0.35 * sampleRate);
    // At 48000 Hz a note starts every 16800 samples and a phrase spans 4 * 16800 + 28800 = 96000
    // samples.
    const int phraseLength = 4 * noteSpacing + (int) (0.6 * sampleRate);
    auto* left = signal.getWritePointer (0);

    int noteIndex = 0;
    for (int phraseStart = 0; phraseStart < numSamples; phraseStart += phraseLength)
    {
        for (int n = 0; n < 4; ++n, ++noteIndex)
        {
            const int start = phraseStart + n * noteSpacing;
            const double f0 = noteHz[noteIndex % 8];
            const double amplitude = 0.08 + 0.12 * random.nextDouble();
            const double decaySeconds = 0.25 + 0.5 * random.nextDouble();
            // Each note rings for at most 1.5 s, which is longer than the note spacing, so notes
            // overlap and are summed. A note whose start falls past the end gets zero or negative
            // length and plays nothing, but its two random draws are still taken.
            const int length = juce::jmin (numSamples - start, (int) (1.5 * sampleRate));

            for (int i = 0; i < length; ++i)
            {
                const double t = i / sampleRate;
                double v = 0.0;
                for (int h = 1; h <= 6; ++h)
                    v += std::sin (twoPi * f0 * h * t) * std::exp (-t * h / decaySeconds) / h;
                // A 2 ms linear ramp softens the onset and stands in for the pick attack.
                const double attack = juce::jmin (1.0, t / 0.002);
                left[start + i] += (float) (amplitude * attack * v);
            }
        }
    }

    for (int i = 0; i < numSamples; ++i)
        left[i] += (float) ((random.nextDouble() * 2.0 - 1.0) * 1.0e-4);

    for (int ch = 1; ch < signal.getNumChannels(); ++ch)
        signal.copyFrom (ch, 0, signal, 0, 0, numSamples);

    return signal;
}
