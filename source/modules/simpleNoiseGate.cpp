#include "modules/simpleNoiseGate.h"

#include "controls/EmbeddedAssets.h"

#include <cmath>

simpleNoiseGate::simpleNoiseGate()
    : footSwitch (Assets::footSwitchOnImage, Assets::footSwitchOffImage, Assets::footSwitchOnImageSize,
                  Assets::footSwitchOffImageSize),
      lamp (Assets::ledOnImage, Assets::ledOffImage, Assets::ledOnImageSize, Assets::ledOffImageSize)
{
    makeIcon (Assets::pedalIconImage, Assets::pedalIconImageSize);
}

simpleNoiseGate::~simpleNoiseGate() = default;

void simpleNoiseGate::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The envelope and the hold count carry on: a re-prepare does not reopen or shut the gate.
    sampleRate.store ((int) spec.sampleRate);
}

void simpleNoiseGate::process (juce::AudioBuffer<float>& buffer)
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    if (numChannels <= 0)
        return;

    float* const* channels = buffer.getArrayOfWritePointers();
    const float channelCount = (float) numChannels;
    const float openingLevel = threshold.load (std::memory_order_relaxed);
    // Every trigger reloads the full hold, e.g. 4410 samples for 0.1 s at 44.1 kHz.
    const int holdSamples = (int) ((float) sampleRate.load (std::memory_order_relaxed)
                                   * holdSeconds.load (std::memory_order_relaxed));

    for (int i = 0; i < numSamples; ++i)
    {
        // The signed mean: a negative half-wave lowers it, opposite channels cancel.
        float sum = channels[0][i];
        for (int ch = 1; ch < numChannels; ++ch)
            sum += channels[ch][i];
        const float mean = sum / channelCount;

        envelope = mean * (1.0f - envelopeCoefficient) + envelopeCoefficient * envelope;

        // One NaN or infinite sample would otherwise poison the envelope, and with it the gate,
        // for good.
        if (! std::isfinite (envelope))
            envelope = 0.0f;

        if (envelope >= openingLevel)
            holdCounter = holdSamples;

        if (holdCounter > 0)
            --holdCounter;
        else
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = 0.0f;
    }
}

void simpleNoiseGate::reset() {}

void simpleNoiseGate::setParameter (int, float) {}
