#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A two-image toggle: draws its on or off picture at its origin, at natural size.
// The owner decides the state and repaints; clicks reach the owner's listeners as usual.
class SwitchButton : public juce::TextButton
{
public:
    SwitchButton (const void* onImageData, const void* offImageData, int onImageSize, int offImageSize);
    ~SwitchButton() override = default;

    void setState (bool newState);
    void toggleState();

    bool state = true;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const void* onImageData;
    const void* offImageData;
    int onImageSize;
    int offImageSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchButton)
};
