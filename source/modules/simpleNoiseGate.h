#pragma once

#include "controls/DefaultLookAndFeel.h"
#include "controls/SwitchButton.h"
#include "core/AudioModule.h"

#include <atomic>

// The noise gate at the head of the chain: a smoothed signed level compared with a threshold;
// each time it reaches it the gate opens for a fixed hold time, counted in samples. No ramps:
// below the threshold the gate shuts as soon as the hold has run out.
class simpleNoiseGate : public AudioModule,
                        public juce::Slider::Listener,
                        public juce::Button::Listener
{
public:
    simpleNoiseGate();
    ~simpleNoiseGate() override;

    void process (juce::AudioBuffer<float>& buffer) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void paintPage (bool skipBackground, juce::Graphics& g) override;
    void showControls (juce::Component& parent) override;
    void hideControls (juce::Component& parent) override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // The knobs' ranges (the threshold's ends are the single-precision values); a loaded value
    // is held to them.
    static constexpr double thresholdMin = (double) 0.0001f, thresholdMax = (double) 0.001f;
    static constexpr double holdMin = 0.0, holdMax = 0.3;

    // Audio thread only (prepare leaves it alone): samples for which the gate still passes.
    int holdCounter = 0;
    // The rate of the last prepare, truncated to whole hertz. Written by prepare, read by
    // process; never both at once, the atomic keeps either thread's read well defined.
    std::atomic<int> sampleRate { 0 };

    // Declared before the controls that use it, so it outlives them.
    AudioModule::defaultLookAndFeel lookAndFeel;
    juce::Slider thresholdSlider, holdSlider;
    SwitchButton footSwitch;
    SwitchButton lamp;
    juce::Label holdLabel;

    // Audio thread only: the smoothed level, carried from block to block.
    float envelope = 0.0f;
    // Knob fields: written on the message thread (knobs, state load), read by the audio thread
    // at every block; each is one atomic value, relaxed ordering suffices.
    std::atomic<float> threshold { 0.0006f };
    const float envelopeCoefficient = 0.8f;
    std::atomic<float> holdSeconds { 0.1f };

private:
    void updateHoldLabel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (simpleNoiseGate)
};
