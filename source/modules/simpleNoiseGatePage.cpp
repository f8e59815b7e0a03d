// The noise gate's page: threshold and hold knobs, the hold readout, the foot switch and lamp,
// the pedal picture and its captions.
#include "modules/simpleNoiseGate.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "controls/PageControls.h"

namespace
{
// Used for the embedded font's height on the hold readout.
constexpr float holdLabelHeight = 25.0f;
} // namespace

void simpleNoiseGate::sliderValueChanged (juce::Slider* slider)
{
    // The knob values go into atomics that process reads at the start of its next block.
    if (slider == &thresholdSlider)
    {
        threshold.store ((float) slider->getValue());
    }
    else if (slider == &holdSlider)
    {
        holdSeconds.store ((float) slider->getValue());
        // Only the hold knob has a readout, so only it refreshes the label.
        updateHoldLabel();
    }
}

void simpleNoiseGate::buttonClicked (juce::Button* button)
{
    if (button == &footSwitch)
        PageControls::flipFootSwitch (footSwitch, lamp, bypassed);
}

void simpleNoiseGate::updateHoldLabel()
{
    // Whole milliseconds, truncated: 0.1 s reads "100 (мс)".
    const auto milliseconds = (int) (holdSeconds.load() * 1000.0f);
    holdLabel.setText (juce::String (milliseconds) + juce::String::fromUTF8 (" (мс)"), juce::dontSendNotification);
}

void simpleNoiseGate::showControls (juce::Component& parent)
{
    // Both knobs start from the stored values, so a value loaded from state shows on the page.
    PageControls::showKnob (thresholdSlider, thresholdMin, thresholdMax, threshold.load(), { 325, 355, 75, 75 },
                            *this, lookAndFeel);
    PageControls::showKnob (holdSlider, holdMin, holdMax, holdSeconds.load(), { 325, 460, 75, 75 }, *this,
                            lookAndFeel);

    holdLabel.setFont (getEmbeddedFont().withHeight (holdLabelHeight));
    // The text is set before the label is added, so it opens showing the current hold.
    updateHoldLabel();
    holdLabel.setBounds (315, 590, 95, 50);
    holdLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    holdLabel.setJustificationType (juce::Justification::centredTop);

    PageControls::showFootSwitch (footSwitch, lamp, PageControls::lampBounds, bypassed.load(), *this);

    PageControls::addControls (parent, { &holdSlider, &thresholdSlider, &footSwitch, &lamp, &holdLabel });
}

void simpleNoiseGate::hideControls (juce::Component& parent)
{
    // The same five controls that showControls adds are taken off the parent.
    PageControls::removeControls (parent, { &thresholdSlider, &holdSlider, &footSwitch, &lamp, &holdLabel });
}

void simpleNoiseGate::paintPage (bool skipBackground, juce::Graphics& g)
{
    // When skipBackground is set, the page picture is not drawn and only the captions go on top.
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::noiseGatePageImage, Assets::noiseGatePageImageSize), 0,
                       0);

    PageControls::drawCaptions (g, juce::Colours::black,
                                { { "порог", { 325, 425, 75, 30 } }, { "скорость реакции", { 315, 530, 95, 100 } } });
}
