// The reverb on a 44.1 kHz guitar-like signal in 512-sample blocks, one and two channels. Two
// baselines measured in the same run: a plain gain over the same blocks (the machine's speed)
// and JUCE's reverb engine alone with the same parameters (what the module adds on top of it).
// Compare ns per item (one item = one sample of one channel) and x_real_time.
#include "GuitarBlocks.h"
#include "modules/SimpleReverb.h"

#include <benchmark/benchmark.h>

namespace
{
void Reverb_Baseline_CopyGain (benchmark::State& state)
{
    guitar_blocks::baselineCopyGain (state, (int) state.range (0));
}

// JUCE's engine wrapped as a module would be, with the reverb's default knob settings.
struct BareEngine
{
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        engine.prepare (spec);
        engine.setParameters (SimpleReverb::parametersFor (0.5f, 0.33f));
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        engine.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    juce::dsp::Reverb engine;
};

void Reverb_Baseline_BareEngine (benchmark::State& state)
{
    BareEngine engine;
    guitar_blocks::runModule (state, engine, (int) state.range (0));
}

void Reverb_Process (benchmark::State& state)
{
    SimpleReverb reverb;
    guitar_blocks::runModule (state, reverb, (int) state.range (0));
}
} // namespace

BENCHMARK (Reverb_Baseline_CopyGain)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
BENCHMARK (Reverb_Baseline_BareEngine)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
BENCHMARK (Reverb_Process)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
