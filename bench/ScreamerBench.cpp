// The overdrive on a 44.1 kHz guitar-like signal in 512-sample blocks, one and two channels, and
// the diode-clipper solver alone on the inputs the overdrive feeds it at the default drive: one
// input at a time and four side by side, as the module solves them. Every figure has a baseline
// measured in the same run over the same data: a plain gain over the blocks for the module, a
// scale-and-copy over the inputs for the solver. Compare ns per item (one item = one sample of
// one channel) and x_real_time.
#include "GuitarBlocks.h"
#include "modules/Screamer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using guitar_blocks::blockSize;
using guitar_blocks::sampleRate;

// The clipper's inputs: the guitar's first channel through the overdrive's own input band-pass,
// times 63 x the default drive 0.2.
const std::vector<double>& overdriveSolverInputs()
{
    static const auto inputs = [] {
        Screamer screamer;
        screamer.prepare ({ sampleRate, (juce::uint32) blockSize, 1u });

        using Tick = PreAmpFilters::StateVariableTick;
        Tick highPass, lowPass;
        highPass.load (screamer.highPass, 0);
        lowPass.load (screamer.lowPass, 0);

        const auto factor = screamer.drive.load() * 63.0f;
        const auto& signal = guitar_blocks::signal();
        std::vector<double> made;

        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            const float banded = lowPass.process<Tick::Type::lowPass> (
                highPass.process<Tick::Type::highPass> (signal.getSample (0, i)));
            made.push_back ((double) (factor * banded));
        }

        return made;
    }();
    return inputs;
}

// Runs `solve` (input pointer, output pointer, count) over all the inputs once per iteration.
template <typename Solve>
void runSolver (benchmark::State& state, Solve&& solve)
{
    const auto& inputs = overdriveSolverInputs();
    const size_t whole = inputs.size() / 4 * 4;
    std::vector<double> out (whole);
    juce::int64 solved = 0;

    for (auto _ : state)
    {
        solve (inputs.data(), out.data(), whole);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
        solved += (juce::int64) whole;
    }

    guitar_blocks::reportRealTime (state, solved, 1);
}

void Overdrive_Solver_Baseline_ScaleCopy (benchmark::State& state)
{
    runSolver (state, [] (const double* x, double* y, size_t n) {
        for (size_t i = 0; i < n; ++i)
            y[i] = x[i] * 0.5;
    });
}

void Overdrive_Solver_OneAtATime (benchmark::State& state)
{
    const auto& clipper = DiodeClipper::standard();
    runSolver (state, [&clipper] (const double* x, double* y, size_t n) {
        for (size_t i = 0; i < n; ++i)
            y[i] = clipper.solve (x[i]);
    });
}

void Overdrive_Solver_FourSideBySide (benchmark::State& state)
{
    const auto& clipper = DiodeClipper::standard();
    runSolver (state, [&clipper] (const double* x, double* y, size_t n) {
        for (size_t i = 0; i < n; i += 4)
            clipper.solveLanes<4> (x + i, y + i);
    });
}

void Overdrive_Baseline_CopyGain (benchmark::State& state)
{
    guitar_blocks::baselineCopyGain (state, (int) state.range (0));
}

void Overdrive_Process (benchmark::State& state)
{
    Screamer screamer;
    guitar_blocks::runModule (state, screamer, (int) state.range (0));
}
} // namespace

BENCHMARK (Overdrive_Solver_Baseline_ScaleCopy);
BENCHMARK (Overdrive_Solver_OneAtATime);
BENCHMARK (Overdrive_Solver_FourSideBySide);
BENCHMARK (Overdrive_Baseline_CopyGain)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
BENCHMARK (Overdrive_Process)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
