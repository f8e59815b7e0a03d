#include "controls/HoverButton.h"

HoverButton::HoverButton (const juce::String& buttonName)
    : juce::DrawableButton (buttonName, juce::DrawableButton::ImageFitted)
{
    setAlpha (idleAlpha);
}

HoverButton::~HoverButton()
{
    animator.cancelAnimation (this, true);
    animator.cancelAllAnimations (true);
}

void HoverButton::mouseEnter (const juce::MouseEvent&)
{
    // Home is taken once, so a re-entry mid-shrink grows towards the same rectangle.
    if (! haveHomeBounds)
    {
        homeBounds = getBounds();
        haveHomeBounds = true;
    }

    target = homeBounds.expanded (growPixels);
    animator.animateComponent (this, target, 1.0f, animationMs, false, 1.0, 1.0);
}

void HoverButton::mouseExit (const juce::MouseEvent&)
{
    if (! haveHomeBounds)
        return; // an exit with no enter before it has no home to return to

    target = homeBounds;
    animator.animateComponent (this, target, idleAlpha, animationMs, false, 1.0, 1.0);
}
