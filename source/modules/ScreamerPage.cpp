// The overdrive's page: two knobs, the foot switch and lamp, the pedal picture and its captions.
#include "modules/Screamer.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "controls/PageControls.h"

namespace
{
constexpr float captionHeight = 27.0f;
constexpr int captionMaxLines = 5;
constexpr int controlsZOrder = 100;
} // namespace

void Screamer::sliderValueChanged (juce::Slider* slider)
{
    // A new tone is designed into the filters by the audio thread at the start of its next block.
    if (slider == &driveSlider)
        drive.store ((float) slider->getValue());
    else if (slider == &toneSlider)
        tone.store ((float) slider->getValue());
}

void Screamer::buttonClicked (juce::Button* button)
{
    if (button == &footSwitch)
        PageControls::flipFootSwitch (footSwitch, lamp, bypassed);
}

void Screamer::showControls (juce::Component& parent)
{
    PageControls::showKnob (driveSlider, driveMin, driveMax, drive.load(), { 340, 430, 75, 75 }, *this, lookAndFeel);
    PageControls::showKnob (toneSlider, toneMin, toneMax, tone.load(), { 455, 430, 75, 75 }, *this, lookAndFeel);
    PageControls::showFootSwitch (footSwitch, lamp, PageControls::lampBounds, bypassed.load(), *this);

    for (juce::Component* control : std::initializer_list<juce::Component*> { &driveSlider, &toneSlider, &footSwitch, &lamp })
        parent.addAndMakeVisible (control, controlsZOrder);
}

void Screamer::hideControls (juce::Component& parent)
{
    for (juce::Component* control : std::initializer_list<juce::Component*> { &driveSlider, &toneSlider, &footSwitch, &lamp })
        parent.removeChildComponent (control);

    parent.repaint();
}

void Screamer::paintPage (bool skipBackground, juce::Graphics& g)
{
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::screamerPageImage, Assets::screamerPageImageSize), 0, 0);

    g.setFont (getEmbeddedFont().withHeight (captionHeight));
    g.setColour (juce::Colours::white);
    g.drawFittedText (juce::String::fromUTF8 ("ярость"), { 330, 405, 95, 30 }, juce::Justification::centredTop,
                      captionMaxLines, 0.0f);
    g.drawFittedText (juce::String::fromUTF8 ("тон"), { 455, 405, 75, 30 }, juce::Justification::centredTop,
                      captionMaxLines, 0.0f);
}
