// The tuner on a 44.1 kHz guitar-like signal in 512-sample blocks, one and two channels, with
// the analysis never running (every 65536 samples a full FIFO is handed over or dropped). The
// baseline, measured in the same run over the same blocks, applies a plain gain. A second pair
// times one analysis of a handed-over block (the message thread's work every ~1.5 s while the
// page is shown) against a bare JUCE frequency-only transform of the same size.
// "x_real_time" is seconds of audio per second of CPU time.
#include "GuitarBlocks.h"
#include "modules/Screamer.h"
#include "modules/Tuner.h"
#include "modules/VelmoraHiGainPreAmp.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
void Tuner_Process (benchmark::State& state)
{
    auto tuner = std::make_unique<Tuner>();
    tuner->prepare ({ guitar_blocks::sampleRate, (juce::uint32) guitar_blocks::blockSize, (juce::uint32) state.range (0) });

    const auto frames = guitar_blocks::run (state, (int) state.range (0), [&tuner] (juce::AudioBuffer<float>& block) {
        tuner->process (block);
    });
    guitar_blocks::reportRealTime (state, frames, 1);
}

void Tuner_BaselineGain (benchmark::State& state)
{
    const auto frames = guitar_blocks::run (state, (int) state.range (0), [] (juce::AudioBuffer<float>& block) {
        block.applyGain (0.5f);
    });
    guitar_blocks::reportRealTime (state, frames, 1);
}

// The guitar signal through the overdrive and the high-gain preamp, both turned all the way up.
std::vector<float> overdrivenGuitar()
{
    const juce::dsp::ProcessSpec spec { guitar_blocks::sampleRate, (juce::uint32) Tuner::fftSize, 1 };
    Screamer overdrive;
    overdrive.prepare (spec);
    overdrive.drive = 1.0f;
    VelmoraHiGainPreAmp preAmp;
    preAmp.prepare (spec);
    preAmp.setParameter (0, 1.0f);

    juce::AudioBuffer<float> block (1, Tuner::fftSize);
    block.copyFrom (0, 0, guitar_blocks::signal(), 0, 0, Tuner::fftSize);
    overdrive.process (block);
    preAmp.process (block);
    return { block.getReadPointer (0), block.getReadPointer (0) + Tuner::fftSize };
}

// One analysis of a full block, as the timer runs it: of the guitar signal (0), of white noise
// (1), where nearly every bin is a local peak that the search must look at and turn down, or of
// the guitar overdriven (2), whose partials and their intermodulation give the most candidates.
void Tuner_Analysis (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce; // the readout repaints
    auto tuner = std::make_unique<Tuner>();
    tuner->prepare ({ guitar_blocks::sampleRate, (juce::uint32) guitar_blocks::blockSize, 1 });

    std::vector<float> block (guitar_blocks::signal().getReadPointer (0), guitar_blocks::signal().getReadPointer (0) + Tuner::fftSize);
    if (state.range (0) == 1)
    {
        juce::Random random (1);
        for (auto& sample : block)
            sample = random.nextFloat() - 0.5f;
    }
    else if (state.range (0) == 2)
    {
        block = overdrivenGuitar();
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        std::copy (block.begin(), block.end(), tuner->fftData.begin());
        std::fill (tuner->fftData.begin() + Tuner::fftSize, tuner->fftData.end(), 0.0f);
        tuner->fftBlockReady = true;
        state.ResumeTiming();

        tuner->timerCallback();
        benchmark::DoNotOptimize (tuner->detectedHz);
    }
}

void Tuner_BaselineBareTransform (benchmark::State& state)
{
    juce::dsp::FFT fft (Tuner::fftOrder);
    std::vector<float> data ((size_t) (2 * Tuner::fftSize));
    const auto* guitar = guitar_blocks::signal().getReadPointer (0);

    for (auto _ : state)
    {
        state.PauseTiming();
        std::copy (guitar, guitar + Tuner::fftSize, data.begin());
        std::fill (data.begin() + Tuner::fftSize, data.end(), 0.0f);
        state.ResumeTiming();

        fft.performFrequencyOnlyForwardTransform (data.data(), false);
        benchmark::DoNotOptimize (data.data());
    }
}
} // namespace

BENCHMARK (Tuner_BaselineGain)->ArgName ("channels")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (Tuner_Process)->ArgName ("channels")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (Tuner_BaselineBareTransform)->Unit (benchmark::kMillisecond);
BENCHMARK (Tuner_Analysis)->ArgName ("signal")->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
