// The noise gate on a 44.1 kHz guitar-like signal in 512-sample blocks, one and two channels,
// beside a plain gain over the same blocks measured in the same run. The signal's phrases open
// the gate and its gaps close it, so both paths are timed. Compare ns per item (one item = one
// sample of one channel) and x_real_time.
#include "GuitarBlocks.h"
#include "modules/simpleNoiseGate.h"

#include <benchmark/benchmark.h>

namespace
{
using guitar_blocks::blockSize;
using guitar_blocks::sampleRate;

void NoiseGate_Baseline_CopyGain (benchmark::State& state)
{
    guitar_blocks::baselineCopyGain (state, (int) state.range (0));
}

void NoiseGate_Process (benchmark::State& state)
{
    simpleNoiseGate gate;
    guitar_blocks::runModule (state, gate, (int) state.range (0));
}
} // namespace

BENCHMARK (NoiseGate_Baseline_CopyGain)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
BENCHMARK (NoiseGate_Process)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
