#pragma once

#include "controls/TotalSettingsControl.h"
#include "core/QuorvaneAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The fixed 860 x 650 window: the control panel on top, the strip of eight slot buttons with
// their captions, and the page of the module in the processor's current slot. The slot
// buttons, the modules and their controls belong to the processor and outlive every editor;
// the editor owns only the control panel.
class QuorvaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Button::Listener,
                                     private juce::ChangeListener,
                                     private juce::Timer
{
public:
    explicit QuorvaneAudioProcessorEditor (QuorvaneAudioProcessor& processor);
    ~QuorvaneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // The slot whose page is painted and whose controls are attached.
    int getShownSlot() const noexcept { return shownSlot; }

    // The processor JUCE's base holds as a plain AudioProcessor, with our fields in view.
    QuorvaneAudioProcessor& quorvaneProcessor;
    int labelTop = 10;
    int slotLeft = 20;
    int slotTop = 110;
    TotalSettingsControl controlPanel;

private:
    // The processor has loaded a state: the control panel and the page shown (the current
    // slot's, which may have changed) take the loaded values at once.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // A state load may rewrite the processor's current slot under an open editor; this keeps
    // the attached controls and the painted page on the slot it names.
    void timerCallback() override;

    // The processor's current slot when it names a slot, otherwise slot 0 (written back, so
    // the window, the next click and the saved state agree).
    int validCurrentSlot();
    void showSlot (int slot);
    void hideShownSlot();

    // Slot whose module's controls this editor attached, -1 while none.
    int shownSlot = -1;

    // The look the pages' controls inherit unless they set their own (the links' ink).
    AudioModule::defaultLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvaneAudioProcessorEditor)
};
