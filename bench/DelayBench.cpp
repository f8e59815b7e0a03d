// The delay on a 44.1 kHz guitar-like signal in 512-sample blocks, one and two channels, at its
// default settings (200 ms, feedback 0.7, mix 0.3), beside a plain gain over the same blocks
// measured in the same run. Compare ns per item (one item = one sample of one channel) and
// x_real_time.
#include "GuitarBlocks.h"
#include "modules/Delay.h"

#include <benchmark/benchmark.h>

namespace
{
void Delay_Baseline_CopyGain (benchmark::State& state)
{
    guitar_blocks::baselineCopyGain (state, (int) state.range (0));
}

void Delay_Process (benchmark::State& state)
{
    Delay delay;
    guitar_blocks::runModule (state, delay, (int) state.range (0));
}
} // namespace

BENCHMARK (Delay_Baseline_CopyGain)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
BENCHMARK (Delay_Process)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
