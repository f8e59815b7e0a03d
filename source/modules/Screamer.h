#pragma once

#include "controls/DefaultLookAndFeel.h"
#include "controls/SwitchButton.h"
#include "core/AudioModule.h"
#include "modules/DiodeClipper.h"
#include "modules/PreAmpFilters.h"

#include <atomic>

// The overdrive pedal: a mid band whose two corners the tone knob shifts together, driven into
// the diode clipper, then three fixed peaks and a fixed low-pass. Only drive and tone are the
// user's; the voicing is fixed.
class Screamer : public AudioModule,
                 public juce::Slider::Listener,
                 public juce::Button::Listener
{
public:
    using StateVariableFilter = PreAmpFilters::StateVariableFilter;
    using PeakFilter = PreAmpFilters::PeakFilter;

    Screamer();
    ~Screamer() override;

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

    // The knobs' ranges; a loaded value is held to them.
    static constexpr double driveMin = 0.0, driveMax = 1.0;
    static constexpr double toneMin = 0.0, toneMax = 125.0;

    // Designs all six filters for `sampleRate` and `tone`, into the filters' own shared state:
    // allocation-free, so process runs it at the start of a block whenever either changed.
    void updateFilters() noexcept;

    // The clipping on one channel, in place, at the drive given.
    void clipChannel (float* samples, int numSamples, float driveValue) noexcept;
    // One run of that many samples through the clipper side by side.
    template <int lanes>
    void clipLanes (float* samples, float factor) noexcept;

    // Declared before the controls that use it, so it outlives them.
    AudioModule::defaultLookAndFeel lookAndFeel;
    juce::Slider driveSlider, toneSlider;
    SwitchButton footSwitch;
    SwitchButton lamp;

    // The rate of the last prepare, truncated to whole hertz: every design is made for it.
    // Written by prepare, read by process; never both at once, the atomic keeps either thread's
    // read well defined.
    std::atomic<int> sampleRate { 44100 };

    // The voicing, fixed at construction.
    const float hpfBaseHz = 300.0f;
    const float lpfBaseHz = 800.0f;
    const float midPeakHz = 450.0f;
    const float midPeakQ = 0.8f;
    const float midPeakGain = 0.5f;
    const float bassPeakHz = 150.0f;
    const float bassPeakQ = 0.8f;
    const float bassPeakGain = 1.3f;
    const float treblePeakHz = 3600.0f;
    const float treblePeakQ = 2.0f;
    const float treblePeakGain = 0.5f;
    const float postLpfHz = 1500.0f;

    // Their designs (`state`) and histories are written only by prepare and by process, never by
    // the message thread while the chain runs.
    StateVariableFilter highPass;
    StateVariableFilter lowPass;
    StateVariableFilter postLowPass;
    PeakFilter midPeak;
    PeakFilter bassPeak;
    PeakFilter treblePeak;

    // Knob fields: written on the message thread (knobs, state load), read by the audio thread
    // at every block; each is one atomic value, relaxed ordering suffices.
    std::atomic<float> drive { 0.2f };
    std::atomic<float> tone { 25.0f };

private:
    // The chain on `together` adjacent channels, their filters advancing in the same loop.
    template <int together>
    void processChannels (juce::AudioBuffer<float>& buffer, int firstChannel, float driveValue) noexcept;

    const DiodeClipper clipper { DiodeClipper::standard() };
    // Audio thread only: the last input the clipper solved.
    DiodeClipper::LastSolved lastSolved;

    // What the filters were last designed for, and how many channels were prepared; written by
    // prepare and process only.
    float designedTone = 0.0f;
    int designedRate = 0;
    int preparedChannels = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Screamer)
};
