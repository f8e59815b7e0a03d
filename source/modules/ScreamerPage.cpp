// The overdrive's page: two knobs, the foot switch and lamp, the pedal picture and its captions.
#include "modules/Screamer.h"

#include "controls/EmbeddedAssets.h"
#include "controls/PageControls.h"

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

    PageControls::addControls (parent, { &driveSlider, &toneSlider, &footSwitch, &lamp });
}

void Screamer::hideControls (juce::Component& parent)
{
    PageControls::removeControls (parent, { &driveSlider, &toneSlider, &footSwitch, &lamp });
}

void Screamer::paintPage (bool skipBackground, juce::Graphics& g)
{
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::screamerPageImage, Assets::screamerPageImageSize), 0, 0);

    PageControls::drawCaptions (g, juce::Colours::white,
                                { { "ярость", { 330, 405, 95, 30 } }, { "тон", { 455, 405, 75, 30 } } });
}
