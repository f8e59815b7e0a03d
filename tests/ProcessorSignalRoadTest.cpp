#include "core/QuorvaneAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProbeModule.h"

#include <gtest/gtest.h>

using testing_support::ProbeModule;

namespace
{
constexpr int blockSize = 64;

// A processor whose slots hold probe modules only, so the road's own arithmetic is visible.
struct ProbedProcessor
{
    ProbedProcessor()
    {
        for (int slot = 0; slot < QuorvaneAudioProcessor::numSlots; ++slot)
        {
            probes[slot] = new ProbeModule();
            processor.modules.set (slot, probes[slot], true);
        }
    }

    QuorvaneAudioProcessor processor;
    ProbeModule* probes[QuorvaneAudioProcessor::numSlots] {};
};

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

void run (QuorvaneAudioProcessor& processor, juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}
} // namespace

// Inputs 0.25 (left) and 0.5 (right); one probe doubles the signal, gains 0.5 in and 3 out,
// so a processed sample is x * 0.5 * 2 * 3 = 3x.
struct RoutingCase
{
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
    p.processor.prepareToPlay (44100.0, blockSize);

    auto block = makeStereoBlock (0.25f, 0.5f);
    run (p.processor, block);

    for (int i : { 0, blockSize - 1 })
    {
        EXPECT_FLOAT_EQ (block.getSample (0, i), c.expectedLeft) << "sample " << i;
        EXPECT_FLOAT_EQ (block.getSample (1, i), c.expectedRight) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (SignalRoad, RoutingTable,
                          ::testing::Values (RoutingCase { -1, 1, 0.75f, 1.5f },
                                             RoutingCase { 0, -1, 0.75f, 0.75f },
                                             RoutingCase { 0, 0, 0.75f, 0.5f },
                                             RoutingCase { 0, 1, 0.0f, 0.75f },
                                             RoutingCase { 1, -1, 1.5f, 1.5f },
                                             RoutingCase { 1, 0, 1.5f, 0.0f },
                                             RoutingCase { 1, 1, 0.25f, 1.5f }),
                          [] (const auto& paramInfo) {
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
    EXPECT_FLOAT_EQ (p.processor.inputLevelLeft, 0.1f) << "channel 0 is outside the view";
    EXPECT_FLOAT_EQ (p.processor.inputLevelRight, 0.4f);

    p.processor.inputChannel = -1;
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
    EXPECT_FLOAT_EQ (p.processor.outputLevelLeft, 0.4f);
    EXPECT_FLOAT_EQ (p.processor.outputLevelRight, 0.0f);
}

TEST (SignalRoad, OneChannelBlockKeepsTheRightHandLevelsAndTouchesNoMissingChannel)
{
    ProbedProcessor p;
    p.processor.inputLevelRight = 0.3f;
    p.processor.outputLevelRight = -0.3f;
    p.processor.prepareToPlay (44100.0, blockSize); // inputChannel stays 1: the buses are stereo

    juce::AudioBuffer<float> mono (1, blockSize);
    mono.clear();
    mono.setSample (0, 0, 0.5f);
    run (p.processor, mono);

    EXPECT_FLOAT_EQ (p.processor.inputLevelRight, 0.3f);
    EXPECT_FLOAT_EQ (p.processor.outputLevelRight, -0.3f);
    EXPECT_FLOAT_EQ (p.processor.outputLevelLeft, 0.5f);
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
    EXPECT_FLOAT_EQ (block.getSample (0, 0), 0.25f);
    EXPECT_FLOAT_EQ (block.getSample (1, 0), 0.5f);
}

struct ClampCase
{
    int inputBefore, outputBefore, inputAfter, outputAfter;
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
    EXPECT_EQ (p.processor.numInputChannels.load(), 2);
    EXPECT_EQ (p.processor.numOutputChannels.load(), 2);
}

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
    p.processor.prepareToPlay (48000.0, 256);
    for (auto* probe : p.probes)
        probe->prepareCalls = 0;

    p.processor.preparePending = true;
    auto block = makeStereoBlock (0.1f, 0.1f, 128);
    run (p.processor, block);

    EXPECT_FALSE (p.processor.preparePending.load());
    for (auto* probe : p.probes)
    {
        EXPECT_EQ (probe->prepareCalls, 1);
        EXPECT_TRUE (probe->preparedBeforeProcess);
        EXPECT_DOUBLE_EQ (probe->lastSpec.sampleRate, 48000.0);
        EXPECT_EQ (probe->lastSpec.maximumBlockSize, 256u);
    }
}

TEST (SignalRoad, BypassedOrUnreadyModulesArePreparedButNotProcessed)
{
    ProbedProcessor p;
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

    p.probes[2]->bypassed = false;
    run (p.processor, block);
    EXPECT_EQ (p.probes[2]->processCalls, 1) << "un-bypassing acts from the next block";
}

TEST (SignalRoad, SwitchingBetweenOneAndAllChannelsReprepareBeforeTheChainSeesMoreChannels)
{
    ProbedProcessor p;
    p.processor.prepareToPlay (44100.0, blockSize);
    EXPECT_EQ (p.probes[0]->lastSpec.numChannels, 1u);

    p.processor.inputChannel = -1; // as a state load would
    auto block = makeStereoBlock (0.1f, 0.1f);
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
    QuorvaneAudioProcessor processor; // the real chain, whatever modules it holds
    for (int inputChannel : { 1, -1 })
    {
        processor.inputChannel = inputChannel;
        processor.prepareToPlay (44100.0, 512);
        auto block = makeStereoBlock (0.1f, -0.2f, 512);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi); // warm-up: a module may finish lazy work here

        testing_support::ScopedAllocationCounter counter;
        for (int i = 0; i < 20; ++i)
            processor.processBlock (block, midi);
        EXPECT_EQ (counter.count(), 0u) << "inputChannel " << inputChannel;
    }
}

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
    auto layout = [] (Set in, Set out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));
}
