#pragma once

#include "controls/DefaultLookAndFeel.h"
#include "controls/SwitchButton.h"
#include "core/AudioModule.h"

#include <atomic>

// The reverb pedal: JUCE's room reverb with a mix knob that moves wet and dry against each
// other and a room-size knob. Starts switched off.
//
// Threads: the page and a state load write the knob fields on the message thread; the engine's
// parameters are smoothed values that only the thread running process may touch, so the writer
// raises a pending flag and the next block hands the fields to the engine before it runs.
class SimpleReverb : public AudioModule,
                     public juce::Slider::Listener,
                     public juce::Button::Listener
{
public:
    SimpleReverb();
    ~SimpleReverb() override;

    void process (juce::AudioBuffer<float>& buffer) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void clearProcessingMemory() override;
    void setParameter (int index, float value) override;
    void paintPage (bool skipBackground, juce::Graphics& g) override;
    void showControls (juce::Component& parent) override;
    void hideControls (juce::Component& parent) override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // The knobs' ranges; a loaded value is held to them (a room above about 1.07 makes the
    // engine's combs feed back more than they lose and run away).
    static constexpr double wetLevelMin = 0.0, wetLevelMax = 0.5;
    static constexpr double roomSizeMin = 0.0, roomSizeMax = 1.0;

    // The record the engine gets for these knob values: dry is 1 - wet, in float.
    static juce::Reverb::Parameters parametersFor (float roomSizeValue, float wetLevelValue) noexcept;

    // Message thread, after a state load rewrote the knob fields: the next block hands them to
    // the engine, as a knob move does.
    void takeLoadedSettings();

    // The engine's parameters as the audio side last applied them. Read on the thread that
    // runs process (or when nothing runs it).
    const juce::Reverb::Parameters& getEngineParameters() const noexcept { return reverb.getParameters(); }

    // Touched only by the thread running prepare or process.
    juce::dsp::Reverb reverb;

    // Declared before the controls that use it, so it outlives them.
    AudioModule::defaultLookAndFeel lookAndFeel;
    juce::Slider mixSlider;
    juce::Slider roomSlider;
    SwitchButton footSwitch;
    SwitchButton lamp;

    // Message thread only: the record the page handed over last.
    juce::Reverb::Parameters reverbParams;

    // Written by the knobs and the state load on the message thread, read by prepare and by
    // the block that takes a hand-over: relaxed atomics (each a single value).
    std::atomic<float> wetLevel { 0.33f };
    std::atomic<float> roomSize { 0.5f };

private:
    // Message thread: fills the page's record and asks the next block to apply the fields.
    void handOverParameters();
    // The thread running prepare or process: gives the engine the fields as they are now.
    void applyParametersToEngine() noexcept;

    // Hand-over flag: set (release) by the page after writing the fields; the next block takes
    // it with exchange (acquire) and applies them before processing.
    std::atomic<bool> parametersPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleReverb)
};
