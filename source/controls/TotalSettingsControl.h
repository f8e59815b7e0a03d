#pragma once

#include "controls/DefaultLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

// The strip across the top of the window: input and output gain knobs with their percentages,
// the input channel and output routing boxes, four level meters and the title. It keeps no
// setting of its own: every control works on the processor's fields through the pointers it
// is given, so a change acts on the processor at once and is saved with its state.
class TotalSettingsControl : public juce::Component,
                             public juce::Slider::Listener,
                             public juce::ComboBox::Listener,
                             private juce::Timer
{
public:
    // A small bar that polls one of the processor's level values and shows its cube root.
    class LevelMeter : public juce::Timer,
                       public juce::Component
    {
    public:
        explicit LevelMeter (const std::atomic<float>* levelSource);
        ~LevelMeter() override;

        void timerCallback() override;
        void paint (juce::Graphics& g) override;

        // The bar's fill for a level: the cube root of its magnitude, unclamped (8 shows 2).
        static float displayLevel (float level);

        // Written by the audio thread every block; read here on the timer, relaxed.
        const std::atomic<float>* source;
        // Starts at silence, so the first tick takes any audible value.
        float shownLevel = 0.0f;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
    };

    TotalSettingsControl (const std::atomic<float>* inputLevelLeft,
                          const std::atomic<float>* inputLevelRight,
                          const std::atomic<float>* outputLevelLeft,
                          const std::atomic<float>* outputLevelRight,
                          std::atomic<float>* inputGain,
                          std::atomic<float>* outputGain,
                          const std::atomic<int>* numInputChannels,
                          const std::atomic<int>* numOutputChannels,
                          std::atomic<int>* inputChannel,
                          std::atomic<int>* outputChannel,
                          std::atomic<bool>* preparePending);
    ~TotalSettingsControl() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // Refill a box from the processor's fields; the box reports the stored choice back to
    // comboBoxChanged one message-loop turn later, which asks for a re-prepare.
    void updateInputBox();
    void updateOutputBox();

    // Shows the processor's gains and channel choices as they are now, after something other
    // than the panel has rewritten them (a state load): knobs, readouts and boxes take the
    // values without reporting back, so nothing is written and no re-prepare is asked for.
    void showProcessorValues();

    // "123 %" for 1.239: the percentage truncated toward zero.
    static juce::String gainText (float gain);

    juce::ComponentAnimator animator;
    int animationMs = 250;
    float idleAlpha = 0.35f;
    AudioModule::defaultLookAndFeel lookAndFeel;
    juce::Slider inputGainSlider;
    juce::Slider outputGainSlider;
    juce::ComboBox inputBox { juce::String() };
    juce::ComboBox outputBox { juce::String() };
    std::unique_ptr<LevelMeter> inputMeterLeft;
    std::unique_ptr<LevelMeter> inputMeterRight;
    std::unique_ptr<LevelMeter> outputMeterLeft;
    std::unique_ptr<LevelMeter> outputMeterRight;
    juce::Label inputGainLabel;
    juce::Label outputGainLabel;

    // The processor's fields. The panel writes gains and channel choices (relaxed: the audio
    // thread reads each value on its own) and sets preparePending with release, so the block
    // that takes the flag sees the channel choices written before it.
    std::atomic<float>* inputGain;
    std::atomic<float>* outputGain;
    const std::atomic<int>* numInputChannels;
    const std::atomic<int>* numOutputChannels;
    std::atomic<int>* inputChannel;
    std::atomic<int>* outputChannel;
    std::atomic<bool>* preparePending;

protected:
    // Whether the mouse is over the panel or any of its children; the fade back to idle waits
    // for it to leave all of them.
    virtual bool isMouseOverPanel() const;

private:
    // Refills the boxes when the processor's channel counts differ from the ones they list: an
    // editor built before its processor is first prepared ("Reset to default state") would
    // otherwise show an empty input box until the mouse comes by.
    void timerCallback() override;

    // Fill a box from the processor's fields and select the stored choice, notifying as given.
    // With all input channels the output box shows its one item, whatever output is stored.
    void fillInputBox (juce::NotificationType notification);
    void fillOutputBox (juce::NotificationType notification);

    void fadeTo (float alpha);
    void fadeToIdleUnlessHovered();

    // Message thread only: the channel counts the boxes were last filled with.
    int listedInputs = -1;
    int listedOutputs = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TotalSettingsControl)
};
