// The whole processor on a 44.1 kHz guitar-like signal in 512-sample blocks.
// Each run reports "x_real_time": seconds of audio processed per second of CPU time.
#include "common/GuitarTestSignal.h"
#include "core/QuorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

void runProcessor (benchmark::State& state, int inputChannel)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto signal = makeGuitarTestSignal (sampleRate, (int) sampleRate * 4, 2);

    QuorvaneAudioProcessor processor;
    processor.inputChannel = inputChannel;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    juce::int64 samples = 0;

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, signal, ch, position, blockSize);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        position = (position + blockSize) % (signal.getNumSamples() - blockSize);
        samples += blockSize;
    }

    state.SetItemsProcessed (samples);
    state.counters["x_real_time"] = benchmark::Counter ((double) samples / sampleRate, benchmark::Counter::kIsRate);
    state.counters["sec_per_sample"] = benchmark::Counter ((double) samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

static void Processor_MonoSelected (benchmark::State& state) { runProcessor (state, 1); }
static void Processor_AllChannels (benchmark::State& state) { runProcessor (state, -1); }
BENCHMARK (Processor_MonoSelected)->Unit (benchmark::kMicrosecond);
BENCHMARK (Processor_AllChannels)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
