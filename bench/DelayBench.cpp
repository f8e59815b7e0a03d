// The delay alone on a 44.1 kHz guitar-like signal in 512-sample blocks, one and two channels,
// at its default settings (200 ms, feedback 0.7, mix 0.3). The baseline is a plain gain over the
// same blocks, measured in the same run. Each run reports "x_real_time" and, per sample frame,
// the CPU time.
#include "GuitarBlocks.h"
#include "modules/Delay.h"

#include <benchmark/benchmark.h>

namespace
{
using guitar_blocks::blockSize;
using guitar_blocks::sampleRate;

void Delay_BaselineGain (benchmark::State& state) { guitar_blocks::gainBaseline (state); }

void Delay_Process (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Delay delay;
    delay.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) state.range (0) });

    guitar_blocks::runFramesOfArgumentChannels (state, [&delay] (juce::AudioBuffer<float>& block) { delay.process (block); });
}
} // namespace

BENCHMARK (Delay_BaselineGain)->ArgName ("channels")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (Delay_Process)->ArgName ("channels")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
