// The preamp's page: eight knobs, the power rocker, the second-stage toggle and its lamp, the
// pre-EQ caption that turns into a live readout of the band while a pre-EQ knob is dragged, the
// amplifier-head picture and its captions.
#include "modules/VelmoraHiGainPreAmp.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "controls/PageControls.h"

namespace
{
constexpr float captionHeight = 23.0f;
constexpr int captionMaxLines = 5;
constexpr int controlsZOrder = 100;

juce::String fromUtf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace

void VelmoraHiGainPreAmp::sliderValueChanged (juce::Slider* slider)
{
    const auto value = (float) slider->getValue();

    if (slider == &gainSlider)
        gain.store (value);
    else if (slider == &bassSlider)
        bassGain.store (value);
    else if (slider == &midSlider)
        midGain.store (value);
    else if (slider == &crackleSlider)
        crackleGain.store (value);
    else if (slider == &claritySlider)
        clarityGain.store (value);
    else if (slider == &masterSlider)
        master.store (value);
    else if (slider == &preHpfSlider || slider == &preLpfSlider)
    {
        // Stored first, so the readout shows the band as the knobs now set it.
        (slider == &preHpfSlider ? preHpfHz : preLpfHz).store (value);

        if (preEqDragging)
            showPreEqRange();
    }
}

void VelmoraHiGainPreAmp::sliderDragStarted (juce::Slider* slider)
{
    if (slider == &preHpfSlider || slider == &preLpfSlider)
        preEqDragging = true;
}

void VelmoraHiGainPreAmp::sliderDragEnded (juce::Slider* slider)
{
    if (slider == &preHpfSlider || slider == &preLpfSlider)
    {
        showPreEqTitle();
        preEqDragging = false;
    }
}

void VelmoraHiGainPreAmp::buttonClicked (juce::Button* button)
{
    // Each picture and its field flip side by side; showControls brings them back in line.
    if (button == &powerSwitch)
    {
        powerSwitch.toggleState();
        bypassed.store (! bypassed.load());
    }
    else if (button == &secondStageSwitch)
    {
        secondStageSwitch.toggleState();
        secondStageLamp.toggleState();
        secondStage.store (! secondStage.load());
    }
}

void VelmoraHiGainPreAmp::showPreEqRange()
{
    const auto highPass = preHpfHz.load();
    const auto lowPass = preLpfHz.load();

    // An empty or inverted band turns the readout red; the colour stays until a readout with the
    // band in order, so the title can come back red after a drag.
    if (highPass >= lowPass)
    {
        preEqRangeRed = true;
        preEqLabel.setColour (juce::Label::textColourId, juce::Colours::red);
    }
    else if (preEqRangeRed)
    {
        preEqRangeRed = false;
        preEqLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    }

    preEqLabel.setText (juce::String ((int) highPass) + " - " + juce::String ((int) lowPass) + " Hz",
                        juce::dontSendNotification);
}

void VelmoraHiGainPreAmp::showPreEqTitle()
{
    preEqLabel.setText (fromUtf8 ("предвар. eq"), juce::dontSendNotification);
}

//==============================================================================
void VelmoraHiGainPreAmp::showControls (juce::Component& parent)
{
    struct KnobLayout
    {
        juce::Slider& knob;
        double minimum, maximum;
        float value;
        juce::Rectangle<int> bounds;
    };

    const KnobLayout knobs[] = {
        { preLpfSlider, preLpfMinHz, preLpfMaxHz, preLpfHz.load(), { 220, 591, 50, 50 } },
        { preHpfSlider, preHpfMinHz, preHpfMaxHz, preHpfHz.load(), { 160, 591, 50, 50 } },
        { gainSlider, gainMin, gainMax, gain.load(), { 90, 586, 60, 60 } },
        { bassSlider, bassMin, bassMax, bassGain.load(), { 360, 586, 60, 60 } },
        { midSlider, midMin, midMax, midGain.load(), { 430, 586, 60, 60 } },
        { crackleSlider, crackleMin, crackleMax, crackleGain.load(), { 570, 586, 60, 60 } },
        { claritySlider, clarityMin, clarityMax, clarityGain.load(), { 500, 586, 60, 60 } },
        { masterSlider, masterMin, masterMax, master.load(), { 650, 586, 60, 60 } },
    };

    // A knob that this moves reports back through sliderValueChanged afterwards (asynchronously),
    // which is how a loaded value outside a knob's range gets clamped into its field.
    for (const auto& k : knobs)
        PageControls::showKnob (k.knob, k.minimum, k.maximum, k.value, k.bounds, *this, lookAndFeel);

    secondStageLamp.state = secondStage.load();
    secondStageLamp.repaint();
    powerSwitch.state = ! bypassed.load();
    powerSwitch.repaint();
    secondStageSwitch.state = secondStage.load();
    secondStageSwitch.repaint();

    powerSwitch.setBounds (727, 565, 38, 80);
    powerSwitch.addListener (this);
    secondStageSwitch.setBounds (315, 585, 35, 59);
    secondStageSwitch.addListener (this);
    secondStageLamp.setBounds (285, 600, 35, 59);

    preEqLabel.setFont (getEmbeddedFont().withHeight (captionHeight));
    preEqLabel.setBounds (155, 564, 110, 26);
    preEqLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    preEqLabel.setJustificationType (juce::Justification::centredTop);

    for (const auto& k : knobs)
        parent.addAndMakeVisible (k.knob, controlsZOrder);

    parent.addAndMakeVisible (powerSwitch, controlsZOrder);
    parent.addAndMakeVisible (secondStageLamp, controlsZOrder);
    parent.addAndMakeVisible (secondStageSwitch, controlsZOrder);

    showPreEqTitle();
    parent.addAndMakeVisible (preEqLabel, controlsZOrder);
}

void VelmoraHiGainPreAmp::hideControls (juce::Component& parent)
{
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &preHpfSlider, &preLpfSlider, &gainSlider, &bassSlider, &midSlider, &crackleSlider, &claritySlider,
             &masterSlider, &powerSwitch, &secondStageSwitch, &secondStageLamp, &preEqLabel })
        parent.removeChildComponent (control);

    parent.repaint();
}

void VelmoraHiGainPreAmp::paintPage (bool skipBackground, juce::Graphics& g)
{
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::preAmpPageImage, Assets::preAmpPageImageSize), 0, 0);

    // No colour of our own: the captions take the context's current one (black from the editor).
    g.setFont (getEmbeddedFont().withHeight (captionHeight));

    struct Caption
    {
        const char* text;
        juce::Rectangle<int> area;
    };

    static const Caption captions[] = {
        { "мастер", { 644, 565, 70, 30 } },     { "треск", { 564, 565, 70, 60 } },
        { "чёткость", { 495, 565, 68, 60 } },   { "середин.", { 424, 565, 70, 60 } },
        { "бас", { 354, 565, 70, 60 } },        { "силушка x2", { 270, 565, 95, 60 } },
        { "злость", { 80, 565, 80, 60 } },
    };

    for (const auto& caption : captions)
        g.drawFittedText (fromUtf8 (caption.text), caption.area, juce::Justification::centredTop, captionMaxLines,
                          0.0f);
}
