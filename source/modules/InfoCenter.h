#pragma once

#include "controls/PageLink.h"
#include "core/AudioModule.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The credits page: where the cabinet impulses come from, the artist, the developer and a
// thank-you, with links to their web pages. Does nothing to the audio.
class InfoCenter : public AudioModule
{
public:
    InfoCenter();
    ~InfoCenter() override;

    void process (juce::AudioBuffer<float>& buffer) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void paintPage (bool skipBackground, juce::Graphics& g) override;
    void showControls (juce::Component& parent) override;
    void hideControls (juce::Component& parent) override;

    // The six links in the order the page sets them up and attaches them.
    std::array<PageLink*, 6> links();

    PageLink contactLink;
    PageLink artistLink;
    PageLink siteLink;
    PageLink irSourceLink1;
    PageLink irSourceLink2;
    PageLink irSourceLink3;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoCenter)
};
