#include "modules/Tuner.h"

#include "controls/EmbeddedAssets.h"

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
// GCC 12 (at -O2 and -O3) rewrites this loop's six strided reads from a zero base, then takes the
// function for one without side effects and drops every call to it. Keeping the function out of
// interprocedural analysis keeps the calls; the loop itself compiles as written.
#if defined(__GNUC__) && ! defined(__clang__)
__attribute__ ((noipa))
#endif
void Tuner::harmonicProductInPlace (float* data) noexcept
{
    // Ascending, so every factor of bin i (indices i and up) is still a magnitude; the products
    // are formed left to right in exactly this order.
    for (int i = 0; i < productBins; ++i)
        data[i] = data[2 * i] * data[3 * i] * data[4 * i] * data[5 * i] * data[6 * i] * data[i];
}

void Tuner::timerCallback()
{
    if (! fftBlockReady.load (std::memory_order_acquire))
        return;

    // All 65536 magnitudes are needed: the products read bins up to six times the fundamental,
    // so the transform must not zero the upper half of the spectrum.
    fft.performFrequencyOnlyForwardTransform (fftData.data(), false);
    harmonicProductInPlace (fftData.data());
    const auto best = strongestBin (fftData.data(), productBins);

    detectedHz = (sampleRate.load (std::memory_order_relaxed) * (float) best) * (1.0f / (float) fftSize);
    readout.frequencyHz = detectedHz;

    fftBlockReady.store (false, std::memory_order_release);
    readout.repaint();
}

int Tuner::strongestBin (const float* values, int count) noexcept
{
    // Strictly greater: the lowest of equal peaks wins, and a NaN never does.
    int best = 0;
    float bestValue = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        if (values[i] > bestValue)
        {
            bestValue = values[i];
            best = i;
        }
    }

    return best;
}
