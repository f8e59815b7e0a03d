#include "modules/Tuner.h"

#include "controls/EmbeddedAssets.h"
#include "modules/TunerPitchEstimator.h"

#include <algorithm>

Tuner::Tuner()
{
    makeIcon (Assets::pedalIconImage, Assets::pedalIconImageSize);
}

Tuner::~Tuner()
{
    stopTimer();
}

//==============================================================================
void Tuner::process (juce::AudioBuffer<float>& buffer)
{
    const auto numChannels = buffer.getNumChannels();
    if (numChannels == 0)
        return;

    // The second channel when there is one: with all channels in the chain that is the
    // guitar input by default; a one-channel view is the selected input itself.
    const float* samples = buffer.getReadPointer (numChannels > 1 ? 1 : 0);
    const auto numSamples = buffer.getNumSamples();

    // Copied in runs up to the FIFO's end; a full FIFO is handed over only when the next
    // sample arrives, as if each sample were taken one at a time.
    for (int done = 0; done < numSamples;)
    {
        if (fifoIndex == fftSize)
            handOverFullFifo();

        const auto run = std::min (numSamples - done, fftSize - fifoIndex);
        std::copy (samples + done, samples + done + run, fifo.begin() + fifoIndex);
        fifoIndex += run;
        done += run;
    }
}

void Tuner::handOverFullFifo() noexcept
{
    // A block still waiting for the analysis keeps its place: this FIFO is dropped whole.
    if (! fftBlockReady.load (std::memory_order_acquire))
    {
        std::copy (fifo.begin(), fifo.end(), fftData.begin());
        std::fill (fftData.begin() + fftSize, fftData.end(), 0.0f);
        fftBlockReady.store (true, std::memory_order_release);
    }

    fifoIndex = 0;
}

void Tuner::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The FIFO, a waiting block and the readout carry on across a preparation.
    sampleRate.store ((float) spec.sampleRate, std::memory_order_relaxed);
}

void Tuner::reset() {}

void Tuner::setParameter (int, float) {}

//==============================================================================
void Tuner::timerCallback()
{
    if (! fftBlockReady.load (std::memory_order_acquire))
        return;

    {
        const FftScratchArena::Scope fftScratchOnThisThread (fftScratch);
        fft.performRealOnlyForwardTransform (fftData.data(), true);
    }

    TunerPitchEstimator::hannMagnitudesInPlace (fftData.data(), fftSize);
    const auto binHz = (double) sampleRate.load (std::memory_order_relaxed) / fftSize;
    detectedHz = (float) TunerPitchEstimator::fundamentalHz (fftData.data(), fftSize / 2 + 1, binHz);
    readout.frequencyHz = detectedHz;

    fftBlockReady.store (false, std::memory_order_release);
    readout.repaint();
}
