// A state loaded into a processor that is already prepared, or already playing, is heard from the
// next block on: what follows is compared with a processor that restored the same state before
// its preparation. Module by module, every knob, switch and choice moved.
#include "common/GuitarTestSignal.h"
#include "core/QuorvaneAudioProcessor.h"
#include "core/StateBlock.h"
#include "modules/DrevanPowerAmp.h"
#include "modules/SimpleReverb.h"
#include "support/AllocationCounter.h"
#include "support/MovedState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

int samplesIn (double seconds) { return (int) (seconds * sampleRate) / blockSize * blockSize; }

// The guitar on the second input, where the chain listens by default, and another, quieter take
// on the first, so that a routing choice is heard. The player mutes the strings for the last
// 0.4 s of every second, long enough for the noise gate to close.
const juce::AudioBuffer<float>& guitar()
{
    static const auto made = [] {
        const int length = samplesIn (6.0);
        const auto second = makeGuitarTestSignal (sampleRate, length, 1, 1);
        const auto first = makeGuitarTestSignal (sampleRate, length, 1, 7);
        juce::AudioBuffer<float> both (2, length);
        both.copyFrom (0, 0, first, 0, 0, length);
        both.applyGain (0, 0, length, 0.5f);
        both.copyFrom (1, 0, second, 0, 0, length);

        const int second_ = (int) sampleRate, muteFrom = samplesIn (0.6), ramp = 441;
        for (int start = 0; start < length; start += second_)
            for (int i = muteFrom; i < second_ && start + i < length; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    both.setSample (ch, start + i, both.getSample (ch, start + i)
                                                       * juce::jmax (0.002f, 1.0f - (float) (i - muteFrom) / (float) ramp));
        return both;
    }();
    return made;
}

void leaveAsNew (StateBlock&) {}

struct LoadCase
{
    const char* name;
    void (*before) (StateBlock&); // what the playing processor holds before the load
    void (*loaded) (StateBlock&); // what the load brings
};

namespace moved = testing_support::moved;
using moved::stateMadeBy;

const LoadCase loadCases[] = {
    { "ProcessorGainsAndRouting", leaveAsNew, moved::processorFields },
    { "NoiseGateKnobs", leaveAsNew, moved::noiseGateKnobs },
    { "NoiseGateSwitchedOff", leaveAsNew, moved::noiseGateSwitchedOff },
    { "OverdriveKnobs", leaveAsNew, moved::overdriveKnobs },
    { "OverdriveSwitchedOff", leaveAsNew, moved::overdriveSwitchedOff },
    { "PreAmpKnobsAndSecondStage", leaveAsNew, moved::preAmpKnobsAndSecondStage },
    { "PreAmpSwitchedOff", leaveAsNew, moved::preAmpSwitchedOff },
    { "PowerAmpCabinetLengthAndFilters", leaveAsNew, moved::powerAmp },
    { "ReverbOnWithItsKnobs", leaveAsNew, moved::reverbOnWithItsKnobs },
    { "DelayOnWithItsKnobs", leaveAsNew, moved::delayOnWithItsKnobs },
    { "EveryModuleAtOnce", leaveAsNew, moved::everyModule },
    { "DefaultsBackOverEverything", moved::everyModule, leaveAsNew },
};

// A processor on a stereo device, fed the guitar in blocks of 512 samples.
class Player
{
public:
    // Restores the state given before the preparation, as the application does at start-up.
    explicit Player (const StateBlock& restored)
    {
        load (restored);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void load (const StateBlock& state)
    {
        const auto bytes = moved::bytesOf (state);
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
    }

    // What the processor plays for the guitar from `start` on, appended to `played`; afterwards
    // `between` runs after each block.
    template <typename Between>
    void play (int start, int numSamples, juce::AudioBuffer<float>& played, Between&& between)
    {
        const int offset = played.getNumSamples();
        played.setSize (2, offset + numSamples, true, true);

        for (int done = 0; done < numSamples; done += blockSize)
        {
            juce::AudioBuffer<float> block (played.getArrayOfWritePointers(), 2, offset + done, blockSize);
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, guitar(), ch, start + done, blockSize);
            processor.processBlock (block, midi);
            between();
        }
    }

    void play (int start, int numSamples, juce::AudioBuffer<float>& played)
    {
        play (start, numSamples, played, [] {});
    }

    void playSilence()
    {
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        processor.processBlock (block, midi);
    }

    // The length of the cabinet response the convolution plays now.
    int responseSize() { return dynamic_cast<DrevanPowerAmp&> (*processor.getModule (4)).getCurrentIRSize(); }

    QuorvaneAudioProcessor processor;

private:
    juce::MidiBuffer midi;
};

// A new response reaches a playing convolution through JUCE's loader thread, some blocks later,
// and fades in over 50 ms: the loading processor gets the time a device's blocks would give it.
void waitForTheResponse (Player& loading, int size)
{
    if (loading.responseSize() != size)
        juce::Thread::sleep (1);
}

float rmsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start, int numSamples)
{
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = start; i < start + numSamples; ++i)
            sum += juce::square ((double) a.getSample (ch, i) - (double) b.getSample (ch, i));
    return (float) std::sqrt (sum / (2.0 * numSamples));
}

::testing::AssertionResult sameBits (const juce::AudioBuffer<float>& heard, const juce::AudioBuffer<float>& expected)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < heard.getNumSamples(); ++i)
            if (std::memcmp (heard.getReadPointer (ch) + i, expected.getReadPointer (ch) + i, sizeof (float)) != 0)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << ": " << heard.getSample (ch, i)
                                                     << " instead of " << expected.getSample (ch, i);
    return ::testing::AssertionSuccess();
}

class StateLoadWhilePlaying : public ::testing::TestWithParam<LoadCase>
{
protected:
    const StateBlock before = stateMadeBy (GetParam().before);
    const StateBlock loaded = stateMadeBy (GetParam().loaded);
};
} // namespace

TEST_P (StateLoadWhilePlaying, BeforeTheFirstBlockPlaysBitForBitWhatARestoredProcessorPlays)
{
    // The cabinet and its length stay as they were: a new response reaches a prepared
    // convolution through JUCE's loader and its cross-fade, which the next test takes in.
    auto loadedHere = loaded;
    loadedHere.powerAmp.selectedCab = before.powerAmp.selectedCab;
    loadedHere.powerAmp.irLengthSamples = before.powerAmp.irLengthSamples;

    Player loading (before);
    loading.load (loadedHere);
    Player restored (loadedHere);

    juce::AudioBuffer<float> heard, expected;
    loading.play (0, samplesIn (2.5), heard);
    restored.play (0, samplesIn (2.5), expected);
    EXPECT_TRUE (sameBits (heard, expected));
}

TEST_P (StateLoadWhilePlaying, AfterBlocksHavePlayedOnlyTheirFadingMemoryDiffers)
{
    // The playing processor, and its twin that keeps the old settings.
    Player loading (before), keeping (before);
    juce::AudioBuffer<float> playedBefore;
    const int loadAt = samplesIn (1.0);
    loading.play (0, loadAt, playedBefore);
    keeping.play (0, loadAt, playedBefore);

    loading.load (loaded);
    Player restored (loaded);

    const int length = samplesIn (3.0);
    juce::AudioBuffer<float> heard, expected, old;
    loading.play (loadAt, length, heard, [&] { waitForTheResponse (loading, restored.responseSize()); });
    restored.play (loadAt, length, expected);
    keeping.play (loadAt, length, old);

    // The last second: what the loading processor still carries from before the load has faded
    // far below what the old settings would make of the same guitar.
    const int window = samplesIn (1.0);
    const auto firstDifference = rmsDifference (heard, expected, 0, window);
    const auto lastDifference = rmsDifference (heard, expected, length - window, window);
    const auto oldSettingsDifference = rmsDifference (old, expected, length - window, window);
    ASSERT_GT (oldSettingsDifference, 1.0e-3f) << "the moves are heard";
    EXPECT_LT (lastDifference, 0.01f * oldSettingsDifference);
    EXPECT_LE (lastDifference, firstDifference) << "the memory fades";
}

INSTANTIATE_TEST_SUITE_P (EveryModule, StateLoadWhilePlaying, ::testing::ValuesIn (loadCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

// The loads happen on the message thread while a thread of its own plays blocks, as a device's
// would: nothing that thread does across the loads asks the allocator for memory, and the last
// load is what it plays.
TEST (StateLoadHandOver, LoadsWhileTheAudioThreadPlaysAllocateNothingThere)
{
    Player player (StateBlock {});
    std::atomic<int> blocksPlayed { 0 };
    std::atomic<bool> stop { false };
    std::size_t allocations = 0;

    const auto& signal = guitar(); // made here, not on the counted thread
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        testing_support::ScopedAllocationCounter counter;
        for (int position = 0; ! stop.load(); position = (position + blockSize) % (signal.getNumSamples() - blockSize))
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, signal, ch, position, blockSize);
            player.processor.processBlock (block, midi);
            ++blocksPlayed;
        }
        allocations = counter.count();
    });

    auto letBlocksPass = [&blocksPlayed] (int count) {
        for (const int until = blocksPlayed.load() + count; blocksPlayed.load() < until;)
            juce::Thread::sleep (1);
    };

    const auto everything = stateMadeBy (moved::everyModule);
    for (int round = 0; round < 3; ++round)
    {
        player.load (everything);
        letBlocksPass (20);
        player.load (StateBlock {});
        letBlocksPass (20);
    }
    player.load (everything);
    letBlocksPass (20);
    stop = true;
    audioThread.join();

    EXPECT_EQ (allocations, 0u);
    const auto& engine = dynamic_cast<SimpleReverb&> (*player.processor.getModule (5)).getEngineParameters();
    EXPECT_EQ (engine.roomSize, everything.reverb.roomSize);
    EXPECT_EQ (engine.wetLevel, everything.reverb.wetLevel);
}
