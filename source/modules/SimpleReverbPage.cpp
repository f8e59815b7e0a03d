#include "modules/SimpleReverb.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "controls/PageControls.h"

namespace
{
constexpr int controlsZOrder = 100;
const juce::Rectangle<int> reverbLampBounds { 490, 603, 30, 30 };
} // namespace

void SimpleReverb::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &mixSlider)
        wetLevel.store ((float) mixSlider.getValue());
    else if (slider == &roomSlider)
        roomSize.store ((float) roomSlider.getValue());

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

    for (juce::Component* control : std::initializer_list<juce::Component*> { &mixSlider, &roomSlider, &footSwitch, &lamp })
        parent.addAndMakeVisible (control, controlsZOrder);
}

void SimpleReverb::hideControls (juce::Component& parent)
{
    for (juce::Component* control : std::initializer_list<juce::Component*> { &mixSlider, &footSwitch, &lamp, &roomSlider })
        parent.removeChildComponent (control);

    parent.repaint();
}

void SimpleReverb::paintPage (bool skipBackground, juce::Graphics& g)
{
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::reverbPageImage, Assets::reverbPageImageSize), 0, 0);

    g.setFont (getEmbeddedFont().withHeight (27.0f));
    g.setColour (juce::Colours::white);
    g.drawFittedText (juce::String::fromUTF8 ("Померы\nчертога"), { 330, 377, 95, 30 }, juce::Justification::centredTop, 5, 0.0f);
    g.drawFittedText (juce::String::fromUTF8 ("Микс"), { 455, 405, 75, 30 }, juce::Justification::centredTop, 5, 0.0f);
}
