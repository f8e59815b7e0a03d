#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "modules/Delay.h"

Delay::TapButton::TapButton() : juce::TextButton (juce::String()) {}

Delay::TapButton::~TapButton() = default;

// The framework's own hover handling is left out on purpose: only the frame picture changes.
void Delay::TapButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void Delay::TapButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void Delay::TapButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The image cache keys on the data's address: each frame picture is decoded once.
    const auto frame = lit       ? juce::ImageCache::getFromMemory (Assets::buttonFrameLitImage, Assets::buttonFrameLitImageSize)
                       : hovered ? juce::ImageCache::getFromMemory (Assets::buttonFrameHoverImage, Assets::buttonFrameHoverImageSize)
                                 : juce::ImageCache::getFromMemory (Assets::buttonFrameImage, Assets::buttonFrameImageSize);
    g.drawImage (frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight());

    // No colour is set: the text comes in the context's default, black.
    g.setFont (getEmbeddedFont().withHeight (20.0f));
    g.drawFittedText (getButtonText(), 4, 4, getWidth() - 8, getHeight() - 8, juce::Justification::centred, 5, 0.0f);
}
