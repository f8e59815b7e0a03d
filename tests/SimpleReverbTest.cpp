/*
 * Tests for SimpleReverb, which keeps the room and wet values in atomics, builds a
 * juce::dsp::Reverb parameter record from them and hands it to the engine. The record is handed
 * over on the first prepare, and again when a slider on the reverb's page sets `ready`. Only the
 * next call to process moves a waiting record into the engine. The page tests run inside a fixture
 * that prepares the reverb, shows its controls in a plain parent component and hides them again
 * afterwards. The other tests compare the output with a separately run JUCE reverb and count heap
 * allocations made while processing.
 */
#include "modules/SimpleReverb.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
juce::AudioBuffer<float> noiseBlock (int channels, int samples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> block (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            block.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return block;
}

// Compares only the first `channels` channels, and takes its sample count from `a`, so both
// buffers must be at least that long.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channels)
{
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}

// A silent 64-sample block is enough to make process take over any record the page left waiting.
void processSilence (SimpleReverb& reverb, int channels = 2)
{
    juce::AudioBuffer<float> block (channels, 64);
    block.clear();
    reverb.process (block);
}

// The reverb's page in an editor-sized parent.
class ReverbPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setSize (860, 650);
        // The reverb is prepared before its controls are shown, and the message loop is pumped so
        // that messages posted while showing are delivered before the test body runs.
        reverb.prepare ({ 44100.0, 512, 2 });
        reverb.showControls (editor);
        testing_support::pumpMessageLoop (10);
    }

    void TearDown() override { reverb.hideControls (editor); }

    juce::Component editor;
    SimpleReverb reverb;
};
} // namespace

TEST (SimpleReverb, TheFirstPreparationHandsTheKnobDefaultsToJucesEngine)
{
    SimpleReverb reverb;
    EXPECT_EQ (reverb.wetLevel.load(), 0.33f);
    EXPECT_EQ (reverb.roomSize.load(), 0.5f);

    // Nothing is handed over before the first preparation: the engine keeps JUCE's own dry 0.4.
    EXPECT_EQ (reverb.getEngineParameters().dryLevel, 0.4f);
    reverb.prepare ({ 44100.0, 512, 2 });
    const auto& p = reverb.getEngineParameters();
    EXPECT_EQ (p.roomSize, 0.5f);
    EXPECT_EQ (p.wetLevel, 0.33f);
    // Dry is one minus wet in float arithmetic: 1.0f - 0.33f gives 0.669999957f rather than 0.67f,
    // and the mix cases below follow the same rule, such as 0.1 giving 0.9.
    EXPECT_EQ (p.dryLevel, 0.669999957f);
    EXPECT_EQ (p.width, 1.0f);
    EXPECT_EQ (p.damping, 0.5f);
    EXPECT_EQ (p.freezeMode, 0.0f);
}

TEST_F (ReverbPage, MixKnobMovesWetAndDryAgainstEachOtherAtTheNextBlock)
{
    struct Case { double mix; float wet, dry; };
    for (auto c : { Case { 0.0, 0.0f, 1.0f }, Case { 0.33, 0.33f, 0.669999957f }, Case { 0.5, 0.5f, 0.5f }, Case { 0.1, 0.1f, 0.9f } })
    {
        const float dryBefore = reverb.getEngineParameters().dryLevel;
        reverb.mixSlider.setValue (c.mix, juce::sendNotificationSync);
        EXPECT_EQ (reverb.wetLevel.load(), c.wet);
        EXPECT_EQ (reverb.reverbParams.dryLevel, c.dry);
        EXPECT_TRUE (reverb.ready.load());
        EXPECT_EQ (reverb.getEngineParameters().dryLevel, dryBefore) << "the page leaves the engine to the audio thread";

        // Only this block takes the waiting record into the engine; the check above shows the
        // engine kept its old dry level until now.
        processSilence (reverb);
        EXPECT_EQ (reverb.getEngineParameters().wetLevel, c.wet) << c.mix;
        EXPECT_EQ (reverb.getEngineParameters().dryLevel, c.dry) << c.mix;
    }
}

TEST_F (ReverbPage, EachKnobHandsOverARecordWithTheOtherKnobsValue)
{
    reverb.roomSlider.setValue (0.8, juce::sendNotificationSync);
    processSilence (reverb);
    EXPECT_EQ (reverb.getEngineParameters().roomSize, 0.8f);
    EXPECT_EQ (reverb.getEngineParameters().wetLevel, 0.33f);

    reverb.mixSlider.setValue (0.2, juce::sendNotificationSync);
    processSilence (reverb);
    EXPECT_EQ (reverb.getEngineParameters().roomSize, 0.8f);
    EXPECT_EQ (reverb.getEngineParameters().wetLevel, 0.2f);
    EXPECT_EQ (reverb.getEngineParameters().width, 1.0f);
}

TEST_F (ReverbPage, ShowingAfterAStateLoadMovesTheKnobsAndHandsTheValuesOver)
{
    reverb.hideControls (editor);
    // Setting the atomics while the page is hidden stands in for a state load; showing the page
    // again has to move both sliders, and their callbacks then fill reverbParams, so the test
    // waits for that for up to 5000 ms.
    reverb.roomSize = 0.25f;
    reverb.wetLevel = 0.4f;
    reverb.bypassed = false;
    reverb.showControls (editor);
    ASSERT_TRUE (testing_support::pumpUntil (
        [this] { return reverb.reverbParams.roomSize == 0.25f && reverb.reverbParams.wetLevel == 0.4f; }, 5000))
        << "both knobs report the loaded values back";
    processSilence (reverb);

    EXPECT_EQ (reverb.roomSlider.getValue(), 0.25);
    // The slider holds the float 0.4f widened to double, which is not the same value as the double
    // literal 0.4.
    EXPECT_EQ (reverb.mixSlider.getValue(), (double) 0.4f);
    EXPECT_EQ (reverb.getEngineParameters().roomSize, 0.25f);
    EXPECT_EQ (reverb.getEngineParameters().wetLevel, 0.4f);
    EXPECT_TRUE (reverb.footSwitch.state);
    EXPECT_TRUE (reverb.lamp.state);
}

TEST (SimpleReverb, RunsJucesEngineInMonoOrStereoAndOnlyTheFirstTwoOfMoreChannels)
{
    for (int channels : { 1, 2, 3 })
    {
        SimpleReverb reverb;
        reverb.prepare ({ 48000.0, 256, (juce::uint32) channels });
        juce::dsp::Reverb reference;
        reference.prepare ({ 48000.0, 256, 2 });
        // The reference gets the record built from the same default room and wet values that the
        // fresh reverb starts with.
        reference.setParameters (SimpleReverb::parametersFor (0.5f, 0.33f));

        for (int blockIndex = 0; blockIndex < 4; ++blockIndex)
        {
            auto block = noiseBlock (channels, 256, blockIndex);
            auto expected = block;
            reverb.process (block);

            // The reference engine runs on at most two channels, so a third channel of `expected`
            // keeps its noise, and comparing all channels also checks that the reverb leaves that
            // channel alone.
            juce::dsp::AudioBlock<float> engineBlock (expected.getArrayOfWritePointers(), (size_t) juce::jmin (channels, 2), 256);
            reference.process (juce::dsp::ProcessContextReplacing<float> (engineBlock));
            EXPECT_TRUE (sameSamples (block, expected, channels)) << channels << " channels, block " << blockIndex;
            EXPECT_FALSE (sameSamples (block, noiseBlock (channels, 256, blockIndex), juce::jmin (channels, 2)));
        }
    }
}

TEST (SimpleReverb, ProcessingAllocatesNothingAlsoAcrossAChannelSwitch)
{
    SimpleReverb reverb;
    reverb.prepare ({ 44100.0, 512, 1 }); // the message thread's, for one selected input channel
    auto stereo = noiseBlock (2, 512, 1);
    auto mono = noiseBlock (1, 512, 2);

    reverb.mixSlider.setValue (0.1, juce::sendNotificationSync); // a hand-over for the next block

    // Counts heap allocations until the end of the scope, covering the waiting hand-over that the
    // first block picks up and both prepare calls that switch between one and two channels.
    testing_support::ScopedAllocationCounter counter;
    reverb.process (mono);
    reverb.prepare ({ 44100.0, 512, 2 }); // the audio thread's, after a switch to all channels
    reverb.process (stereo);
    reverb.prepare ({ 44100.0, 512, 1 });
    reverb.process (mono);
    EXPECT_EQ (counter.count(), 0u);
}
