#pragma once

// What every benchmark of the chain plays: consecutive blocks (512 samples unless a benchmark
// asks for fewer) of a 44.1 kHz
// guitar-like signal, wrapping round, with the counters that turn a run into x real time.
#include "common/GuitarTestSignal.h"

#include <benchmark/benchmark.h>

namespace guitar_blocks
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

// Four seconds of the stereo guitar signal, made once.
inline const juce::AudioBuffer<float>& signal()
{
    static const auto made = makeGuitarTestSignal (sampleRate, (int) sampleRate * 4, 2);
    return made;
}

// "x_real_time": seconds of audio per second of CPU; items (and "sec_per_sample") count
// itemsPerFrame items for each sample frame, e.g. the channel count for per-channel costs.
inline void reportRealTime (benchmark::State& state, juce::int64 frames, int itemsPerFrame)
{
    const auto items = frames * itemsPerFrame;
    state.SetItemsProcessed (items);
    state.counters["x_real_time"] = benchmark::Counter ((double) frames / sampleRate, benchmark::Counter::kIsRate);
    state.counters["sec_per_sample"] = benchmark::Counter ((double) items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Copies the next block of the first `channels` (1 or 2) channels in and hands it to process,
// once per benchmark iteration; returns the number of sample frames that went through.
template <typename Process>
juce::int64 run (benchmark::State& state, int channels, Process&& process, int samplesPerBlock = blockSize)
{
    channels = juce::jlimit (1, 2, channels);
    samplesPerBlock = juce::jlimit (1, blockSize, samplesPerBlock);
    const auto& source = signal();
    juce::AudioBuffer<float> block (channels, samplesPerBlock);
    int position = 0;
    juce::int64 frames = 0;

    for (auto _ : state)
    {
        for (int ch = 0; ch < channels; ++ch)
            block.copyFrom (ch, 0, source, ch, position, samplesPerBlock);
        process (block);
        benchmark::DoNotOptimize (block.getWritePointer (0));
        benchmark::ClobberMemory();
        position = (position + samplesPerBlock) % (source.getNumSamples() - samplesPerBlock);
        frames += samplesPerBlock;
    }

    return frames;
}

// The same-run baseline of a module's figures: the same block copies with a plain gain, as the
// cheapest module would cost. One item per sample of every channel.
inline void baselineCopyGain (benchmark::State& state, int channels)
{
    channels = juce::jlimit (1, 2, channels);
    reportRealTime (state, run (state, channels, [] (juce::AudioBuffer<float>& block) { block.applyGain (0.7f); }),
                    channels);
}

// A module prepared at 44.1 kHz for the channel count, processing the blocks in place.
template <typename Module>
void runModule (benchmark::State& state, Module& module, int channels)
{
    channels = juce::jlimit (1, 2, channels);
    module.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) channels });
    reportRealTime (state, run (state, channels, [&module] (juce::AudioBuffer<float>& block) { module.process (block); }),
                    channels);
}
} // namespace guitar_blocks
