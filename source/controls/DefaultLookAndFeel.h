#pragma once

#include "core/AudioModule.h"

// Knobs drawn as one frame of the embedded film strip, chosen by the knob's value; combo boxes
// and pop-up menus in the embedded typeface at height 20; web links in a dark ink that reads on
// the pages' parchment. The rest is LookAndFeel_V4's.
class AudioModule::defaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
    defaultLookAndFeel();
    ~defaultLookAndFeel() override;

    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    // The film-strip frame (0 = minimum) a value shows: the ceiling, so any value above the
    // minimum shows at least frame 1.
    static int frameForValue (double value, double minimum, double maximum, int numFrames);
    // Where a frame lands in a slider area: centred vertically, one pixel left of centre.
    static juce::Rectangle<int> knobDestination (int x, int y, int width, int height);

    // A deep blue-black, darker than the parchment by well over 4.5 : 1 and still a link's
    // colour beside the black captions (LookAndFeel_V4's pale lavender hardly reads there).
    static constexpr juce::uint32 linkInk = 0xff101840;

    juce::Image knobStrip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (defaultLookAndFeel)
};
