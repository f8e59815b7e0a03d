#pragma once

#include "core/AudioModule.h"
#include "core/StateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

class HoverButton;

// The plug-in's processor: owns the eight module slots and the slot buttons, and runs the
// signal road (input gain, the chain, output gain, routing, level taps) on every block.
//
// State loads happen on the message thread: the modules' pages and the settings a load rewrites
// belong to it. JUCE's standalone application loads there (at start-up and from its menu); a
// load from any other thread is handed to the message thread whole and happens there.
class QuorvaneAudioProcessor : public juce::AudioProcessor,
                               private juce::AsyncUpdater
{
public:
    static constexpr int numSlots = 8;

    QuorvaneAudioProcessor();
    ~QuorvaneAudioProcessor() override;

    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Copies each module's name and icon onto the slot button of the same index.
    void refreshSlotButtons (HoverButton** buttons, int count);

    // The module in a slot, or nullptr for a number outside 0..7.
    AudioModule* getModule (int slot) const noexcept;

    // Slots 0..7, each holding its module from the constructor to the destructor.
    juce::OwnedArray<AudioModule> modules;

    // Written by prepareToPlay (message or audio thread), read by the other side.
    std::atomic<float> lastSampleRate { 44100.0f };
    std::atomic<float> lastBlockSize { 512.0f };

    int numSlotButtons = numSlots;
    HoverButton** slotButtons = nullptr;

    // Written by the audio thread once per block, read by the meters' timer: relaxed.
    std::atomic<float> inputLevelLeft { 0.0f };
    std::atomic<float> inputLevelRight { 0.0f };
    std::atomic<float> outputLevelLeft { 0.0f };
    std::atomic<float> outputLevelRight { 0.0f };

    // Written by the control panel or a state load, read by the audio thread: relaxed.
    std::atomic<float> inputGain { 1.0f };
    std::atomic<float> outputGain { 1.0f };

    // Message thread only (editor navigation, state block).
    int currentSlot = 0;

    // Written by prepareToPlay, read by the control panel.
    std::atomic<int> numInputChannels { 0 };
    std::atomic<int> numOutputChannels { 0 };

    // Hand-over flag: set (release) by the control panel after a refill or a channel choice;
    // the audio thread takes it with exchange (acquire) and re-prepares before the block.
    std::atomic<bool> preparePending { false };

    // Written by the control panel or a state load, read by the audio thread; prepareToPlay
    // may clamp them on either thread.
    std::atomic<int> inputChannel { 1 };
    std::atomic<int> outputChannel { -1 };

    float** monoChannelPointer = nullptr;

    // Tells its listeners (the open editor), synchronously on the message thread, that a state
    // load has rewritten the fields, so what they show follows at once.
    juce::ChangeBroadcaster stateLoaded;

    // How many blocks the safety net has silenced because their output held a sample that is not
    // a number. Written by the audio thread, read by tests and fuzzers: relaxed.
    std::atomic<int> silencedBlocks { 0 };

private:
    // Every ready module that is not bypassed, in slot order, on one piece of the block.
    void runChain (juce::AudioBuffer<float>& piece);

    // The state block from the live fields, written over a copy of the block last loaded, so a
    // load followed by a save keeps what no live field holds.
    StateBlock captureState() const;
    void applyState (const StateBlock& state);
    // Message thread: reads a state block into the fields and tells the editor.
    void loadState (const void* data, size_t sizeInBytes);
    // Message thread: the loads handed over from other threads, in the order they were made.
    void handleAsyncUpdate() override;

    // Loads made on other threads, waiting for the message thread: appended by those threads,
    // taken by the message thread, both under the lock (neither is the audio thread).
    juce::CriticalSection handedOverLoadsLock;
    std::vector<juce::MemoryBlock> handedOverLoads;

    StateBlock storedState; // message thread only

    // The channel count the modules were last prepared for, and whether for the whole block
    // (all channels) or one selected channel. Written by prepareToPlay, read by processBlock.
    std::atomic<int> preparedChannels { 0 };
    std::atomic<bool> preparedForAllChannels { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvaneAudioProcessor)
};
