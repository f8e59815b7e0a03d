// The reverb alone on a 44.1 kHz guitar-like signal in 512-sample blocks, one and two channels.
// Baselines measured in the same run: a plain gain over the same blocks (machine speed) and
// JUCE's reverb engine alone with the same parameters (what the module adds on top of it).
// Each run reports "x_real_time" and, per sample frame, the CPU time.
#include "GuitarBlocks.h"
#include "modules/SimpleReverb.h"

#include <benchmark/benchmark.h>

namespace
{
using guitar_blocks::blockSize;
using guitar_blocks::sampleRate;

void Reverb_BaselineGain (benchmark::State& state) { guitar_blocks::gainBaseline (state); }

void Reverb_BaselineBareEngine (benchmark::State& state)
{
    juce::dsp::Reverb engine;
    engine.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) state.range (0) });
    engine.setParameters (SimpleReverb::parametersFor (0.5f, 0.33f));

    guitar_blocks::runFramesOfArgumentChannels (state, [&engine] (juce::AudioBuffer<float>& block) {
        juce::dsp::AudioBlock<float> audio (block);
        engine.process (juce::dsp::ProcessContextReplacing<float> (audio));
    });
}

void Reverb_Process (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SimpleReverb reverb;
    reverb.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) state.range (0) });

    guitar_blocks::runFramesOfArgumentChannels (state, [&reverb] (juce::AudioBuffer<float>& block) { reverb.process (block); });
}
} // namespace

BENCHMARK (Reverb_BaselineGain)->ArgName ("channels")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (Reverb_BaselineBareEngine)->ArgName ("channels")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (Reverb_Process)->ArgName ("channels")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
