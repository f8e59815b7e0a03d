#include "editor/QuorvaneAudioProcessorEditor.h"

#include "controls/HoverButton.h"

QuorvaneAudioProcessorEditor::QuorvaneAudioProcessorEditor (QuorvaneAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    for (int i = 0; i < processor.numSlotButtons; ++i)
    {
        processor.slotButtons[i]->addListener (this);
        addAndMakeVisible (processor.slotButtons[i], 0);
    }

    processor.refreshSlotButtons (processor.slotButtons, processor.numSlotButtons);
    setSize (860, 650);
    setResizable (false, false);
}

QuorvaneAudioProcessorEditor::~QuorvaneAudioProcessorEditor()
{
    for (int i = 0; i < processor.numSlotButtons; ++i)
    {
        processor.slotButtons[i]->removeListener (this);
        removeChildComponent (processor.slotButtons[i]);
    }
}

void QuorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void QuorvaneAudioProcessorEditor::resized()
{
    for (int i = 0; i < processor.numSlotButtons; ++i)
        processor.slotButtons[i]->setBounds (20 + 102 * i, 110, 102, 102);
}

void QuorvaneAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < processor.numSlotButtons; ++i)
        if (processor.slotButtons[i] == button)
            processor.currentSlot = i;

    repaint();
}
