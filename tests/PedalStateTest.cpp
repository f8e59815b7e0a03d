// The noise gate and the overdrive inside the processor: their settings through a saved block,
// and the processor's block with them in the chain.
#include "core/QuorvaneAudioProcessor.h"
#include "modules/Screamer.h"
#include "modules/simpleNoiseGate.h"
#include "support/AllocationCounter.h"
#include "support/SavedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace
{
// Offsets into the saved block: the 4-byte floats and the one-byte flags sit back to back, with
// threshold at 24 to 27, the gate flag at 28, hold at 29 to 32, drive at 33 to 36, tone at 37 to
// 40 and the overdrive flag at 41.
constexpr size_t gateThresholdAt = 24, gateBypassedAt = 28, gateHoldAt = 29;
constexpr size_t driveAt = 33, toneAt = 37, overdriveBypassedAt = 41;

// The chain holds the noise gate at index 0 and the overdrive at index 2; dynamic_cast to a
// reference throws std::bad_cast if it holds anything else.
simpleNoiseGate& gateOf (QuorvaneAudioProcessor& p) { return dynamic_cast<simpleNoiseGate&> (*p.getModule (0)); }
Screamer& overdriveOf (QuorvaneAudioProcessor& p) { return dynamic_cast<Screamer&> (*p.getModule (2)); }

using testing_support::saved;

// memcpy reads the 4 bytes in the machine's own order, and works at offsets such as 29 that are
// not aligned for a float.
float floatAt (const juce::MemoryBlock& block, size_t offset)
{
    float value;
    std::memcpy (&value, static_cast<const char*> (block.getData()) + offset, 4);
    return value;
}
} // namespace

TEST (PedalState, BothPedalsTravelThroughASavedBlock)
{
    QuorvaneAudioProcessor source;
    gateOf (source).threshold = 0.0002f;
    gateOf (source).holdSeconds = 0.25f;
    gateOf (source).bypassed = true;
    overdriveOf (source).drive = 0.75f;
    overdriveOf (source).tone = 110.0f;
    overdriveOf (source).bypassed = true;

    const auto block = saved (source);
    EXPECT_EQ (floatAt (block, gateThresholdAt), 0.0002f);
    // Each bypass flag is saved as a single byte, 1 when bypassed.
    EXPECT_EQ (static_cast<const char*> (block.getData())[gateBypassedAt], 1);
    EXPECT_EQ (floatAt (block, gateHoldAt), 0.25f);
    EXPECT_EQ (floatAt (block, driveAt), 0.75f);
    EXPECT_EQ (floatAt (block, toneAt), 110.0f);
    EXPECT_EQ (static_cast<const char*> (block.getData())[overdriveBypassedAt], 1);

    QuorvaneAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (gateOf (target).threshold.load(), 0.0002f);
    EXPECT_EQ (gateOf (target).holdSeconds.load(), 0.25f);
    EXPECT_TRUE (gateOf (target).bypassed.load());
    EXPECT_EQ (overdriveOf (target).drive.load(), 0.75f);
    EXPECT_EQ (overdriveOf (target).tone.load(), 110.0f);
    EXPECT_TRUE (overdriveOf (target).bypassed.load());
    // Saving the loaded processor gives back the very same bytes.
    EXPECT_EQ (saved (target), block);
}

TEST (PedalState, LoadedValuesKeepWhatIsHeldWhenNotFiniteAndStayWithinTheKnobsOtherwise)
{
    struct LoadCase
    {
        size_t offset;
        float loaded;
        float expected;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A non-finite load keeps the fresh processor's value (threshold 0.0006, hold 0.1, drive 0.2,
    // tone 25); a finite one is clamped to the knob's range, e.g. tone 30000 becomes 125 and -10
    // becomes 0, while 99.5 stays.
    const LoadCase cases[] = {
        { gateThresholdAt, nan, 0.0006f },  { gateThresholdAt, 5.0f, 0.001f }, { gateThresholdAt, -1.0f, 0.0001f },
        { gateHoldAt, inf, 0.1f },          { gateHoldAt, 3.0e9f, 0.3f },      { gateHoldAt, -0.5f, 0.0f },
        { driveAt, -inf, 0.2f },            { driveAt, 40.0f, 1.0f },          { toneAt, nan, 25.0f },
        { toneAt, 30000.0f, 125.0f },       { toneAt, -10.0f, 0.0f },          { toneAt, 99.5f, 99.5f },
    };

    for (const auto& c : cases)
    {
        QuorvaneAudioProcessor processor;
        auto block = saved (processor);
        // Writes one field into a fresh processor's save and loads it back.
        std::memcpy (static_cast<char*> (block.getData()) + c.offset, &c.loaded, 4);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        const float fields[] = { gateOf (processor).threshold, gateOf (processor).holdSeconds,
                                 overdriveOf (processor).drive, overdriveOf (processor).tone };
        const size_t offsets[] = { gateThresholdAt, gateHoldAt, driveAt, toneAt };
        // The position of the case's offset in offsets picks the matching field.
        const auto field = std::find (std::begin (offsets), std::end (offsets), c.offset) - std::begin (offsets);
        EXPECT_EQ (fields[field], c.expected) << "offset " << c.offset << " loaded " << c.loaded;
    }
}

TEST (PedalState, ProcessorBlockWithBothPedalsAllocatesNothingAlsoAcrossARoutingSwitch)
{
    QuorvaneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int ch = 0; ch < 2; ++ch)
            block.setSample (ch, i, 0.2f * std::sin (0.05f * (float) i + (float) ch));
    juce::MidiBuffer midi;
    overdriveOf (processor).tone = 80.0f;

    // The blocks run on a thread of their own, as the device's would: a preparation on the
    // message thread may allocate.
    std::size_t allocations = 0;
    std::thread audioThread ([&] {
        // The counter is created and read on this thread, around the blocks alone.
        testing_support::ScopedAllocationCounter counter;
        // Input channel -1, 0, -1 and 1 in turn, each switch marked with preparePending and
        // followed by 5 blocks: 20 blocks, none of which may allocate.
        for (int inputChannel : { -1, 0, -1, 1 })
        {
            processor.inputChannel = inputChannel;
            processor.preparePending = true;
            for (int i = 0; i < 5; ++i)
                processor.processBlock (block, midi);
        }
        allocations = counter.count();
    });
    audioThread.join();
    EXPECT_EQ (allocations, 0u);
}
