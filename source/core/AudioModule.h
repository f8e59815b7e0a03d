#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

// One unit of the guitar chain: processes blocks in place, is prepared for a rate, block size
// and channel count, draws its 860 x 650 page and attaches its own controls while the page shows.
class AudioModule
{
public:
    // The knobs' film-strip look, shared by every module with knobs and by the control panel.
    class defaultLookAndFeel;

    AudioModule() = default;
    virtual ~AudioModule() = default;

    virtual void process (juce::AudioBuffer<float>& buffer) = 0;
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void reset() = 0;
    virtual void setParameter (int index, float value) = 0;
    virtual void paintPage (bool skipBackground, juce::Graphics& g) = 0;
    virtual void showControls (juce::Component& parent) = 0;
    virtual void hideControls (juce::Component& parent) = 0;

    // Audio thread, between blocks: forgets every past sample the module still holds (filter
    // states, delay lines, reverb tails, the convolution's history), so that a value that is not
    // a number, once inside, cannot come back in later blocks. Allocates nothing. Modules that
    // keep no such memory leave it as it is.
    virtual void clearProcessingMemory() {}

    // Written on the message thread (switch, state load), read by the audio thread before each
    // process call; a plain flag read, so relaxed ordering is enough.
    std::atomic<bool> bypassed { false };
    // Hand-over flag: a module clears it (release) before replacing state that process reads
    // and sets it (release) afterwards; the processor reads it with acquire.
    std::atomic<bool> ready { false };
    juce::String name { "lol" };
    std::unique_ptr<juce::DrawableButton> icon;

protected:
    // Makes the icon button "temp" whose only image is the given embedded PNG.
    void makeIcon (const void* pngData, int pngSize);

private:
    JUCE_DECLARE_NON_COPYABLE (AudioModule)
};
