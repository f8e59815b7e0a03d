/*
 * Shows the reverb pedal's page: a mix knob and a room-size knob, the foot switch with its lamp,
 * the background picture and two captions. Each knob move stores its field and hands the settings
 * to the audio side, which applies them before its next block.
 */
#include "modules/SimpleReverb.h"

#include "controls/EmbeddedAssets.h"
#include "controls/PageControls.h"

namespace
{
// The reverb page's lamp has its own place rather than the shared PageControls::lampBounds.
const juce::Rectangle<int> reverbLampBounds { 490, 603, 30, 30 };
} // namespace

void SimpleReverb::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &mixSlider)
        wetLevel.store ((float) mixSlider.getValue());
    else if (slider == &roomSlider)
        roomSize.store ((float) roomSlider.getValue());

    // Called after every slider change. The engine is updated only by the next block, never from
    // this thread.
    handOverParameters();
}

void SimpleReverb::buttonClicked (juce::Button* button)
{
    if (button == &footSwitch)
        PageControls::flipFootSwitch (footSwitch, lamp, bypassed);
}

void SimpleReverb::showControls (juce::Component& parent)
{
    PageControls::showKnob (mixSlider, wetLevelMin, wetLevelMax, wetLevel.load(), { 455, 430, 75, 75 }, *this, lookAndFeel);
    PageControls::showKnob (roomSlider, roomSizeMin, roomSizeMax, roomSize.load(), { 340, 430, 75, 75 }, *this, lookAndFeel);
    PageControls::showFootSwitch (footSwitch, lamp, reverbLampBounds, bypassed.load(), *this);

    PageControls::addControls (parent, { &mixSlider, &roomSlider, &footSwitch, &lamp });
}

void SimpleReverb::hideControls (juce::Component& parent)
{
    PageControls::removeControls (parent, { &mixSlider, &footSwitch, &lamp, &roomSlider });
}

void SimpleReverb::paintPage (bool skipBackground, juce::Graphics& g)
{
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::reverbPageImage, Assets::reverbPageImageSize), 0, 0);

    // The room caption has two lines, so it starts higher (377 rather than 405).
    PageControls::drawCaptions (g, juce::Colours::white,
                                { { "Померы\nчертога", { 330, 377, 95, 30 } }, { "Микс", { 455, 405, 75, 30 } } });
}
