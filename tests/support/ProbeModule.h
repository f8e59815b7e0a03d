#pragma once

#include "core/AudioModule.h"

#include <vector>

namespace testing_support
{
// A module that records what the processor does to it and applies a known gain, so the
// road around it can be checked from the outside.
class ProbeModule : public AudioModule
{
public:
    explicit ProbeModule (float gainToApply = 1.0f) : gain (gainToApply) { ready = true; }

    void process (juce::AudioBuffer<float>& buffer) override
    {
        ++processCalls;
        lastChannelCount = buffer.getNumChannels();
        longestBlock = juce::jmax (longestBlock, buffer.getNumSamples());
        firstSampleSeen = buffer.getSample (0, 0);
        preparedBeforeProcess = prepareCalls > 0;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.applyGain (ch, 0, buffer.getNumSamples(), gain);
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        ++prepareCalls;
        lastSpec = spec;
    }

    void reset() override {}
    void clearProcessingMemory() override { ++clearCalls; }
    void setParameter (int, float) override {}
    void paintPage (bool, juce::Graphics&) override {}
    void showControls (juce::Component&) override {}
    void hideControls (juce::Component&) override {}

    float gain;
    int processCalls = 0;
    int prepareCalls = 0;
    int lastChannelCount = 0;
    int longestBlock = 0;
    int clearCalls = 0;
    float firstSampleSeen = 0.0f;
    bool preparedBeforeProcess = false;
    juce::dsp::ProcessSpec lastSpec {};
};
} // namespace testing_support
