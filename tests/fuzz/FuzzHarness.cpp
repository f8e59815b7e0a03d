/*
 * Sets up JUCE once, reports a fault by printing and aborting, and drives a processor with a
 * decaying sine in blocks, checking each processed block for non-finite samples. GuitarPlayer
 * keeps its sample position across play calls, so later calls continue the same tone.
 */
#include "FuzzHarness.h"
#include "support/FiniteSamples.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace fuzzing
{
void initialiseJuce()
{
    // Created on the first call only and never deleted.
    static auto* juceGui = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceGui);
}

void fault (const char* fuzzerName, const char* what, const juce::String& details)
{
    std::fprintf (stderr, "%s fuzzer: %s\n", fuzzerName, what);
    if (details.isNotEmpty())
        std::fprintf (stderr, "%s\n", details.toRawUTF8());
    // abort skips atexit handlers, so no cleanup runs.
    std::abort();
}

GuitarPlayer::GuitarPlayer (const char* name, QuorvaneAudioProcessor& processorToPlay, double rate) noexcept
    : fuzzerName (name), processor (processorToPlay), sampleRate (rate)
{
}

void GuitarPlayer::play (int blockSize, int numBlocks, bool firstSampleNotANumber)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < numBlocks; ++b)
    {
        // Loud enough to drive every stage.
        for (int i = 0; i < blockSize; ++i, ++position)
        {
            // At 48000 Hz, position 48000 gives t = 1 s and an envelope of 0.5·e^-3 ≈ 0.025.
            const double t = (double) position / sampleRate;
            const float sample = (float) (0.5 * std::exp (-3.0 * t) * std::sin (2.0 * juce::MathConstants<double>::pi * 82.41 * t));
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, sample);
        }
        // Only sample 0 of this call's first block is replaced.
        if (firstSampleNotANumber && b == 0)
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, 0, std::numeric_limits<float>::quiet_NaN());

        // Processing is in place, so the loop above refills every sample before the next block.
        processor.processBlock (buffer, midi);
        if (! testing_support::allFinite (buffer))
            fault (fuzzerName, "the output holds a sample that is not finite");
    }
}
} // namespace fuzzing
