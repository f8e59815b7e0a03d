/*
 * Shared helpers that every module page calls, each time it is shown, to set up knobs and the foot
 * switch and lamp, to add and remove its controls, and to draw its captions. The helpers keep no
 * state between calls; everything they use is passed in, and the only constants are the z-order,
 * caption height and line limit. flipFootSwitch and showFootSwitch together keep the bypass flag
 * and the two pictures in step.
 */
#include "controls/PageControls.h"

#include "controls/EmbeddedFont.h"

namespace
{
// Controls are inserted at z-order 100, so they stack above children added at the default
// position.
constexpr int controlsZOrder = 100;
constexpr float captionHeight = 27.0f;
constexpr int captionMaxLines = 5;
} // namespace

namespace PageControls
{
void showKnob (juce::Slider& knob, double minimum, double maximum, float value, juce::Rectangle<int> bounds,
               juce::Slider::Listener& listener, juce::LookAndFeel& look)
{
    knob.setRange (minimum, maximum, 0.0);
    knob.setValue ((double) value, juce::sendNotificationAsync);
    knob.setSliderStyle (juce::Slider::Rotary);
    knob.addListener (&listener);
    knob.setBounds (bounds);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 1, 1);

    // The look is set only when the knob is not already using it, so calling this on every show is
    // harmless.
    if (&knob.getLookAndFeel() != &look)
        knob.setLookAndFeel (&look);
}

void showFootSwitch (SwitchButton& footSwitch, SwitchButton& lamp, juce::Rectangle<int> lampArea, bool bypassed,
                     juce::Button::Listener& listener)
{
    lamp.setBounds (lampArea);
    lamp.setState (! bypassed);
    footSwitch.setState (! bypassed);
    footSwitch.setBounds (footSwitchBounds);
    footSwitch.addListener (&listener); // a listener already present is not added twice
}

void flipFootSwitch (SwitchButton& footSwitch, SwitchButton& lamp, std::atomic<bool>& bypassed)
{
    // This is a load followed by a separate store, not one atomic flip; the pictures toggle
    // relative to their own state.
    bypassed.store (! bypassed.load());
    footSwitch.toggleState();
    lamp.toggleState();
}

void addControls (juce::Component& parent, std::initializer_list<juce::Component*> controls)
{
    for (auto* control : controls)
        parent.addAndMakeVisible (control, controlsZOrder);
}

void removeControls (juce::Component& parent, std::initializer_list<juce::Component*> controls)
{
    for (auto* control : controls)
        parent.removeChildComponent (control);

    // The parent repaints so the areas the controls covered are redrawn.
    parent.repaint();
}

void drawCaptions (juce::Graphics& g, juce::Colour colour, std::initializer_list<Caption> captions)
{
    g.setFont (getEmbeddedFont().withHeight (captionHeight));
    g.setColour (colour);

    // Each caption is converted from UTF-8 again on every paint.
    for (const auto& caption : captions)
        g.drawFittedText (juce::String::fromUTF8 (caption.text), caption.area, juce::Justification::centredTop,
                          captionMaxLines, 0.0f);
}
} // namespace PageControls
