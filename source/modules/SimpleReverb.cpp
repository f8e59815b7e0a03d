#include "modules/SimpleReverb.h"

#include "controls/EmbeddedAssets.h"

SimpleReverb::SimpleReverb()
    : footSwitch (Assets::footSwitchOnImage, Assets::footSwitchOffImage, Assets::footSwitchOnImageSize,
                  Assets::footSwitchOffImageSize),
      lamp (Assets::ledOnImage, Assets::ledOffImage, Assets::ledOnImageSize, Assets::ledOffImageSize)
{
    // The engine and reverbParams start with JUCE's own defaults; the knob fields reach the
    // engine at the first preparation, knob move or state load (takeLoadedSettings).
    makeIcon (Assets::pedalIconImage, Assets::pedalIconImageSize);
    bypassed = true;
}

SimpleReverb::~SimpleReverb() = default;

juce::Reverb::Parameters SimpleReverb::parametersFor (float roomSizeValue, float wetLevelValue) noexcept
{
    juce::Reverb::Parameters parameters;
    parameters.roomSize = roomSizeValue;
    parameters.width = 1.0f;
    parameters.wetLevel = wetLevelValue;
    parameters.dryLevel = 1.0f - wetLevelValue;
    parameters.damping = 0.5f;
    parameters.freezeMode = 0.0f;
    return parameters;
}

void SimpleReverb::process (juce::AudioBuffer<float>& buffer)
{
    // A plain read first: most blocks find nothing handed over and need not write the flag.
    if (parametersPending.load (std::memory_order_relaxed) && parametersPending.exchange (false, std::memory_order_acquire))
        applyParametersToEngine();

    // The engine is mono or stereo; a wider block (which the processor never sends) gets its
    // first two channels reverberated and the rest left as they came.
    const auto numChannels = (size_t) juce::jmin (buffer.getNumChannels(), 2);
    if (numChannels == 0 || buffer.getNumSamples() == 0)
        return;

    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), numChannels, (size_t) buffer.getNumSamples());
    reverb.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void SimpleReverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Allocates only when the rate changes, so a re-prepare on the audio thread after a routing
    // switch (same rate) allocates nothing. It also empties the tail.
    reverb.prepare (spec);
    parametersPending.store (false, std::memory_order_relaxed);
    applyParametersToEngine();
}

void SimpleReverb::applyParametersToEngine() noexcept
{
    reverb.setParameters (parametersFor (roomSize.load (std::memory_order_relaxed), wetLevel.load (std::memory_order_relaxed)));
}

void SimpleReverb::handOverParameters()
{
    reverbParams = parametersFor (roomSize.load(), wetLevel.load());

    // A block starting while the record changes skips the reverb; the one after applies it.
    ready.store (false, std::memory_order_release);
    parametersPending.store (true, std::memory_order_release);
    ready.store (true, std::memory_order_release);
}

void SimpleReverb::takeLoadedSettings()
{
    handOverParameters();
}

void SimpleReverb::reset() {}

void SimpleReverb::clearProcessingMemory() { reverb.reset(); }

void SimpleReverb::setParameter (int, float) {}
