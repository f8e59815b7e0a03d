/*
 * The top settings panel: input and output gain knobs with percentage labels, four level meters,
 * and combo boxes that choose the input and output channel. It reads and writes atomics owned by
 * whoever builds it. Gains are written as the knobs move; a channel choice stores the new channel
 * and raises preparePending. A 100 ms timer compares the device's channel counts with the counts
 * last listed and refills the boxes when they differ. The panel fades to full opacity while the
 * mouse is over it or its children, and back to idleAlpha when the mouse leaves.
 */
#include "controls/TotalSettingsControl.h"

#include "controls/EmbeddedFont.h"

namespace
{
const juce::Colour panelColour (0xff696969);
const juce::Colour titleColour (0xffffffff);
const juce::Colour textColour (0xff000000);

// How often the panel looks for channel counts changed by a preparation.
constexpr int channelWatchIntervalMs = 100;

// Every piece of visible text is written in UTF-8 in the source, so it goes through this helper.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

// Stores the pointers without taking ownership and uses them in callbacks and the timer, so each
// pointer must stay valid for as long as the panel exists.
TotalSettingsControl::TotalSettingsControl (const std::atomic<float>* inputLevelLeft,
                                            const std::atomic<float>* inputLevelRight,
                                            const std::atomic<float>* outputLevelLeft,
                                            const std::atomic<float>* outputLevelRight,
                                            std::atomic<float>* inputGainField,
                                            std::atomic<float>* outputGainField,
                                            const std::atomic<int>* numInputChannelsField,
                                            const std::atomic<int>* numOutputChannelsField,
                                            std::atomic<int>* inputChannelField,
                                            std::atomic<int>* outputChannelField,
                                            std::atomic<bool>* preparePendingField)
    : inputGain (inputGainField),
      outputGain (outputGainField),
      numInputChannels (numInputChannelsField),
      numOutputChannels (numOutputChannelsField),
      inputChannel (inputChannelField),
      outputChannel (outputChannelField),
      preparePending (preparePendingField)
{
    setName ("controlPanel");

    // The panel hears the mouse cross its own edge and the edge of every child, so moving
    // from the panel onto a knob or a box keeps it opaque and refills the boxes.
    addMouseListener (this, true);

    setLookAndFeel (&lookAndFeel);

    // Each meter reads only the one level atomic it is given.
    inputMeterLeft = std::make_unique<LevelMeter> (inputLevelLeft);
    inputMeterLeft->setBounds (265, 2, 70, 20);
    addAndMakeVisible (*inputMeterLeft);

    inputMeterRight = std::make_unique<LevelMeter> (inputLevelRight);
    inputMeterRight->setBounds (265, 27, 70, 20);
    addAndMakeVisible (*inputMeterRight);

    outputMeterLeft = std::make_unique<LevelMeter> (outputLevelLeft);
    outputMeterLeft->setBounds (620, 2, 70, 20);
    addAndMakeVisible (*outputMeterLeft);

    outputMeterRight = std::make_unique<LevelMeter> (outputLevelRight);
    outputMeterRight->setBounds (620, 27, 70, 20);
    addAndMakeVisible (*outputMeterRight);

    // A knob starts at 0, so it reports back (and rewrites its label) only for a gain above 0.
    const auto setUpKnob = [this] (juce::Slider& knob, float gain, juce::Rectangle<int> bounds)
    {
        // A range of 0 to 2 lets the gain reach 200 %.
        knob.setRange (0.0, 2.0, 0.0);
        knob.setValue (gain, juce::sendNotificationAsync);
        knob.setSliderStyle (juce::Slider::Rotary);
        knob.addListener (this);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setBounds (bounds);
        addAndMakeVisible (knob);
    };

    setUpKnob (inputGainSlider, inputGain->load(), { 115, 5, 40, 40 });
    setUpKnob (outputGainSlider, outputGain->load(), { 465, 5, 40, 40 });

    const auto setUpGainLabel = [this] (juce::Label& label, float gain, juce::Rectangle<int> bounds)
    {
        label.setFont (getEmbeddedFont().withHeight (20.0f));
        label.setBounds (bounds);
        label.setColour (juce::Label::textColourId, textColour);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setText (gainText (gain), juce::dontSendNotification);
        addAndMakeVisible (label);
    };

    setUpGainLabel (inputGainLabel, inputGain->load(), { 155, 25, 100, 25 });
    setUpGainLabel (outputGainLabel, outputGain->load(), { 505, 25, 100, 25 });

    // These colours go on the panel's own lookAndFeel, which the boxes also use, so their text,
    // outline and pop-up menus match the panel.
    lookAndFeel.setColour (juce::ComboBox::textColourId, textColour);
    lookAndFeel.setColour (juce::ComboBox::backgroundColourId, panelColour);
    lookAndFeel.setColour (juce::ComboBox::outlineColourId, textColour);
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, panelColour);
    lookAndFeel.setColour (juce::PopupMenu::textColourId, textColour);

    inputBox.addListener (this);
    inputBox.setBounds (5, 25, 100, 23);
    updateInputBox();
    inputBox.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (inputBox);

    outputBox.addListener (this);
    outputBox.setBounds (355, 25, 100, 23);
    updateOutputBox();
    outputBox.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (outputBox);

    setAlpha (idleAlpha);
    // Channel counts can change with no mouse movement at all, so the panel polls for them.
    startTimer (channelWatchIntervalMs);
}

TotalSettingsControl::~TotalSettingsControl()
{
    // The timer stops first so timerCallback cannot run during teardown; animations are cancelled
    // and the look is cleared while lookAndFeel still exists.
    stopTimer();
    animator.cancelAnimation (this, true);
    animator.cancelAllAnimations (true);
    setLookAndFeel (nullptr);

    // The meters are released here, before the destructors of the remaining members run.
    inputMeterLeft.reset();
    inputMeterRight.reset();
    outputMeterLeft.reset();
    outputMeterRight.reset();

    // The boxes, which hold lookAndFeel themselves, are destroyed before it (declared after it).
}

juce::String TotalSettingsControl::gainText (float gain)
{
    // Truncates toward zero: a gain of 1.234 shows "123 %", and 0.999 shows "99 %".
    return juce::String ((int) (gain * 100.0f)) + " %";
}

void TotalSettingsControl::updateInputBox()
{
    // Refilling with asynchronous notification can make comboBoxChanged run later for the restored
    // selection.
    fillInputBox (juce::sendNotificationAsync);
}

void TotalSettingsControl::updateOutputBox()
{
    // With every input channel selected, the only output entry is the all-channels one, so the
    // stored output follows it to -1.
    if (inputChannel->load() == -1)
        outputChannel->store (-1);

    fillOutputBox (juce::sendNotificationAsync);
}

void TotalSettingsControl::fillInputBox (juce::NotificationType notification)
{
    inputBox.clear (notification);
    inputBox.addItem (utf8 ("Все каналы"), 1);

    // The count is loaded once, so the list and listedInputs agree even if the device changes
    // during the fill.
    const int count = numInputChannels->load();
    for (int i = 0; i < count; ++i)
        inputBox.addItem (utf8 ("Вход ") + juce::String (i), i + 2);
    listedInputs = count;

    // Channel -1 selects id 1 and channel 3 selects id 5; a stored channel with no matching item
    // leaves the box showing id 0.
    inputBox.setSelectedId (inputChannel->load() + 2, notification);
}

void TotalSettingsControl::fillOutputBox (juce::NotificationType notification)
{
    outputBox.clear (notification);
    const bool allChannels = inputChannel->load() == -1;

    if (allChannels)
    {
        outputBox.addItem (utf8 ("Все каналы"), 1);
    }
    else
    {
        // In the single-input case id 1 means mono to stereo, which is still stored as -1.
        outputBox.addItem (utf8 ("Моно->Стерео"), 1);

        const int count = numOutputChannels->load();
        for (int i = 0; i < count; ++i)
            outputBox.addItem (utf8 ("Выход ") + juce::String (i), i + 2);
    }

    // The device's count is recorded even when only one item is listed, so the timer does not
    // refill the box on every tick.
    listedOutputs = numOutputChannels->load();

    outputBox.setSelectedId (allChannels ? 1 : outputChannel->load() + 2, notification);
}

void TotalSettingsControl::showProcessorValues()
{
    // With no notification sent, showing the processor's values writes nothing back and requests
    // no new preparation.
    inputGainSlider.setValue (inputGain->load(), juce::dontSendNotification);
    outputGainSlider.setValue (outputGain->load(), juce::dontSendNotification);
    inputGainLabel.setText (gainText (inputGain->load()), juce::dontSendNotification);
    outputGainLabel.setText (gainText (outputGain->load()), juce::dontSendNotification);

    fillInputBox (juce::dontSendNotification);
    fillOutputBox (juce::dontSendNotification);
}

void TotalSettingsControl::comboBoxChanged (juce::ComboBox* box)
{
    // Id 1 stands for -1 (all channels, or mono to stereo), id k + 2 for channel k; id 0 means
    // nothing the list holds is selected and changes nothing.
    if (box == &inputBox && inputBox.getSelectedId() >= 1)
    {
        inputChannel->store (inputBox.getSelectedId() - 2);
        // A new input choice can change which output entries are valid, so the output box is
        // relisted straight away.
        updateOutputBox();
        // Release ordering means a reader that acquires the flag also sees the channel stores made
        // before it.
        preparePending->store (true, std::memory_order_release);
    }

    if (box == &outputBox && outputBox.getSelectedId() >= 1)
    {
        outputChannel->store (outputBox.getSelectedId() - 2);
        preparePending->store (true, std::memory_order_release);
    }

    // A choice made from the pop-up menu can end with the mouse outside the panel.
    fadeToIdleUnlessHovered();
}

void TotalSettingsControl::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &inputGainSlider)
    {
        // The label is rewritten from the stored value, so it shows the truncated percentage of
        // exactly what was stored.
        inputGain->store ((float) inputGainSlider.getValue());
        inputGainLabel.setText (gainText (inputGain->load()), juce::dontSendNotification);
    }

    if (slider == &outputGainSlider)
    {
        outputGain->store ((float) outputGainSlider.getValue());
        outputGainLabel.setText (gainText (outputGain->load()), juce::dontSendNotification);
    }
}

void TotalSettingsControl::mouseEnter (const juce::MouseEvent&)
{
    // The device may have changed since the last look: list what it offers now.
    updateInputBox();
    updateOutputBox();
    fadeTo (1.0f);
}

void TotalSettingsControl::timerCallback()
{
    // Either count differing from what was last listed triggers a refill of both boxes.
    if (numInputChannels->load() != listedInputs || numOutputChannels->load() != listedOutputs)
    {
        updateInputBox();
        updateOutputBox();
    }
}

void TotalSettingsControl::mouseExit (const juce::MouseEvent&)
{
    fadeToIdleUnlessHovered();
}

bool TotalSettingsControl::isMouseOverPanel() const
{
    // The true argument counts the children too, so a knob or box under the mouse keeps the panel
    // opaque.
    return isMouseOver (true);
}

void TotalSettingsControl::fadeTo (float alpha)
{
    // Final bounds are the current ones, so only the alpha moves.
    animator.animateComponent (this, getBounds(), alpha, animationMs, false, 1.0, 1.0);
}

void TotalSettingsControl::fadeToIdleUnlessHovered()
{
    if (isMouseOverPanel())
        return;

    // Any running fade-in stops where it is, without jumping to its end, and the fade down starts
    // from the alpha shown now.
    animator.cancelAllAnimations (false);
    fadeTo (idleAlpha);
}

void TotalSettingsControl::paint (juce::Graphics& g)
{
    // The fixed coordinates below line up with the bounds given to the children in the
    // constructor.
    g.fillAll (panelColour);

    g.setFont (getEmbeddedFont().withHeight (25.0f));
    g.setColour (titleColour);
    g.drawFittedText (utf8 ("Тарнвик"), { 700, 0, 150, 50 }, juce::Justification::centredRight, 5, 0.0f);

    g.setFont (getEmbeddedFont().withHeight (20.0f));
    g.setColour (textColour);
    g.drawFittedText (utf8 ("Входной сигнал"), { 160, 0, 100, 25 }, juce::Justification::centred, 5, 0.0f);
    g.drawFittedText (utf8 ("Выходной сигнал"), { 510, 0, 105, 25 }, juce::Justification::centred, 5, 0.0f);
    g.drawFittedText (utf8 ("Вход звука"), { 5, 0, 100, 25 }, juce::Justification::centred, 5, 0.0f);
    g.drawFittedText (utf8 ("Выход звука"), { 355, 0, 100, 25 }, juce::Justification::centred, 5, 0.0f);
}
