#pragma once

#include "controls/SwitchButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <initializer_list>

// How module pages set up their knobs and the pedals' foot switch and lamp, every time a page
// is shown, so a value changed meanwhile (by a state load) reaches the control; and how the
// pedals' pages add and take away their controls and draw their captions.
namespace PageControls
{
// Range first, so a stored value anywhere in the range survives; then the value with
// asynchronous notification, so a knob that moves reports back through its listener afterwards.
// Rotary, no text box, the given look.
void showKnob (juce::Slider& knob, double minimum, double maximum, float value, juce::Rectangle<int> bounds,
               juce::Slider::Listener& listener, juce::LookAndFeel& look);

// Where every pedal puts its foot switch, and its lamp unless it says otherwise.
inline const juce::Rectangle<int> footSwitchBounds { 405, 580, 57, 68 };
inline const juce::Rectangle<int> lampBounds { 418, 360, 30, 30 };

// Both pictures show "on" while the pedal is not bypassed; the owner hears the switch's clicks.
void showFootSwitch (SwitchButton& footSwitch, SwitchButton& lamp, juce::Rectangle<int> lampArea, bool bypassed,
                     juce::Button::Listener& listener);

// A click on the foot switch: the field and both pictures flip side by side (showFootSwitch
// brings the pictures back in line with the field).
void flipFootSwitch (SwitchButton& footSwitch, SwitchButton& lamp, std::atomic<bool>& bypassed);

// Adds the page's controls, in this order, above the editor's own children.
void addControls (juce::Component& parent, std::initializer_list<juce::Component*> controls);
// Takes the page's controls away and repaints where they were.
void removeControls (juce::Component& parent, std::initializer_list<juce::Component*> controls);

// A caption's text (UTF-8) and its box.
struct Caption
{
    const char* text;
    juce::Rectangle<int> area;
};

// Draws the captions in the embedded face at height 27, each centred at the top of its box, in
// up to five lines.
void drawCaptions (juce::Graphics& g, juce::Colour colour, std::initializer_list<Caption> captions);
} // namespace PageControls
