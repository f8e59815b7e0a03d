#include "core/QuorvaneAudioProcessor.h"

#include "controls/HoverButton.h"
#include "core/DefaultChain.h"
#include "core/ModuleStateBinding.h"
#include "editor/QuorvaneAudioProcessorEditor.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
void silenceNonFinite (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0f;
}

// Whether any sample is a NaN or an infinity (all exponent bits set), looked at as integers so
// that the loop runs in vector registers at the cost of a few instructions per sample.
bool holdsNonFinite (const juce::AudioBuffer<float>& buffer) noexcept
{
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    std::uint32_t found = 0;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* samples = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            found |= (std::uint32_t) ((bits & exponentBits) == exponentBits);
        }
    }

    return found != 0;
}
} // namespace

QuorvaneAudioProcessor::QuorvaneAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    monoChannelPointer = new float*[1] { nullptr };
    slotButtons = new HoverButton*[(size_t) numSlotButtons];

    for (int i = 0; i < numSlotButtons; ++i)
        slotButtons[i] = new HoverButton ("lol");

    // Each module is complete and ready before the next one is built.
    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto* module = modules.add (createModuleForSlot (slot).release());

        if (module != nullptr)
            module->ready.store (true, std::memory_order_release);
    }
}

QuorvaneAudioProcessor::~QuorvaneAudioProcessor()
{
    cancelPendingUpdate();

    for (int i = 0; i < numSlotButtons; ++i)
        delete slotButtons[i];

    delete[] slotButtons;
    delete[] monoChannelPointer;

    for (int slot = modules.size(); --slot >= 0;)
        delete modules.removeAndReturn (slot);
}

AudioModule* QuorvaneAudioProcessor::getModule (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, modules.size()) ? modules.getUnchecked (slot) : nullptr;
}

const juce::String QuorvaneAudioProcessor::getName() const { return "Tarnwick Guitar Amp"; }

void QuorvaneAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    int chainChannels = 1;
    const int selectedInput = inputChannel.load();

    if (selectedInput < 0)
    {
        chainChannels = getMainBusNumOutputChannels();
    }
    else
    {
        const int busInputs = getMainBusNumInputChannels();
        if (selectedInput >= busInputs)
            inputChannel.store (busInputs - 1);

        const int busOutputs = getMainBusNumOutputChannels();
        if (outputChannel.load() >= busOutputs)
            outputChannel.store (busOutputs - 1);
    }

    numInputChannels.store (getTotalNumInputChannels());
    numOutputChannels.store (getTotalNumOutputChannels());
    lastSampleRate.store ((float) sampleRate);
    lastBlockSize.store ((float) maximumExpectedSamplesPerBlock);
    preparedChannels.store (chainChannels);
    preparedForAllChannels.store (selectedInput < 0);

    const juce::dsp::ProcessSpec spec { sampleRate,
                                        (juce::uint32) maximumExpectedSamplesPerBlock,
                                        (juce::uint32) chainChannels };

    for (auto* module : modules)
        if (module != nullptr)
            module->prepare (spec);
}

void QuorvaneAudioProcessor::releaseResources() {}

void QuorvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // A routing change asks for a re-prepare; so does a state load that switched between all
    // channels and one channel, since the modules must never see more channels than prepared.
    const bool wantAllChannels = inputChannel.load() < 0;
    if (preparePending.exchange (false, std::memory_order_acq_rel)
        || wantAllChannels != preparedForAllChannels.load())
        prepareToPlay ((double) lastSampleRate.load(), (int) lastBlockSize.load());

    juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels() && ch < numChannels; ++ch)
        buffer.clear (ch, 0, numSamples);

    if (numChannels == 0 || numSamples == 0)
        return;

    // One NaN or infinity from the device would stay in every filter and in the convolution
    // for good: such samples become silence before anything reads the block.
    for (int ch = 0; ch < juce::jmin (numChannels, getTotalNumInputChannels()); ++ch)
        silenceNonFinite (buffer.getWritePointer (ch), numSamples);

    // The chain's view refers to the block's own channel data; nothing is copied or allocated
    // (AudioBuffer keeps up to 32 channel pointers inside itself).
    int selected = inputChannel.load();
    juce::AudioBuffer<float> view;

    if (selected < 0)
    {
        view.setDataToReferTo (buffer.getArrayOfWritePointers(),
                               juce::jmin (numChannels, preparedChannels.load()), numSamples);
    }
    else
    {
        // A selection past the block's channels (a host with fewer channels than its buses)
        // falls back to the block's last channel rather than touching one it lacks.
        selected = juce::jmin (selected, numChannels - 1);
        monoChannelPointer[0] = buffer.getWritePointer (selected);
        view.setDataToReferTo (monoChannelPointer, 1, numSamples);
        monoChannelPointer[0] = nullptr;
    }

    const float inGain = inputGain.load (std::memory_order_relaxed);
    for (int ch = 0; ch < view.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (view.getWritePointer (ch), inGain, numSamples);

    if (numChannels > 1)
        inputLevelRight.store (buffer.getSample (1, 0), std::memory_order_relaxed);
    inputLevelLeft.store (buffer.getSample (0, 0), std::memory_order_relaxed);

    // No module ever sees a longer block than it was prepared for (JUCE's convolution, for one,
    // would write past its buffers): a longer block from the device runs through the chain in
    // pieces, each referring to the block's own data.
    const int longestPiece = juce::jmax (1, (int) lastBlockSize.load (std::memory_order_relaxed));
    if (numSamples <= longestPiece)
    {
        runChain (view);
    }
    else
    {
        for (int start = 0; start < numSamples; start += longestPiece)
        {
            juce::AudioBuffer<float> piece (view.getArrayOfWritePointers(), view.getNumChannels(), start,
                                            juce::jmin (longestPiece, numSamples - start));
            runChain (piece);
        }
    }

    const float outGain = outputGain.load (std::memory_order_relaxed);
    for (int ch = 0; ch < view.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (view.getWritePointer (ch), outGain, numSamples);

    // The safety net: whatever made it (a module's fault, a response gone wrong), a sample that
    // is not a number must not reach the speakers, nor stay in the reverb's and the delay's
    // feedback and every filter for good. The block plays as silence and the modules forget
    // what they held, so the next block is clean.
    if (holdsNonFinite (view))
    {
        view.clear();
        silencedBlocks.fetch_add (1, std::memory_order_relaxed);
        for (auto* module : modules)
            if (module != nullptr && module->ready.load (std::memory_order_acquire))
                module->clearProcessingMemory();
    }

    if (selected >= 0)
    {
        const int destination = outputChannel.load();
        const float* processed = buffer.getReadPointer (selected);

        if (destination < 0)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                if (ch != selected)
                    juce::FloatVectorOperations::copy (buffer.getWritePointer (ch), processed, numSamples);
        }
        else if (destination != selected && destination < numChannels)
        {
            juce::FloatVectorOperations::copy (buffer.getWritePointer (destination), processed, numSamples);
            juce::FloatVectorOperations::clear (buffer.getWritePointer (selected), numSamples);
        }
    }

    if (numChannels > 1)
        outputLevelRight.store (buffer.getSample (1, 0), std::memory_order_relaxed);
    outputLevelLeft.store (buffer.getSample (0, 0), std::memory_order_relaxed);
}

void QuorvaneAudioProcessor::runChain (juce::AudioBuffer<float>& piece)
{
    for (auto* module : modules)
        if (module != nullptr && module->ready.load (std::memory_order_acquire)
            && ! module->bypassed.load (std::memory_order_relaxed))
            module->process (piece);
}

double QuorvaneAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool QuorvaneAudioProcessor::acceptsMidi() const { return false; }
bool QuorvaneAudioProcessor::producesMidi() const { return false; }
bool QuorvaneAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* QuorvaneAudioProcessor::createEditor()
{
    return new QuorvaneAudioProcessorEditor (*this);
}

bool QuorvaneAudioProcessor::hasEditor() const { return true; }
int QuorvaneAudioProcessor::getNumPrograms() { return 1; }
int QuorvaneAudioProcessor::getCurrentProgram() { return 0; }
void QuorvaneAudioProcessor::setCurrentProgram (int) {}
const juce::String QuorvaneAudioProcessor::getProgramName (int) { return {}; }
void QuorvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

void QuorvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    captureState().write (destData);
}

void QuorvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 0)
        return;

    // Without a message loop there is no other thread to hand over to.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        loadState (data, (size_t) sizeInBytes);
        return;
    }

    {
        const juce::ScopedLock lock (handedOverLoadsLock);
        handedOverLoads.emplace_back (data, (size_t) sizeInBytes);
    }
    triggerAsyncUpdate();
}

void QuorvaneAudioProcessor::handleAsyncUpdate()
{
    std::vector<juce::MemoryBlock> loads;
    {
        const juce::ScopedLock lock (handedOverLoadsLock);
        loads.swap (handedOverLoads);
    }

    // Each in turn, as a file or cabinet one of them names may be refused and the one before kept.
    for (const auto& load : loads)
        loadState (load.getData(), load.getSize());
}

void QuorvaneAudioProcessor::loadState (const void* data, size_t sizeInBytes)
{
    auto state = captureState();
    if (! state.read (data, sizeInBytes))
        return;

    applyState (state);
    stateLoaded.sendSynchronousChangeMessage();
}

StateBlock QuorvaneAudioProcessor::captureState() const
{
    auto state = storedState;
    state.processor = { inputGain.load(), outputGain.load(), currentSlot, inputChannel.load(), outputChannel.load() };
    ModuleStateBinding::capture (modules, state);
    return state;
}

void QuorvaneAudioProcessor::applyState (const StateBlock& state)
{
    storedState = state;

    // A gain that is not a finite number would send garbage to the speakers: keep the old one.
    // A finite one is held to the knob's range, 0 to 2: two huge gains multiply to infinity.
    auto loadGain = [] (std::atomic<float>& gain, float stored) {
        if (std::isfinite (stored))
            gain.store (juce::jlimit (0.0f, 2.0f, stored));
    };
    loadGain (inputGain, state.processor.inputGain);
    loadGain (outputGain, state.processor.outputGain);

    // Stored as read: the editor and the road guard their own use of these values.
    currentSlot = state.processor.currentSlot;
    inputChannel.store (state.processor.inputChannel);
    outputChannel.store (state.processor.outputChannel);

    ModuleStateBinding::apply (state, modules);
}

bool QuorvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void QuorvaneAudioProcessor::refreshSlotButtons (HoverButton** buttons, int count)
{
    for (int i = 0; i < juce::jmin (count, modules.size()); ++i)
    {
        auto* module = modules.getUnchecked (i);
        auto* button = buttons[i];

        if (module == nullptr || button == nullptr)
            continue;

        if (module->name != button->getButtonText())
            button->setButtonText (module->name);

        if (module->icon != nullptr)
            button->setImages (module->icon->getNormalImage(), module->icon->getOverImage());
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorvaneAudioProcessor();
}
