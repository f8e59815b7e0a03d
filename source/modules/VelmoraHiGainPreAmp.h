#pragma once

#include "controls/DefaultLookAndFeel.h"
#include "controls/SwitchButton.h"
#include "core/AudioModule.h"
#include "modules/DiodeClipper.h"
#include "modules/PreAmpFilters.h"
#include "modules/PreAmpState.h"

#include <atomic>

// The distortion heart of the chain: a band-pass pre-EQ, one or two diode-clipper stages, four
// peak filters, a fixed low-pass and a master level; its page is the amplifier head.
class VelmoraHiGainPreAmp : public AudioModule,
                            public juce::Slider::Listener,
                            public juce::Button::Listener
{
public:
    using StateVariableFilter = PreAmpFilters::StateVariableFilter;
    using PeakFilter = PreAmpFilters::PeakFilter;

    VelmoraHiGainPreAmp();
    ~VelmoraHiGainPreAmp() override;

    void process (juce::AudioBuffer<float>& buffer) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void clearProcessingMemory() override;
    void setParameter (int index, float value) override;
    void paintPage (bool skipBackground, juce::Graphics& g) override;
    void showControls (juce::Component& parent) override;
    void hideControls (juce::Component& parent) override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    PreAmpState getPreAmpState() const;
    void setPreAmpState (const PreAmpState& state);

    // The knobs' ranges.
    static constexpr double preLpfMinHz = 400.0, preLpfMaxHz = 2000.0;
    static constexpr double preHpfMinHz = 250.0, preHpfMaxHz = 950.0;
    static constexpr double gainMin = 0.0, gainMax = 1.0;
    static constexpr double bassMin = 0.1, bassMax = 1.5;
    static constexpr double midMin = 0.05, midMax = 0.6;
    static constexpr double crackleMin = 0.1, crackleMax = 2.0;
    static constexpr double clarityMin = 0.05, clarityMax = 2.0;
    static constexpr double masterMin = 0.1, masterMax = 2.0;

    // A record whose settings lie within their knobs' ranges: values from a damaged file outside
    // them would design unstable filters, or (gain, master) drive the speakers to infinity.
    static PreAmpState withSettingsInRange (PreAmpState state);

    // Designs every filter from the fields for the current sample rate, into the filters' own
    // shared state: allocation-free, so it runs at the start of every block.
    void updateFilters() noexcept;

    // The clipping section on one channel, in place: one or two clipper stages per sample.
    void clipChannel (float* samples, int numSamples) noexcept;

    // The same on `lanes` consecutive samples, solved side by side.
    template <int lanes>
    void clipLanes (float* samples) noexcept;

    // Knob and switch fields: written on the message thread (listeners, state load), read by the
    // audio thread at every block or sample; each is one atomic value, relaxed ordering suffices.
    std::atomic<float> gain { 0.5f };
    std::atomic<float> preLpfHz { 1250.0f };
    std::atomic<float> preHpfHz { 600.0f };
    // Centres, Qs and the final corner have no control: fixed at construction.
    const float midPeakHz = 825.0f;
    const float midPeakQ = 0.61111f;
    std::atomic<float> midGain { 0.325f };
    const float bassPeakHz = 120.0f;
    const float bassPeakQ = 1.2f;
    std::atomic<float> bassGain { 0.77f };
    const float clarityPeakHz = 3750.0f;
    const float clarityPeakQ = 1.5f;
    std::atomic<float> clarityGain { 0.7f };
    const float cracklePeakHz = 7000.0f;
    const float cracklePeakQ = 1.75f;
    std::atomic<float> crackleGain { 0.85f };
    const float postLpfHz = 8000.0f;
    std::atomic<float> master { 1.0f };
    // Written by prepare, read by process; the processor never runs the two at once, the atomic
    // only keeps the read well defined whichever thread prepared.
    std::atomic<float> sampleRate { 44100.0f };

    // Their designs (`state`) and histories are written only by prepare and by process
    // (updateFilters), never by the message thread while the chain runs.
    StateVariableFilter preLowPass;
    StateVariableFilter preHighPass;
    PeakFilter midPeak;
    PeakFilter bassPeak;
    PeakFilter cracklePeak;
    PeakFilter clarityPeak;
    StateVariableFilter postLowPass;

    // Declared before the controls that use it, so it outlives them.
    AudioModule::defaultLookAndFeel lookAndFeel;

    juce::Slider preLpfSlider, preHpfSlider, gainSlider, bassSlider, midSlider, crackleSlider, claritySlider,
        masterSlider;

    // Message thread only: the pre-EQ readout's bookkeeping.
    bool preEqDragging = false;
    bool preEqRangeRed = false;
    juce::Label preEqLabel;

    SwitchButton powerSwitch;
    SwitchButton secondStageSwitch;
    SwitchButton secondStageLamp;

    // Written by the second-stage switch or a state load, read per sample: relaxed.
    std::atomic<bool> secondStage { true };

private:
    // The chain on `together` adjacent channels, their filters advancing in the same loop.
    template <int together>
    void processChannels (juce::AudioBuffer<float>& buffer, int firstChannel) noexcept;

    void showPreEqRange();
    void showPreEqTitle();

    // The circuit that both clipper stages solve, with its constants worked out once.
    const DiodeClipper clipper { DiodeClipper::standard() };
    // Audio thread only: the last input each clipper stage solved.
    DiodeClipper::LastSolved lastFirstStage, lastSecondStage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraHiGainPreAmp)
};
