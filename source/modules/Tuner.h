#pragma once

#include "core/AudioModule.h"
#include "modules/FftScratchArena.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

// The tuner: leaves the audio as it is. The audio thread gathers one channel in a 65536-sample
// FIFO and hands each full FIFO over; while the page is shown, a 100 ms timer takes the block's
// spectrum, finds the played fundamental in it (TunerPitchEstimator) and shows it with the
// nearest note and how far off it is.
class Tuner : public AudioModule,
              public juce::Timer
{
public:
    static constexpr int fftOrder = 16;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int analysisPeriodMs = 100;
    // What FFTW asks for inside one in-place transform of fftSize points (measured: just over
    // 256 KiB), with room to spare for another machine's choice of algorithm.
    static constexpr std::size_t analysisScratchBytes = 1u << 20;

    // The page's readout: frequency, nearest note and deviation, six centred lines.
    class TunerDataVizualization : public juce::Component
    {
    public:
        TunerDataVizualization() = default;
        ~TunerDataVizualization() override;

        void paint (juce::Graphics& g) override;

        // The six lines for a frequency; 0 Hz means nothing was found and shows "-" lines.
        static juce::String textFor (float frequencyHz);

        // Message thread only.
        float frequencyHz = 0.0f;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerDataVizualization)
    };

    Tuner();
    ~Tuner() override;

    void process (juce::AudioBuffer<float>& buffer) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void paintPage (bool skipBackground, juce::Graphics& g) override;
    void showControls (juce::Component& parent) override;
    void hideControls (juce::Component& parent) override;

    // The analysis of a waiting block; does nothing while none waits.
    void timerCallback() override;

    juce::dsp::FFT fft { fftOrder };

    // Audio thread only.
    std::array<float, fftSize> fifo;
    int fifoIndex = 0;

    // Owned by the audio thread while fftBlockReady is false, by the message thread while true.
    // The analysis turns the block into its spectrum and then into magnitudes, in place.
    std::array<float, 2 * fftSize> fftData;
    // Hand-over flag: the audio thread sets it (release) after copying a block into fftData and
    // reads it with acquire; the timer reads it with acquire and clears it (release) after the
    // analysis.
    std::atomic<bool> fftBlockReady { false };

    // Message thread only: the last analysis' result, 0 when nothing was found.
    float detectedHz = 0.0f;
    // Written by prepare on either thread, read by the analysis: one relaxed atomic value.
    std::atomic<float> sampleRate { 44100.0f };

    TunerDataVizualization readout;

private:
    // FFTW's scratch for the analysis' transform, reserved with the module: the analysis asks
    // the system allocator for nothing. Message thread only.
    FftScratchArena fftScratch { analysisScratchBytes };

    void handOverFullFifo() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tuner)
};
