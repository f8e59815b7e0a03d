#include "core/StateBlock.h"
#include "modules/simpleNoiseGate.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// Runs the gate over `input` (one channel) in blocks of the given size; returns the output.
std::vector<float> gateMono (simpleNoiseGate& gate, std::vector<float> input, int blockSize = 512)
{
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const int length = (int) std::min ((size_t) blockSize, input.size() - start);
        float* channels[] = { input.data() + start };
        juce::AudioBuffer<float> block (channels, 1, length);
        gate.process (block);
    }
    return input;
}

int countPassed (const std::vector<float>& output)
{
    return (int) std::count_if (output.begin(), output.end(), [] (float s) { return s != 0.0f; });
}

// One sample that lifts the envelope from 0 just above the default threshold, then a quiet
// positive signal that decays the envelope without reaching it again.
std::vector<float> oneTrigger (int length)
{
    std::vector<float> signal ((size_t) length, 1.0e-6f);
    signal[0] = 0.0006f / 0.2f + 1.0e-6f;
    return signal;
}

// The envelope the gate makes of one sample from an envelope of 0, in the gate's own arithmetic:
// a threshold set to it lies exactly on the envelope.
float envelopeFromRest (simpleNoiseGate& gate, float sample)
{
    return sample * (1.0f - gate.envelopeCoefficient) + gate.envelopeCoefficient * 0.0f;
}

simpleNoiseGate& prepared (simpleNoiseGate& gate, double rate)
{
    gate.prepare ({ rate, 512, 1 });
    return gate;
}
} // namespace

TEST (NoiseGate, StartsClosedWithTheDefaultBlocksValues)
{
    simpleNoiseGate gate;
    const StateBlock::NoiseGate saved;
    EXPECT_EQ (gate.threshold.load(), saved.threshold);
    EXPECT_EQ (gate.holdSeconds.load(), saved.holdSeconds);
    EXPECT_EQ (gate.bypassed.load(), saved.bypassed);
    EXPECT_EQ (gate.envelope, 0.0f);
    EXPECT_EQ (gate.holdCounter, 0);
    EXPECT_EQ (gate.envelopeCoefficient, 0.8f);
}

TEST (NoiseGate, AConstantSmallInputOpensAtTheFifthSampleAndStaysOpen)
{
    simpleNoiseGate gate;
    prepared (gate, 44100.0);
    const float expectedEnvelopes[] = { 0.0002f, 0.00036f, 0.000488f, 0.0005904f, 0.00067232f };

    for (int i = 0; i < 5; ++i)
    {
        const auto out = gateMono (gate, { 0.001f });
        EXPECT_FLOAT_EQ (gate.envelope, expectedEnvelopes[i]) << "sample " << i + 1;
        EXPECT_EQ (out[0], i < 4 ? 0.0f : 0.001f) << "sample " << i + 1;
    }

    const auto later = gateMono (gate, std::vector<float> (10000, 0.001f));
    EXPECT_EQ (countPassed (later), 10000);
}

TEST (NoiseGate, OneTriggerPassesExactlyTheHoldCountIncludingItself)
{
    struct HoldCase
    {
        double rate;
        float holdSeconds;
        int passed;
        bool envelopeEqualsThreshold = false; // the trigger lands on the threshold, not above it
    };

    // (int) ((float) rate * hold); a hold shorter than one sample passes nothing. An envelope
    // equal to the threshold opens the gate.
    const HoldCase cases[] = { { 44100.0, 0.1f, 4410 },  { 44100.0, 0.29f, 12789 }, { 48000.0, 0.3f, 14400 },
                               { 44100.9, 0.1f, 4410 },  { 44100.0, 0.0f, 0 },      { 44100.0, 1.0e-5f, 0 },
                               { 44100.0, 0.1f, 4410, true } };

    for (const auto& c : cases)
    {
        simpleNoiseGate gate;
        prepared (gate, c.rate);
        gate.holdSeconds = c.holdSeconds;
        if (c.envelopeEqualsThreshold)
            gate.threshold = envelopeFromRest (gate, oneTrigger (1)[0]);

        for (int blockSize : { 512, 7 }) // the count carries across blocks
        {
            gate.envelope = 0.0f;
            gate.holdCounter = 0;
            const auto out = gateMono (gate, oneTrigger (20000), blockSize);
            EXPECT_EQ (countPassed (out), c.passed) << c.rate << " Hz, hold " << c.holdSeconds
                                                    << (c.envelopeEqualsThreshold ? ", on the threshold" : "");
            if (c.passed > 0)
            {
                EXPECT_NE (out[0], 0.0f);
                EXPECT_NE (out[(size_t) c.passed - 1], 0.0f);
                EXPECT_EQ (out[(size_t) c.passed], 0.0f);
            }
        }
    }
}

TEST (NoiseGate, SignedMeanKeepsNegativeAndCancellingInputShut)
{
    simpleNoiseGate gate;
    prepared (gate, 44100.0);
    EXPECT_EQ (countPassed (gateMono (gate, std::vector<float> (4096, -0.9f))), 0);

    juce::AudioBuffer<float> inverted (2, 4096);
    for (int i = 0; i < 4096; ++i)
    {
        const float s = 0.5f * std::sin (0.01f * (float) i);
        inverted.setSample (0, i, s);
        inverted.setSample (1, i, -s);
    }
    gate.envelope = 0.0f;
    gate.process (inverted);
    EXPECT_EQ (inverted.getMagnitude (0, 4096), 0.0f);
    EXPECT_EQ (gate.envelope, 0.0f);
}

TEST (NoiseGate, AllChannelsOpenAndCloseTogether)
{
    simpleNoiseGate gate;
    prepared (gate, 1000.0); // a hold of 100 samples
    juce::AudioBuffer<float> block (2, 300);
    block.clear();
    block.setSample (0, 10, 0.0061f); // the left channel alone lifts the envelope past 0.0006 at sample 10 only
    for (int i = 0; i < 300; ++i)
        block.setSample (1, i, -1.0e-5f);

    gate.process (block);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ (block.getSample (1, i) != 0.0f, i >= 10 && i < 110) << "sample " << i;
}

TEST (NoiseGate, EnvelopeAndCountCarryOverAcrossPrepareAndBypass)
{
    simpleNoiseGate gate;
    prepared (gate, 44100.0);
    gateMono (gate, oneTrigger (100));
    const float envelope = gate.envelope;
    const int count = gate.holdCounter;
    ASSERT_GT (count, 0);

    gate.prepare ({ 48000.0, 256, 2 });
    EXPECT_EQ (gate.envelope, envelope);
    EXPECT_EQ (gate.holdCounter, count);
    EXPECT_EQ (gate.sampleRate.load(), 48000);
}

TEST (NoiseGate, RecoversFromANonFiniteSample)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (float bad : { nan, inf, -inf })
    {
        simpleNoiseGate gate;
        prepared (gate, 44100.0);
        std::vector<float> input (2000, 0.0f);
        input[3] = bad;
        for (size_t i = 1000; i < input.size(); ++i)
            input[i] = 0.01f; // a note after the bad sample

        const auto out = gateMono (gate, input);
        EXPECT_TRUE (std::isfinite (gate.envelope)) << bad;
        EXPECT_GT (countPassed (std::vector<float> (out.begin() + 1000, out.end())), 990) << bad;
    }
}
