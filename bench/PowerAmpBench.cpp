// The power amplifier alone on a 44.1 kHz guitar-like signal in 512-sample blocks: a 1024-sample
// and the longest whole cabinet response (40637 samples), one and two channels. The baseline is
// a plain gain over the same blocks (machine speed) and JUCE's convolution alone with the same
// response (what the module adds), both measured in the same run.
// Each run reports "x_real_time": seconds of audio processed per second of CPU time.
#include "GuitarBlocks.h"
#include "modules/DrevanPowerAmp.h"

#include <benchmark/benchmark.h>

namespace
{
using guitar_blocks::blockSize;
using guitar_blocks::sampleRate;
constexpr int longestCabinet = 2; // 40637 frames, stereo

template <typename ProcessBlock>
void runBlocks (benchmark::State& state, int numChannels, ProcessBlock&& processBlock)
{
    const auto frames = guitar_blocks::run (state, numChannels, processBlock);
    guitar_blocks::reportRealTime (state, frames, 1);
}

// Arguments: response length (0 = whole), channel count, filters on (0/1).
void PowerAmp (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto length = (int) state.range (0);
    const auto numChannels = (int) state.range (1);

    DrevanPowerAmp amp;
    amp.selectedCab = longestCabinet;
    amp.irLengthSamples = length;
    amp.filtersOn = state.range (2) != 0;
    // Prepared on the message thread, the response is in place when prepare returns.
    amp.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels });
    state.SetLabel ("response " + std::to_string (amp.getCurrentIRSize()) + " samples");

    runBlocks (state, numChannels, [&amp] (juce::AudioBuffer<float>& block) { amp.process (block); });
}

// JUCE's convolution alone with the same response: what the module adds on top of it.
void PowerAmp_BaselineBareConvolution (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto numChannels = (int) state.range (1);
    DrevanPowerAmp tableOwner;
    const auto& entry = tableOwner.cabinetImpulses[(size_t) longestCabinet];

    juce::dsp::Convolution convolution;
    convolution.loadImpulseResponse (entry.data, entry.size, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, (size_t) state.range (0),
                                     juce::dsp::Convolution::Normalise::yes);
    convolution.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels });
    state.SetLabel ("response " + std::to_string (convolution.getCurrentIRSize()) + " samples");

    runBlocks (state, numChannels, [&convolution] (juce::AudioBuffer<float>& block)
    {
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
    });
}

// JUCE's convolution with a long user response (decaying noise), stereo, at 44.1 kHz in blocks
// of the given size: what a response of that many taps costs, to be read against the longest
// embedded cabinet in the same run. Arguments: response length in taps, block size.
void PowerAmp_LongResponse (benchmark::State& state)
{
    const auto length = (int) state.range (0);
    const auto blockLength = (int) state.range (1);
    juce::AudioBuffer<float> response (2, length);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            response.setSample (ch, i, (random.nextFloat() - 0.5f) * std::exp (-4.0f * (float) i / (float) length));

    juce::dsp::Convolution convolution;
    convolution.loadImpulseResponse (std::move (response), sampleRate, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::yes);
    convolution.prepare ({ sampleRate, (juce::uint32) blockLength, 2 });
    state.SetLabel ("response " + std::to_string (convolution.getCurrentIRSize()) + " taps");

    const auto& source = guitar_blocks::signal();
    juce::AudioBuffer<float> block (2, blockLength);
    int position = 0;
    juce::int64 frames = 0;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, source, ch, position, blockLength);
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        benchmark::DoNotOptimize (block.getWritePointer (0));
        position = (position + blockLength) % (source.getNumSamples() - blockLength);
        frames += blockLength;
    }
    guitar_blocks::reportRealTime (state, frames, 1);
}

void PowerAmp_BaselineGain (benchmark::State& state)
{
    runBlocks (state, (int) state.range (0), [] (juce::AudioBuffer<float>& block) { block.applyGain (0.5f); });
}
} // namespace

BENCHMARK (PowerAmp_BaselineGain)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (PowerAmp_BaselineBareConvolution)
    ->ArgNames ({ "length", "channels" })
    ->Args ({ 1024, 1 })
    ->Args ({ 1024, 2 })
    ->Args ({ 0, 1 })
    ->Args ({ 0, 2 })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (PowerAmp)
    ->ArgNames ({ "length", "channels", "filters" })
    ->Args ({ 1024, 1, 0 })
    ->Args ({ 1024, 2, 0 })
    ->Args ({ 0, 1, 0 })
    ->Args ({ 0, 2, 0 })
    ->Args ({ 1024, 2, 1 })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (PowerAmp_LongResponse)
    ->ArgNames ({ "taps", "block" })
    ->ArgsProduct ({ { 40637, 65536, 131072, 1048576 }, { 64, 512 } })
    ->Unit (benchmark::kMicrosecond);
