#pragma once

#include "core/QuorvaneAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The 860 x 650 window: the slot strip and the page of the module in the current slot.
class QuorvaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Button::Listener
{
public:
    explicit QuorvaneAudioProcessorEditor (QuorvaneAudioProcessor& processor);
    ~QuorvaneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    QuorvaneAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvaneAudioProcessorEditor)
};
