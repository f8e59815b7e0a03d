#include "controls/PageControls.h"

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
    bypassed.store (! bypassed.load());
    footSwitch.toggleState();
    lamp.toggleState();
}
} // namespace PageControls
