#include "editor/QuorvaneAudioProcessorEditor.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "controls/HoverButton.h"

namespace
{
// The fixed captions over the slot strip; empty where a slot has no caption in that row.
// Slots 6 and 7 are captioned one pixel right of their buttons.
struct SlotCaption
{
    int x;
    const char* upper;
    const char* lower;
};

constexpr SlotCaption slotCaptions[] = {
    { 20, "страж", "шумов" },
    { 122, "тюнер", "" },
    { 224, "", "лихо" },
    { 326, "еще более", "лютое лихо" },
    { 428, "колонка", "из нави" },
    { 530, "эмулятор", "светлицы" },
    { 633, "развдоение", "сущности" },
    { 735, "инфо", "центр" },
};

// How often the editor looks for a current slot changed behind its back (a state load).
constexpr int slotWatchIntervalMs = 100;
} // namespace

QuorvaneAudioProcessorEditor::QuorvaneAudioProcessorEditor (QuorvaneAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      quorvaneProcessor (p),
      labelTop (10),
      slotLeft (20),
      slotTop (110),
      controlPanel (&p.inputLevelLeft, &p.inputLevelRight, &p.outputLevelLeft, &p.outputLevelRight,
                    &p.inputGain, &p.outputGain, &p.numInputChannels, &p.numOutputChannels,
                    &p.inputChannel, &p.outputChannel, &p.preparePending)
{
    setLookAndFeel (&lookAndFeel);

    // Lays the slot buttons out before they become children.
    setSize (860, 650);
    setResizable (false, false);

    controlPanel.setBounds (0, 0, getWidth(), 50);
    addAndMakeVisible (controlPanel, -1);

    // Each button goes to the back, so button 0 ends up in front of button 1: a hovered
    // button grows under its left neighbour and over its right one.
    for (int i = 0; i < quorvaneProcessor.numSlotButtons; ++i)
    {
        auto* button = quorvaneProcessor.slotButtons[i];
        button->setVisible (true);
        addChildComponent (button, 0);
        button->addListener (this);
    }

    quorvaneProcessor.refreshSlotButtons (quorvaneProcessor.slotButtons, quorvaneProcessor.numSlotButtons);

    showSlot (validCurrentSlot());
    startTimer (slotWatchIntervalMs);
    quorvaneProcessor.stateLoaded.addChangeListener (this);
}

QuorvaneAudioProcessorEditor::~QuorvaneAudioProcessorEditor()
{
    quorvaneProcessor.stateLoaded.removeChangeListener (this);
    stopTimer();

    for (int i = 0; i < quorvaneProcessor.numSlotButtons; ++i)
    {
        auto* button = quorvaneProcessor.slotButtons[i];

        if (button->getParentComponent() == this)
            removeChildComponent (button);

        button->removeListener (this);
    }

    // No hideControls: the component destructor detaches the shown module's controls, which
    // stay with their module for the next editor.
    setLookAndFeel (nullptr);
}

int QuorvaneAudioProcessorEditor::validCurrentSlot()
{
    if (! juce::isPositiveAndBelow (quorvaneProcessor.currentSlot, QuorvaneAudioProcessor::numSlots))
        quorvaneProcessor.currentSlot = 0;

    return quorvaneProcessor.currentSlot;
}

void QuorvaneAudioProcessorEditor::showSlot (int slot)
{
    shownSlot = slot;

    if (auto* module = quorvaneProcessor.getModule (slot))
        module->showControls (*this);
}

void QuorvaneAudioProcessorEditor::hideShownSlot()
{
    // Through the slot whose controls are attached, whatever the current slot says by now.
    if (auto* module = quorvaneProcessor.getModule (shownSlot))
        module->hideControls (*this);

    shownSlot = -1;
}

void QuorvaneAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    controlPanel.showProcessorValues();

    // Showing a page configures every control from its module's fields, so showing it afresh
    // brings knobs, switches, lamps and readouts in line with what was loaded.
    hideShownSlot();
    showSlot (validCurrentSlot());
    repaint();
}

void QuorvaneAudioProcessorEditor::timerCallback()
{
    const int slot = validCurrentSlot();

    if (slot != shownSlot)
    {
        hideShownSlot();
        showSlot (slot);
        repaint();
    }
}

void QuorvaneAudioProcessorEditor::resized()
{
    const int side = (430 - slotLeft) * 2 / quorvaneProcessor.numSlotButtons;

    for (int i = 0; i < quorvaneProcessor.numSlotButtons; ++i)
        quorvaneProcessor.slotButtons[i]->setBounds (slotLeft + i * side, slotTop, side, side);
}

void QuorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.drawImageAt (juce::ImageCache::getFromMemory (Assets::editorBackgroundImage, Assets::editorBackgroundImageSize),
                   0, 0);

    // The page of the module whose controls are attached, so page and controls always match.
    if (auto* module = quorvaneProcessor.getModule (shownSlot))
        module->paintPage (false, g);

    g.setFont (getEmbeddedFont().withHeight (22.0f));
    g.setColour (juce::Colour (0xff000000));

    for (const auto& caption : slotCaptions)
    {
        const auto upper = juce::String::fromUTF8 (caption.upper);
        const auto lower = juce::String::fromUTF8 (caption.lower);

        if (upper.isNotEmpty())
            g.drawFittedText (upper, caption.x, labelTop + 90, 102, 26, juce::Justification::centredBottom, 5);

        if (lower.isNotEmpty())
            g.drawFittedText (lower, caption.x, labelTop + 180, 102, 30, juce::Justification::centredTop, 5);
    }
}

void QuorvaneAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < quorvaneProcessor.numSlotButtons; ++i)
    {
        if (button == quorvaneProcessor.slotButtons[i])
        {
            // Also for the slot already shown: its controls are configured afresh.
            hideShownSlot();
            quorvaneProcessor.currentSlot = i;
            showSlot (i);
            repaint();
        }
    }
}
