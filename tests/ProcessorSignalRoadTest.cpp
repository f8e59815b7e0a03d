/*
 * Checks the processor's signal road with probe modules and with the real chain. It covers channel
 * selection and routing, the gains and level taps, and the clamping of channel choices on
 * preparation. It also covers deferred re-preparation, bypass, slot order, denormal flushing,
 * non-finite input and output, the splitting of over-long blocks, and blocks that run without heap
 * allocation. ProbedProcessor fills every slot with a ProbeModule whose counters and recorded
 * specs the tests read back, while the helpers build constant or tone blocks and drive
 * processBlock with an empty MIDI buffer. Each test prepares the processor before its first block,
 * because the module specs and clamped channel choices come from prepareToPlay.
 */
#include "core/QuorvaneAudioProcessor.h"
#include "modules/DrevanPowerAmp.h"
#include "modules/VelmoraHiGainPreAmp.h"
#include "support/AllocationCounter.h"
#include "support/ProbeModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using testing_support::ProbeModule;

namespace
{
// Prepared block size for most tests; blocks longer than this reach the modules in pieces of at
// most this many samples.
constexpr int blockSize = 64;

// A processor whose slots hold probe modules only, so the road's own arithmetic is visible.
struct ProbedProcessor
{
    ProbedProcessor()
    {
        for (int slot = 0; slot < QuorvaneAudioProcessor::numSlots; ++slot)
        {
            probes[slot] = new ProbeModule();
            // Passing true hands ownership to the processor, so probes[] keeps borrowed pointers
            // that live only as long as it.
            processor.modules.set (slot, probes[slot], true);
        }
    }

    QuorvaneAudioProcessor processor;
    // Borrowed views of the owned probes, indexed by slot, for setting gains and reading counters
    // back.
    ProbeModule* probes[QuorvaneAudioProcessor::numSlots] {};
};

// Every sample of channel 0 is `left` and of channel 1 `right`, so levels and single-sample checks
// read back these constants directly.
juce::AudioBuffer<float> makeStereoBlock (float left, float right, int samples = blockSize)
{
    juce::AudioBuffer<float> block (2, samples);
    for (int i = 0; i < samples; ++i)
    {
        block.setSample (0, i, left);
        block.setSample (1, i, right);
    }
    return block;
}

// MIDI plays no part in the road, so a fresh empty buffer serves each call.
void run (QuorvaneAudioProcessor& processor, juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}

// A guitar-like tone on both channels, phase-continuous from `start`.
void fillTone (juce::AudioBuffer<float>& block, int start)
{
    // The phase uses the absolute index start + i, so calls whose start steps by the block length
    // join into one unbroken sine; the right channel is 0.8 times the left.
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (ch, i, 0.3f * std::sin (0.031f * (float) (start + i)) * (ch == 0 ? 1.0f : 0.8f));
}

// Every module bypassed but the preamplifier and the power amplifier.
void leaveOnlyThePreAmpAndPowerAmp (QuorvaneAudioProcessor& processor)
{
    // Slots 3 and 4 keep their bypass state; the null check skips empty slots.
    for (int slot = 0; slot < QuorvaneAudioProcessor::numSlots; ++slot)
        if (auto* module = processor.getModule (slot); module != nullptr && slot != 3 && slot != 4)
            module->bypassed = true;
}

// Every module switched on, the reverb and the delay too: the chain at its heaviest.
void switchEveryModuleOn (QuorvaneAudioProcessor& processor)
{
    for (int slot = 0; slot < QuorvaneAudioProcessor::numSlots; ++slot)
        if (auto* module = processor.getModule (slot))
            module->bypassed = false;
}

// A module that records whether denormals are flushed while it runs.
struct DenormalProbe : ProbeModule
{
    void process (juce::AudioBuffer<float>& buffer) override
    {
        // Read inside process, where the processor's denormal guard is in force for the chain.
        flushedWhileProcessing = juce::FloatVectorOperations::areDenormalsDisabled();
        ProbeModule::process (buffer);
    }

    bool flushedWhileProcessing = false;
};
} // namespace

// Inputs 0.25 (left) and 0.5 (right); one probe doubles the signal, gains 0.5 in and 3 out,
// so a processed sample is x * 0.5 * 2 * 3 = 3x.
struct RoutingCase
{
    // -1 selects all channels, 0 or 1 a single one; the same encoding holds for outputChannel.
    int inputChannel;
    int outputChannel;
    float expectedLeft;
    float expectedRight;
};

class RoutingTable : public ::testing::TestWithParam<RoutingCase>
{
};

TEST_P (RoutingTable, StereoBlockCarriesTheProcessedChannelWhereTheTableSays)
{
    const auto c = GetParam();
    ProbedProcessor p;
    p.probes[3]->gain = 2.0f;
    p.processor.inputGain = 0.5f;
    p.processor.outputGain = 3.0f;
    p.processor.inputChannel = c.inputChannel;
    p.processor.outputChannel = c.outputChannel;
    // Prepared after the channel choices so the probes get a spec with the matching channel count.
    p.processor.prepareToPlay (44100.0, blockSize);

    auto block = makeStereoBlock (0.25f, 0.5f);
    run (p.processor, block);

    // Checking the first and last sample is enough because every input sample is the same
    // constant.
    for (int i : { 0, blockSize - 1 })
    {
        EXPECT_FLOAT_EQ (block.getSample (0, i), c.expectedLeft) << "sample " << i;
        EXPECT_FLOAT_EQ (block.getSample (1, i), c.expectedRight) << "sample " << i;
    }
}

// Traced with 3x: In0Out0 turns left into 0.75 and leaves right raw at 0.5; In0Out1 moves the
// processed left to the right and silences the left; In1Out1 keeps the raw left 0.25; with Out All
// the processed channel is copied to both outputs.
INSTANTIATE_TEST_SUITE_P (SignalRoad, RoutingTable,
                          ::testing::Values (RoutingCase { -1, 1, 0.75f, 1.5f },
                                             RoutingCase { 0, -1, 0.75f, 0.75f },
                                             RoutingCase { 0, 0, 0.75f, 0.5f },
                                             RoutingCase { 0, 1, 0.0f, 0.75f },
                                             RoutingCase { 1, -1, 1.5f, 1.5f },
                                             RoutingCase { 1, 0, 1.5f, 0.0f },
                                             RoutingCase { 1, 1, 0.25f, 1.5f }),
                          [] (const auto& paramInfo) {
                              // Test names come out as, for example, InAllOut1 or In0OutAll.
                              auto name = [] (int ch) { return ch < 0 ? std::string ("All") : std::to_string (ch); };
                              return "In" + name (paramInfo.param.inputChannel) + "Out" + name (paramInfo.param.outputChannel);
                          });

TEST (SignalRoad, InputTapsFollowTheGainOnlyWhereTheViewReaches)
{
    ProbedProcessor p;
    p.processor.inputGain = 2.0f;
    p.processor.prepareToPlay (44100.0, blockSize);

    auto block = makeStereoBlock (0.1f, 0.2f);
    run (p.processor, block);
    // With inputChannel at its default of 1, only the right tap follows the gain (0.2 * 2 = 0.4),
    // while the left tap reports the raw 0.1.
    EXPECT_FLOAT_EQ (p.processor.inputLevelLeft, 0.1f) << "channel 0 is outside the view";
    EXPECT_FLOAT_EQ (p.processor.inputLevelRight, 0.4f);

    p.processor.inputChannel = -1;
    // Re-prepared so the all-channel choice is clamped and the probes are set up for two channels.
    p.processor.prepareToPlay (44100.0, blockSize);
    block = makeStereoBlock (0.1f, 0.2f);
    run (p.processor, block);
    EXPECT_FLOAT_EQ (p.processor.inputLevelLeft, 0.2f);
    EXPECT_FLOAT_EQ (p.processor.inputLevelRight, 0.4f);
}

TEST (SignalRoad, OutputTapsAreTakenAfterRouting)
{
    ProbedProcessor p;
    p.processor.outputGain = 0.5f;
    p.processor.outputChannel = 0;
    p.processor.prepareToPlay (44100.0, blockSize);

    auto block = makeStereoBlock (0.1f, 0.8f);
    run (p.processor, block);
    // The right channel passes the unity-gain probes, becomes 0.8 * 0.5 = 0.4 and is routed to
    // output channel 0, so the right output tap reads silence.
    EXPECT_FLOAT_EQ (p.processor.outputLevelLeft, 0.4f);
    EXPECT_FLOAT_EQ (p.processor.outputLevelRight, 0.0f);
}

TEST (SignalRoad, OneChannelBlockKeepsTheRightHandLevelsAndTouchesNoMissingChannel)
{
    ProbedProcessor p;
    // Seeded with values that a mono block could not produce, so finding them unchanged shows the
    // right-hand taps were not written.
    p.processor.inputLevelRight = 0.3f;
    p.processor.outputLevelRight = -0.3f;
    p.processor.prepareToPlay (44100.0, blockSize); // inputChannel stays 1: the buses are stereo

    juce::AudioBuffer<float> mono (1, blockSize);
    mono.clear();
    mono.setSample (0, 0, 0.5f);
    run (p.processor, mono);

    EXPECT_FLOAT_EQ (p.processor.inputLevelRight, 0.3f);
    EXPECT_FLOAT_EQ (p.processor.outputLevelRight, -0.3f);
    // Only sample 0 is nonzero, and with unity gains the left output level equals that single 0.5
    // sample.
    EXPECT_FLOAT_EQ (p.processor.outputLevelLeft, 0.5f);
    // The chain runs on the one channel the block has, not on the stored channel 1.
    EXPECT_EQ (p.probes[0]->lastChannelCount, 1);
    EXPECT_EQ (p.processor.inputChannel.load(), 1) << "the stored choice is not rewritten by one block";
}

TEST (SignalRoad, RoutingToAChannelTheBlockLacksLeavesTheProcessedChannelInPlace)
{
    ProbedProcessor p;
    p.processor.inputChannel = 0;
    p.processor.prepareToPlay (44100.0, blockSize);
    p.processor.outputChannel = 5; // as a state load could leave it between two preparations

    auto block = makeStereoBlock (0.25f, 0.5f);
    run (p.processor, block);
    // With unity gains the processed left stays on channel 0 and the raw right is kept, because
    // nothing is written to a channel that does not exist.
    EXPECT_FLOAT_EQ (block.getSample (0, 0), 0.25f);
    EXPECT_FLOAT_EQ (block.getSample (1, 0), 0.5f);
}

struct ClampCase
{
    // Channel choices before prepareToPlay and the values it leaves behind; -1 means all channels.
    int inputBefore, outputBefore, inputAfter, outputAfter;
    // Channel count in the spec the modules receive: 1 for a single-channel input choice, 2 for
    // all.
    juce::uint32 chainChannels;
};

class PrepareClamping : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P (PrepareClamping, SelectionsPastTheBusesComeBackToTheLastChannel)
{
    const auto c = GetParam();
    ProbedProcessor p;
    p.processor.inputChannel = c.inputBefore;
    p.processor.outputChannel = c.outputBefore;
    p.processor.prepareToPlay (48000.0, 256);

    EXPECT_EQ (p.processor.inputChannel.load(), c.inputAfter);
    EXPECT_EQ (p.processor.outputChannel.load(), c.outputAfter);
    EXPECT_EQ (p.probes[5]->lastSpec.numChannels, c.chainChannels);
    // Both buses report two channels, the limit the choices are clamped against.
    EXPECT_EQ (p.processor.numInputChannels.load(), 2);
    EXPECT_EQ (p.processor.numOutputChannels.load(), 2);
}

// Traced: input 5 and output 2 both come back to channel 1; input 2 is clamped while output -1
// stays; with input -1 the output 7 is kept as it is and the chain gets 2 channels; in-range 0 and
// 1 stay unchanged.
INSTANTIATE_TEST_SUITE_P (SignalRoad, PrepareClamping,
                          ::testing::Values (ClampCase { 5, 2, 1, 1, 1u },
                                             ClampCase { 2, -1, 1, -1, 1u },
                                             ClampCase { -1, 7, -1, 7, 2u },
                                             ClampCase { 0, 1, 0, 1, 1u }),
                          [] (const auto& paramInfo) {
                              auto name = [] (int ch) { return ch < 0 ? std::string ("All") : std::to_string (ch); };
                              return "In" + name (paramInfo.param.inputBefore) + "Out" + name (paramInfo.param.outputBefore);
                          });

TEST (SignalRoad, PreparePendingPreparesEveryModuleWithTheStoredRateAndSizeFirst)
{
    ProbedProcessor p;
    // Zeroing the counters afterwards leaves only the pending preparation to be counted.
    p.processor.prepareToPlay (48000.0, 256);
    for (auto* probe : p.probes)
        probe->prepareCalls = 0;

    p.processor.preparePending = true;
    // A 128-sample block, shorter than the stored 256, shows that the spec takes the stored size
    // and not the block's.
    auto block = makeStereoBlock (0.1f, 0.1f, 128);
    run (p.processor, block);

    EXPECT_FALSE (p.processor.preparePending.load());
    for (auto* probe : p.probes)
    {
        EXPECT_EQ (probe->prepareCalls, 1);
        // The pending preparation happens before the chain processes this very block.
        EXPECT_TRUE (probe->preparedBeforeProcess);
        EXPECT_DOUBLE_EQ (probe->lastSpec.sampleRate, 48000.0);
        EXPECT_EQ (probe->lastSpec.maximumBlockSize, 256u);
    }
}

TEST (SignalRoad, BypassedOrUnreadyModulesArePreparedButNotProcessed)
{
    ProbedProcessor p;
    // A bypassed slot and a slot reporting not ready: prepareToPlay prepares both, yet the block
    // skips them.
    p.probes[2]->bypassed = true;
    p.probes[4]->ready = false;
    p.processor.prepareToPlay (44100.0, blockSize);

    auto block = makeStereoBlock (0.1f, 0.1f);
    run (p.processor, block);

    EXPECT_EQ (p.probes[2]->prepareCalls, 1);
    EXPECT_EQ (p.probes[4]->prepareCalls, 1);
    EXPECT_EQ (p.probes[2]->processCalls, 0);
    EXPECT_EQ (p.probes[4]->processCalls, 0);
    EXPECT_EQ (p.probes[3]->processCalls, 1);

    // Clearing bypass needs no new preparation; the next block already processes the module.
    p.probes[2]->bypassed = false;
    run (p.processor, block);
    EXPECT_EQ (p.probes[2]->processCalls, 1) << "un-bypassing acts from the next block";
}

TEST (SignalRoad, SwitchingBetweenOneAndAllChannelsReprepareBeforeTheChainSeesMoreChannels)
{
    ProbedProcessor p;
    p.processor.prepareToPlay (44100.0, blockSize);
    // The default single-channel choice gives the chain a one-channel spec.
    EXPECT_EQ (p.probes[0]->lastSpec.numChannels, 1u);

    p.processor.inputChannel = -1; // as a state load would
    auto block = makeStereoBlock (0.1f, 0.1f);
    // Neither prepareToPlay nor preparePending is used here: the block itself notices the changed
    // channel count and re-prepares before processing.
    run (p.processor, block);

    EXPECT_EQ (p.probes[0]->lastSpec.numChannels, 2u);
    EXPECT_EQ (p.probes[0]->lastChannelCount, 2);

    p.processor.inputChannel = 0;
    run (p.processor, block);
    EXPECT_EQ (p.probes[0]->lastSpec.numChannels, 1u);
    EXPECT_EQ (p.probes[0]->lastChannelCount, 1);
}

TEST (SignalRoad, ProcessBlockMakesNoHeapAllocation)
{
    for (bool everyModuleOn : { false, true })
    {
        for (int inputChannel : { 1, -1 })
        {
            QuorvaneAudioProcessor processor; // the real chain, whatever modules it holds
            if (everyModuleOn)
                switchEveryModuleOn (processor);
            processor.inputChannel = inputChannel;
            processor.prepareToPlay (44100.0, 512);
            auto block = makeStereoBlock (0.1f, -0.2f, 512);
            juce::MidiBuffer midi;
            processor.processBlock (block, midi); // warm-up: a module may finish lazy work here

            // Counts heap allocations while it lives, so only the twenty blocks after the warm-up
            // fall inside its scope.
            testing_support::ScopedAllocationCounter counter;
            for (int i = 0; i < 20; ++i)
                processor.processBlock (block, midi);
            EXPECT_EQ (counter.count(), 0u)
                << "inputChannel " << inputChannel << (everyModuleOn ? ", every module on" : "");
        }
    }
}

TEST (SignalRoad, SwitchingBetweenOneAndAllChannelsAllocatesNothing)
{
    // Prepared once, on the message thread, for the default single channel only, with every
    // module switched on.
    QuorvaneAudioProcessor processor;
    switchEveryModuleOn (processor);
    processor.prepareToPlay (44100.0, 512);

    // Twenty switches, each prepared again by the next block on the audio thread (here a
    // thread of its own: the message thread may allocate while it prepares).
    std::size_t allocations = 0;
    // The lambda captures by reference; the join below keeps both objects alive until the thread
    // ends.
    std::thread audioThread ([&processor, &allocations] {
        auto block = makeStereoBlock (0.1f, -0.2f, 512);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);

        testing_support::ScopedAllocationCounter counter;
        for (int i = 0; i < 20; ++i)
        {
            // Alternating between all channels and channel 1 makes every block change the chain's
            // channel count and prepare again on this thread.
            processor.inputChannel = i % 2 == 0 ? -1 : 1;
            processor.preparePending = true; // as the control panel asks after a choice
            processor.processBlock (block, midi);
        }
        // Read while the counter is still in scope, then handed out through the captured
        // reference.
        allocations = counter.count();
    });
    audioThread.join();
    EXPECT_EQ (allocations, 0u);
}

TEST (SignalRoad, RunsTheSlotsInOrderWithTheRealModules)
{
    // The preamplifier distorts and the power amplifier convolves: the other way round sounds
    // different, so the road's output tells the order.
    QuorvaneAudioProcessor processor;
    leaveOnlyThePreAmpAndPowerAmp (processor);
    processor.prepareToPlay (44100.0, 512);

    // Separate instances, prepared like the road's single-channel chain, produce the reference
    // signal.
    VelmoraHiGainPreAmp preAmp;
    DrevanPowerAmp powerAmp;
    const juce::dsp::ProcessSpec oneChannel { 44100.0, 512, 1 };
    preAmp.prepare (oneChannel);
    powerAmp.prepare (oneChannel);

    juce::MidiBuffer midi;
    for (int start = 0; start < 8 * 512; start += 512)
    {
        juce::AudioBuffer<float> block (2, 512), expected (1, 512);
        fillTone (block, start);
        // The reference is the right channel, the one that the default inputChannel of 1 sends
        // through the chain.
        expected.copyFrom (0, 0, block, 1, 0, 512);
        processor.processBlock (block, midi);
        // Flushes denormals as the road does, so the reference rounds the same way and exact
        // equality can hold.
        const juce::ScopedNoDenormals asTheRoadRuns;
        preAmp.process (expected);
        powerAmp.process (expected);

        // ASSERT_EQ demands bit-identical samples over eight consecutive blocks, so the state the
        // modules carry between blocks must match as well.
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (block.getSample (1, i), expected.getSample (0, i)) << "sample " << start + i;
    }
}

TEST (SignalRoad, FlushesDenormalsWhileTheChainRunsAndOnlyThen)
{
    ProbedProcessor p;
    auto* probe = new DenormalProbe();
    // Replaces the probe in slot 5; the processor takes ownership of the replacement.
    p.processor.modules.set (5, probe, true);
    p.processor.prepareToPlay (44100.0, blockSize);

    // Captured before the block so the mode afterwards can be compared with the caller's, whatever
    // that was.
    const bool before = juce::FloatVectorOperations::areDenormalsDisabled();
    auto block = makeStereoBlock (0.1f, 0.1f);
    run (p.processor, block);
    EXPECT_TRUE (probe->flushedWhileProcessing);
    EXPECT_EQ (juce::FloatVectorOperations::areDenormalsDisabled(), before) << "the caller's modes come back";
}

// One NaN or infinity from the device must not reach the modules, whose filters and
// convolution would hold it for good: the road plays exactly what it plays with silence there.
class NonFiniteInput : public ::testing::TestWithParam<bool>
{
};

TEST_P (NonFiniteInput, IsHeardAsSilence)
{
    // Each call builds an identical processor: only slots 3 and 4 take part, slot 3 is bypassed
    // when the parameter is false, and all channels are processed.
    auto makeProcessor = [] {
        auto processor = std::make_unique<QuorvaneAudioProcessor>();
        leaveOnlyThePreAmpAndPowerAmp (*processor);
        processor->getModule (3)->bypassed = ! GetParam();
        processor->inputChannel = -1;
        processor->prepareToPlay (44100.0, 512);
        return processor;
    };
    auto damaged = makeProcessor();
    auto clean = makeProcessor();

    struct Sample { int channel, index; float value; };
    // Planted in block 2 at three positions across both channels; the clean twin gets 0 at the
    // same places.
    const Sample nonFinite[] = { { 0, 7, std::numeric_limits<float>::quiet_NaN() },
                                 { 1, 0, std::numeric_limits<float>::infinity() },
                                 { 1, 100, -std::numeric_limits<float>::infinity() } };

    juce::MidiBuffer midi;
    // Forty blocks give any state held over from block 2 time to show up in the blocks after it.
    for (int blockIndex = 0; blockIndex < 40; ++blockIndex)
    {
        juce::AudioBuffer<float> heard (2, 512), expected (2, 512);
        fillTone (heard, blockIndex * 512);
        fillTone (expected, blockIndex * 512);
        if (blockIndex == 2)
        {
            for (const auto& s : nonFinite)
            {
                heard.setSample (s.channel, s.index, s.value);
                expected.setSample (s.channel, s.index, 0.0f);
            }
        }
        damaged->processBlock (heard, midi);
        clean->processBlock (expected, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (heard.getSample (ch, i), expected.getSample (ch, i)) << "block " << blockIndex << " channel " << ch << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (SignalRoad, NonFiniteInput, ::testing::Bool(),
                          [] (const auto& paramInfo) { return paramInfo.param ? "PreAmpOn" : "PreAmpOff"; });

// A device may hand a longer block than the processor was prepared for; no module ever sees
// more than the prepared size, and the pieces together play as the whole block would.
TEST (SignalRoad, ALongerBlockReachesTheModulesInPiecesNoLongerThanPrepared)
{
    // Single-channel and all-channel routes must be split the same way.
    for (int inputChannel : { 1, -1 })
    {
        ProbedProcessor p;
        // Halves the signal, so a right output of 0.5 * 0.5 = 0.25 at both ends shows that every
        // piece was processed.
        p.probes[2]->gain = 0.5f;
        p.processor.inputChannel = inputChannel;
        p.processor.prepareToPlay (44100.0, blockSize);

        // Lengths on both sides of the 64-sample prepared size, up to 1000, which needs 16 pieces.
        for (int length : { 1, blockSize, blockSize + 1, 512, 1000 })
        {
            SCOPED_TRACE (length);
            auto block = makeStereoBlock (0.25f, 0.5f, length);
            const int callsBefore = p.probes[2]->processCalls;
            // Splitting must reuse existing storage: no allocation is allowed during the call.
            testing_support::ScopedAllocationCounter counter;
            run (p.processor, block);
            EXPECT_EQ (counter.count(), 0u);

            for (const auto* probe : p.probes)
                EXPECT_LE (probe->longestBlock, blockSize);
            // Ceiling division: 65 gives (65 + 63) / 64 = 2 calls, and 1000 gives 1063 / 64 = 16.
            EXPECT_EQ (p.probes[2]->processCalls - callsBefore, (length + blockSize - 1) / blockSize);
            for (int i : { 0, length - 1 })
                EXPECT_FLOAT_EQ (block.getSample (1, i), 0.25f) << "sample " << i;
        }
    }
}

namespace
{
// Passes its block on unchanged, except once: then its first sample is `value`, not finite.
struct NonFiniteOnceProbe : ProbeModule
{
    explicit NonFiniteOnceProbe (float valueToEmit) : value (valueToEmit) {}

    void process (juce::AudioBuffer<float>& buffer) override
    {
        // The base pass runs first and the overwrite after it, so the non-finite value is what
        // leaves the module, on sample 0 of every channel.
        ProbeModule::process (buffer);
        if (emitNow)
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, 0, value);
        // Cleared on every call, so arming it for one block makes it emit exactly once.
        emitNow = false;
    }

    const float value;
    bool emitNow = false;
};
} // namespace

// The safety net behind every module: a block whose output holds a sample that is not a number
// or an infinity plays as silence, and the modules that keep memory (the reverb's and the delay's
// feedback above all) forget it, so the blocks after it are clean. The damage comes from the
// preamplifier's slot (the convolution, reverb and delay follow) or from the last slot, where an
// infinity reaches the output as it is.
TEST (SignalRoad, ANonFiniteOutputIsSilencedAndTheModulesForgetIt)
{
    struct Case
    {
        float value;
        int slot;
    };

    constexpr float infinity = std::numeric_limits<float>::infinity();
    // NaN and both infinities from slot 3, and both infinities from slot 7.
    const Case cases[] = { { std::numeric_limits<float>::quiet_NaN(), 3 }, { infinity, 3 }, { -infinity, 3 },
                           { infinity, 7 }, { -infinity, 7 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " from slot " + juce::String (c.slot));
        QuorvaneAudioProcessor processor;
        switchEveryModuleOn (processor);
        auto* probe = new NonFiniteOnceProbe (c.value);
        // Replaces the real module in that slot; the rest of the chain runs with every module on.
        processor.modules.set (c.slot, probe, true);
        processor.prepareToPlay (44100.0, 512);

        juce::MidiBuffer midi;
        for (int blockIndex = 0; blockIndex < 30; ++blockIndex)
        {
            SCOPED_TRACE (blockIndex);
            juce::AudioBuffer<float> block (2, 512);
            fillTone (block, blockIndex * 512);
            // Armed for block 10 only.
            probe->emitNow = blockIndex == 10;

            // The silenced block is counted too: silencing and clearing must not allocate.
            testing_support::ScopedAllocationCounter counter;
            processor.processBlock (block, midi);
            EXPECT_EQ (counter.count(), 0u);

            if (blockIndex == 10)
            {
                // A magnitude of zero over every channel means every sample of the block is zero.
                EXPECT_EQ (block.getMagnitude (0, 512), 0.0f) << "the damaged block plays as silence";
                EXPECT_EQ (probe->clearCalls, 1) << "every module is told to forget";
            }
            else
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        ASSERT_TRUE (std::isfinite (block.getSample (ch, i))) << "channel " << ch << " sample " << i;
                // A magnitude above zero shows that the tone still gets through, so the silence
                // stays confined to the damaged block.
                EXPECT_GT (block.getMagnitude (0, 512), 0.0f);
            }
        }
        EXPECT_EQ (probe->clearCalls, 1) << "and only then";
        // One silenced block, counted by the processor itself.
        EXPECT_EQ (processor.silencedBlocks.load(), 1);
    }
}

// Fixed answers the host reads: no tail, no MIDI, a single program with an empty name, no
// parameters, two channels each way.
TEST (SignalRoad, ProcessorReportsItselfAsTheFrameworkExpects)
{
    QuorvaneAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Tarnwick Guitar Amp");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (3).isEmpty());
    EXPECT_EQ (processor.getParameters().size(), 0);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);

    using Set = juce::AudioChannelSet;
    // Builds a layout with one input bus and one output bus.
    auto layout = [] (Set in, Set out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    // Matching mono or stereo layouts are accepted; mono into stereo and 5.1 are not.
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));
}
