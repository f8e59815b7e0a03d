// The whole processor on a 44.1 kHz guitar-like signal in blocks of 64, 256 and 512 samples,
// next to a baseline that does the least any processor must: copy the same blocks in and apply
// one gain.
// Each run reports "x_real_time" (seconds of audio per second of CPU time); at the end every run
// that counts samples is also given as ns per sample and as a multiple of the baseline's cost
// measured in the same run, so figures from machines of different speed can be compared.
#include "GuitarBlocks.h"
#include "core/QuorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <map>
#include <unistd.h>

namespace
{
constexpr int numChannels = 2;
const std::string baselineName = "Baseline_GainOnly/block:512";

// The benchmark's argument is the block size the processor is prepared for and fed.
void runProcessor (benchmark::State& state, int inputChannel, bool everyModuleOn = false)
{
    const auto samplesPerBlock = (int) state.range (0);
    QuorvaneAudioProcessor processor;
    processor.inputChannel = inputChannel;
    // Switches on the modules that start switched off (the reverb and the delay, among others).
    if (everyModuleOn)
        for (auto* module : processor.modules)
            if (module != nullptr)
                module->bypassed = false;
    processor.setRateAndBufferSizeDetails (guitar_blocks::sampleRate, samplesPerBlock);
    processor.prepareToPlay (guitar_blocks::sampleRate, samplesPerBlock);
    juce::MidiBuffer midi;

    const auto frames = guitar_blocks::run (
        state, numChannels, [&] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); },
        samplesPerBlock);
    guitar_blocks::reportRealTime (state, frames, 1);
}

// The same blocks and the same copies, with one gain where the chain would be.
void Baseline_GainOnly (benchmark::State& state)
{
    const auto frames = guitar_blocks::run (
        state, numChannels, [] (juce::AudioBuffer<float>& block) { block.applyGain (0.5f); }, (int) state.range (0));
    guitar_blocks::reportRealTime (state, frames, 1);
}

// Prints the console table as usual, then each run's cost per sample against the baseline.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter (isatty (STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            const auto items = run.counters.find ("items_per_second");
            if (run.run_type != Run::RT_Iteration || run.error_occurred || items == run.counters.end() || items->second.value <= 0.0)
                continue;

            const double ns = 1.0e9 / items->second.value;
            auto& best = nsPerSample[run.benchmark_name()];
            best = best > 0.0 ? std::min (best, ns) : ns;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto baseline = nsPerSample.find (baselineName);
        auto& out = GetOutputStream();
        // Items are whatever each benchmark counts: the processor runs count stereo sample frames.
        out << "\nCPU time per item, and against " << baselineName << " in this same run:\n";
        for (const auto& [name, ns] : nsPerSample)
        {
            out << "  " << name << ": " << juce::String (ns, 3) << " ns/item";
            if (baseline != nsPerSample.end())
                out << ", x" << juce::String (ns / baseline->second, 2) << " baseline";
            out << "\n";
        }
    }

private:
    std::map<std::string, double> nsPerSample;
};
} // namespace

static void Processor_MonoSelected (benchmark::State& state) { runProcessor (state, 1); }
static void Processor_AllChannels (benchmark::State& state) { runProcessor (state, -1); }
static void Processor_EveryModuleOn_MonoSelected (benchmark::State& state) { runProcessor (state, 1, true); }
static void Processor_EveryModuleOn_AllChannels (benchmark::State& state) { runProcessor (state, -1, true); }
BENCHMARK (Baseline_GainOnly)->ArgName ("block")->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (Processor_MonoSelected)->ArgName ("block")->Arg (64)->Arg (256)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (Processor_AllChannels)->ArgName ("block")->Arg (64)->Arg (256)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (Processor_EveryModuleOn_MonoSelected)->ArgName ("block")->Arg (64)->Arg (256)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (Processor_EveryModuleOn_AllChannels)->ArgName ("block")->Arg (64)->Arg (256)->Arg (512)->Unit (benchmark::kMicrosecond);

// The one main of the benchmark program (other files only register benchmarks): JUCE's GUI
// support lives for the whole run, since the processor and the modules own components.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceGui;

    // Machine-readable formats stay exactly as Google Benchmark writes them.
    bool consoleFormat = true;
    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]).startsWith ("--benchmark_format=") && ! juce::String (argv[i]).endsWith ("=console"))
            consoleFormat = false;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter;
    if (consoleFormat)
        benchmark::RunSpecifiedBenchmarks (&reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
