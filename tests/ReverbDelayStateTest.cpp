/*
 * Saves and reloads the whole processor to check the reverb's and the delay's settings. A full
 * round trip keeps every value and gives back the same bytes. Out-of-range floats written into a
 * saved block are clamped to the knobs' ranges, while NaN or infinity leaves the held default. A
 * reverb loaded with a room size of five still gives finite output. Fields are reached through
 * module slots 5 and 6 and are patched at fixed byte offsets in a block from
 * testing_support::saved.
 */
#include "core/QuorvaneAudioProcessor.h"
#include "modules/Delay.h"
#include "modules/SimpleReverb.h"
#include "support/SavedState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
// The cast result is dereferenced directly, so slot 5 must hold the reverb and slot 6 the delay.
SimpleReverb& reverbOf (QuorvaneAudioProcessor& processor) { return *dynamic_cast<SimpleReverb*> (processor.getModule (5)); }
Delay& delayOf (QuorvaneAudioProcessor& processor) { return *dynamic_cast<Delay*> (processor.getModule (6)); }

using testing_support::saved;
} // namespace

// Every value set differs from its default and is exact in float, such as 0.875 and 640.5, so
// exact equality after the load is meaningful.
TEST (ReverbDelayState, BothPedalsSurviveASaveAndLoad)
{
    QuorvaneAudioProcessor source;
    reverbOf (source).bypassed = false;
    reverbOf (source).roomSize = 0.875f;
    reverbOf (source).wetLevel = 0.125f;
    delayOf (source).bypassed = false;
    delayOf (source).delayMs = 640.5f;
    delayOf (source).feedback = 0.25f;
    delayOf (source).dryLevel = 0.375f;
    const auto block = saved (source);

    QuorvaneAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FALSE (reverbOf (target).bypassed.load());
    EXPECT_EQ (reverbOf (target).roomSize.load(), 0.875f);
    EXPECT_EQ (reverbOf (target).wetLevel.load(), 0.125f);
    EXPECT_FALSE (delayOf (target).bypassed.load());
    EXPECT_EQ (delayOf (target).delayMs.load(), 640.5f);
    EXPECT_EQ (delayOf (target).feedback.load(), 0.25f);
    EXPECT_EQ (delayOf (target).dryLevel.load(), 0.375f);
    EXPECT_EQ (saved (target), block) << "a load followed by a save gives the same bytes";
}

TEST (ReverbDelayState, LoadedSettingsKeepToTheKnobsAndNonFiniteOnesKeepWhatIsHeld)
{
    using Field = std::function<std::atomic<float>& (QuorvaneAudioProcessor&)>;
    const Field roomSize = [] (auto& p) -> std::atomic<float>& { return reverbOf (p).roomSize; };
    const Field wetLevel = [] (auto& p) -> std::atomic<float>& { return reverbOf (p).wetLevel; };
    const Field delayMs = [] (auto& p) -> std::atomic<float>& { return delayOf (p).delayMs; };
    const Field feedback = [] (auto& p) -> std::atomic<float>& { return delayOf (p).feedback; };
    const Field dryLevel = [] (auto& p) -> std::atomic<float>& { return delayOf (p).dryLevel; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Each case writes one float into a freshly saved block at its field's byte offset and loads
    // the block back. Offsets 97 and 101 hold the reverb's room size and wet level, 4 bytes apart;
    // 106, 110 and 114 hold the delay's time, feedback and dry level.
    struct Case { const char* name; size_t offset; const Field& field; float loaded, expected; };
    // Out-of-range values clamp to the knob ends: room size 5 becomes 1, wet level 3 becomes its
    // knob's 0.5 maximum, and delay time 1e6 becomes 2000 while 1 becomes 50. A NaN or infinity
    // leaves the held default, such as 0.5 room size or 200 ms.
    const Case cases[] = {
        { "room size", 97, roomSize, 0.3f, 0.3f },      { "room size", 97, roomSize, 5.0f, 1.0f },
        { "room size", 97, roomSize, -2.0f, 0.0f },     { "room size", 97, roomSize, nan, 0.5f },
        { "wet level", 101, wetLevel, 3.0f, 0.5f },     { "wet level", 101, wetLevel, -inf, 0.33f },
        { "delay time", 106, delayMs, 1.0e6f, 2000.0f }, { "delay time", 106, delayMs, 1.0f, 50.0f },
        { "delay time", 106, delayMs, nan, 200.0f },    { "delay time", 106, delayMs, 1234.5f, 1234.5f },
        { "feedback", 110, feedback, 5.0f, 0.9f },      { "feedback", 110, feedback, -3.0f, 0.0f },
        { "feedback", 110, feedback, inf, 0.7f },       { "dry level", 114, dryLevel, 7.0f, 1.0f },
        { "dry level", 114, dryLevel, -1.0f, 0.0f },    { "dry level", 114, dryLevel, nan, 0.7f },
    };

    for (const auto& c : cases)
    {
        // A new processor per case, so a non-finite load is measured against that processor's
        // default and not against a value left by an earlier case.
        QuorvaneAudioProcessor processor;
        auto block = saved (processor);
        std::memcpy (static_cast<char*> (block.getData()) + c.offset, &c.loaded, sizeof (float));
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (c.field (processor).load(), c.expected) << c.name << " loaded as " << c.loaded;
    }
}

TEST (ReverbDelayState, ARoomSizeOfFiveFromAStateBlockStaysFinite)
{
    QuorvaneAudioProcessor processor;
    auto block = saved (processor);
    const float huge = 5.0f;
    std::memcpy (static_cast<char*> (block.getData()) + 97, &huge, sizeof (float));
    static_cast<char*> (block.getData())[96] = 0; // switched on
    processor.setStateInformation (block.getData(), (int) block.getSize());
    processor.setRateAndBufferSizeDetails (44100.0, 512);
    processor.prepareToPlay (44100.0, 512);

    // Ten seconds of a loud input, then four of the tail.
    juce::Random random (3);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // 1200 blocks of 512 at 44100 Hz. The first 860 (440320 samples, about 9.98 s) carry seeded
    // noise between -1 and 1. The last 340 (about 3.95 s) are silent, so a runaway tail shows
    // while no input is fed.
    for (int i = 0; i < 1200; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < 512; ++k)
                buffer.setSample (ch, k, i < 860 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < 512; ++k)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, k))) << "block " << i;
    }
}
