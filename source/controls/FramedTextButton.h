#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text button drawn as a dashed frame picture (the light one while the mouse is over it) with
// its text on top in black, 4 px in from the frame's edge. The framework's own hover handling is
// left out on purpose: only the frame picture changes.
class FramedTextButton : public juce::TextButton
{
public:
    FramedTextButton();
    ~FramedTextButton() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    bool hovered = false;

protected:
    // The frame to draw now: the hover frame while hovered, else the plain one.
    virtual juce::Image framePicture() const;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FramedTextButton)
};
