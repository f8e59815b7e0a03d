// The diode-clipper solver and the high-gain preamplifier on a 44.1 kHz guitar-like signal.
// Each group has a baseline measured in the same run over the same data (a plain scale-and-copy
// loop); compare ns per item, and x_real_time for the preamplifier.
#include "GuitarBlocks.h"
#include "modules/VelmoraHiGainPreAmp.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using guitar_blocks::blockSize;
using guitar_blocks::sampleRate;
constexpr float defaultGain = 0.5f;

// The solver's inputs as the preamplifier's two stages produce them at the default gain: the
// first stage sees the guitar times 31.5, the second the first stage's output times -283.5.
struct SolverInputs
{
    std::vector<double> firstStage, secondStage;

    SolverInputs()
    {
        const auto& clipper = DiodeClipper::standard();
        const auto* samples = guitar_blocks::signal().getReadPointer (0);

        for (int i = 0; i < guitar_blocks::signal().getNumSamples(); ++i)
        {
            const double x = (double) (defaultGain * 63.0f * samples[i]);
            firstStage.push_back (x);
            secondStage.push_back ((double) ((defaultGain - 5.0f) * 63.0f * (float) clipper.solve (x)));
        }
    }
};

const SolverInputs& solverInputs()
{
    static const SolverInputs inputs;
    return inputs;
}

const std::vector<double>& inputsFor (const benchmark::State& state)
{
    return state.range (0) == 1 ? solverInputs().firstStage : solverInputs().secondStage;
}

void perCall (benchmark::State& state, juce::int64 calls)
{
    state.SetItemsProcessed (calls);
    state.counters["sec_per_call"] = benchmark::Counter ((double) calls,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Baseline: one multiply and a store per input, over the same inputs.
void Solver_Baseline_ScaleCopy (benchmark::State& state)
{
    const auto& inputs = inputsFor (state);
    std::vector<double> out (inputs.size());
    juce::int64 calls = 0;

    for (auto _ : state)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            out[i] = inputs[i] * 0.5;
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
        calls += (juce::int64) inputs.size();
    }

    perCall (state, calls);
}

// The free function as the overdrive calls it: the constants are worked out on every call.
void Solver_FreeFunction (benchmark::State& state)
{
    namespace circuit = DiodeClipperCircuit;
    const auto& inputs = inputsFor (state);
    std::vector<double> out (inputs.size());
    juce::int64 calls = 0;

    for (auto _ : state)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            out[i] = solveDiodeClipper (inputs[i], circuit::seriesOhms, circuit::loadOhms, circuit::saturationAmps,
                                        circuit::thermalVolts, circuit::idealityFactor, circuit::precision);
        benchmark::DoNotOptimize (out.data());
        calls += (juce::int64) inputs.size();
    }

    perCall (state, calls);
}

void Solver_OneAtATime (benchmark::State& state)
{
    const auto& clipper = DiodeClipper::standard();
    const auto& inputs = inputsFor (state);
    std::vector<double> out (inputs.size());
    juce::int64 calls = 0;

    for (auto _ : state)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            out[i] = clipper.solve (inputs[i]);
        benchmark::DoNotOptimize (out.data());
        calls += (juce::int64) inputs.size();
    }

    perCall (state, calls);
}

template <int lanes>
void Solver_Interleaved (benchmark::State& state)
{
    const auto& clipper = DiodeClipper::standard();
    const auto& inputs = inputsFor (state);
    std::vector<double> out (inputs.size());
    const size_t whole = inputs.size() / lanes * lanes;
    juce::int64 calls = 0;

    for (auto _ : state)
    {
        for (size_t i = 0; i < whole; i += lanes)
            clipper.solveLanes<lanes> (&inputs[i], &out[i]);
        benchmark::DoNotOptimize (out.data());
        calls += (juce::int64) whole;
    }

    perCall (state, calls);
}

//==============================================================================
template <typename Process>
void runBlocks (benchmark::State& state, int channels, Process&& process)
{
    channels = juce::jlimit (1, 2, channels); // the guitar signal is stereo
    guitar_blocks::reportRealTime (state, guitar_blocks::run (state, channels, process), channels);
}

// Baseline: the same block copies with a gain applied, as the cheapest module would.
void PreAmp_Baseline_CopyGain (benchmark::State& state)
{
    runBlocks (state, (int) state.range (0), [] (juce::AudioBuffer<float>& block) { block.applyGain (0.7f); });
}

void PreAmp_Process (benchmark::State& state)
{
    const int channels = (int) state.range (0);
    juce::ScopedJuceInitialiser_GUI juce;
    VelmoraHiGainPreAmp preAmp;
    preAmp.secondStage = state.range (1) != 0;
    preAmp.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) channels });

    runBlocks (state, channels, [&preAmp] (juce::AudioBuffer<float>& block) { preAmp.process (block); });
}

// Digital silence, as a closed noise gate in front of the preamplifier delivers it.
void PreAmp_ProcessSilence (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    VelmoraHiGainPreAmp preAmp;
    preAmp.prepare ({ sampleRate, (juce::uint32) blockSize, 1u });
    juce::AudioBuffer<float> block (1, blockSize);
    juce::int64 frames = 0;

    for (auto _ : state)
    {
        block.clear();
        preAmp.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        frames += blockSize;
    }

    guitar_blocks::reportRealTime (state, frames, 1);
}
} // namespace

BENCHMARK (Solver_Baseline_ScaleCopy)->Arg (1)->Arg (2)->ArgName ("stage");
BENCHMARK (Solver_FreeFunction)->Arg (1)->Arg (2)->ArgName ("stage");
BENCHMARK (Solver_OneAtATime)->Arg (1)->Arg (2)->ArgName ("stage");
BENCHMARK_TEMPLATE (Solver_Interleaved, 2)->Arg (1)->Arg (2)->ArgName ("stage");
BENCHMARK_TEMPLATE (Solver_Interleaved, 4)->Arg (1)->Arg (2)->ArgName ("stage");
BENCHMARK_TEMPLATE (Solver_Interleaved, 8)->Arg (1)->Arg (2)->ArgName ("stage");
BENCHMARK_TEMPLATE (Solver_Interleaved, 12)->Arg (1)->Arg (2)->ArgName ("stage");
BENCHMARK_TEMPLATE (Solver_Interleaved, 16)->Arg (1)->Arg (2)->ArgName ("stage");

BENCHMARK (PreAmp_Baseline_CopyGain)->Arg (1)->Arg (2)->ArgName ("channels")->Unit (benchmark::kMicrosecond);
BENCHMARK (PreAmp_Process)
    ->Args ({ 1, 1 })
    ->Args ({ 2, 1 })
    ->Args ({ 1, 0 })
    ->ArgNames ({ "channels", "second" })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (PreAmp_ProcessSilence)->Unit (benchmark::kMicrosecond);
