#pragma once

#include "controls/DefaultLookAndFeel.h"
#include "controls/FramedTextButton.h"
#include "controls/SwitchButton.h"
#include "core/AudioModule.h"
#include "modules/TapTempo.h"

#include <atomic>

// The delay pedal: a feedback echo that keeps about two seconds of the signal in a ring, with
// time, mix and feedback knobs and a tap button that sets the time from the user's taps.
// Starts switched off.
//
// Threads: the knobs and the state load write delayMs, feedback and dryLevel on the message
// thread; every block reads each once. The ring, its scratch and their positions belong to
// whichever thread runs prepare or process (the processor never runs both at once).
class Delay : public AudioModule,
              public juce::Slider::Listener,
              public juce::Button::Listener,
              public juce::Timer
{
public:
    // The tap button: a framed text button whose frame is lit while a tap sequence runs (lit
    // wins over hovered).
    class TapButton : public FramedTextButton
    {
    public:
        TapButton();
        ~TapButton() override;

        bool lit = false;

    protected:
        juce::Image framePicture() const override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapButton)
    };

    Delay();
    ~Delay() override;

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
    void timerCallback() override;

    // Shows the delay time in whole milliseconds.
    void updateTimeLabel();

    // The knobs' ranges; a loaded value is held to them (a time outside them would read past
    // the ring, a feedback above 1 grows without end).
    static constexpr double delayMsMin = 50.0, delayMsMax = 2000.0;
    static constexpr double feedbackMin = 0.0, feedbackMax = 0.9;
    static constexpr double mixMin = 0.0, mixMax = 1.0;

    // The ring's length in samples per channel for a rate (whole hertz) and block size.
    static int ringLengthFor (int rate, int blockSize) noexcept;

    // Declared before the controls that use it, so it outlives them.
    AudioModule::defaultLookAndFeel lookAndFeel;
    juce::Slider timeSlider;
    juce::Slider mixSlider;
    juce::Slider feedbackSlider;
    SwitchButton footSwitch;
    SwitchButton lamp;
    TapButton tapButton;
    juce::Label timeLabel;

    // Touched only by the thread running prepare or process.
    int sampleRate = 44100;
    int maxBlockSize = 0;
    juce::AudioBuffer<float> delayBuffer; // the ring: one row of L samples per channel
    int writePos = 0;
    bool prepared = false;

    // Message thread only: the tap sequence, timed by a clock tests can replace.
    TapTempo tapTempo { maxDelayMs };
    static constexpr int tapTimerMs = 1;
    static constexpr int maxDelayMs = 2000;

    static constexpr float lengthFactor = 2.0f;

    // Written by the knobs and the state load on the message thread, read once per block by the
    // audio thread: relaxed atomics (each a single value).
    std::atomic<float> delayMs { 200.0f };
    std::atomic<float> feedback { 0.7f };
    std::atomic<float> dryLevel { 0.7f };

private:
    // One piece of at most maxBlockSize samples, starting at `start` in the block.
    void processPiece (juce::AudioBuffer<float>& buffer, int numChannels, int start, int numSamples, float delay,
                       float feedbackGain, float dry) noexcept;

    // The dry input of one piece; as many rows as the ring, maxBlockSize long.
    juce::AudioBuffer<float> dryScratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Delay)
};
