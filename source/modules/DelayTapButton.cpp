/*
 * Draws the lit frame image while lit is set, and otherwise the frame of the base button.
 */
#include "controls/EmbeddedAssets.h"
#include "modules/Delay.h"

Delay::TapButton::TapButton() = default;

Delay::TapButton::~TapButton() = default;

juce::Image Delay::TapButton::framePicture() const
{
    return lit ? juce::ImageCache::getFromMemory (Assets::buttonFrameLitImage, Assets::buttonFrameLitImageSize)
               : FramedTextButton::framePicture();
}
