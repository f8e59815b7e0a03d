#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slot button: grows by growPixels on every side and turns opaque while the mouse is over
// it, shrinking back to the bounds it had at the first hover and fading when the mouse leaves.
class HoverButton : public juce::DrawableButton
{
public:
    explicit HoverButton (const juce::String& buttonName);
    ~HoverButton() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    juce::ComponentAnimator animator;
    juce::Rectangle<int> target;
    juce::Rectangle<int> homeBounds;
    bool haveHomeBounds = false;
    int growPixels = 7;
    int animationMs = 70;
    float idleAlpha = 0.76f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverButton)
};
