/*
 * Draws a text button as a frame picture stretched over its whole area, with black text in the
 * embedded font on top. Its own mouseEnter and mouseExit set the hovered flag and repaint, and
 * framePicture reads that flag during painting to choose the hover frame or the plain one. The
 * highlighted and down arguments of paintButton are ignored.
 */
#include "controls/FramedTextButton.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"

FramedTextButton::FramedTextButton() : juce::TextButton (juce::String()) {}

FramedTextButton::~FramedTextButton() = default;

void FramedTextButton::mouseEnter (const juce::MouseEvent&)
{
    // The flag is read only in framePicture, so a repaint is needed for the change to show.
    hovered = true;
    repaint();
}

void FramedTextButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

juce::Image FramedTextButton::framePicture() const
{
    // The image cache keys on the data's address: each frame picture is decoded once.
    return hovered ? juce::ImageCache::getFromMemory (Assets::buttonFrameHoverImage, Assets::buttonFrameHoverImageSize)
                   : juce::ImageCache::getFromMemory (Assets::buttonFrameImage, Assets::buttonFrameImageSize);
}

void FramedTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto frame = framePicture();
    // The whole source picture is scaled to the button's current size, so any aspect ratio is
    // accepted.
    g.drawImage (frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight());

    g.setColour (juce::Colours::black);
    g.setFont (getEmbeddedFont().withHeight (20.0f));
    // The text box sits 4 px inside each edge; a button smaller than 8 px across leaves it with
    // negative size.
    g.drawFittedText (getButtonText(), 4, 4, getWidth() - 8, getHeight() - 8, juce::Justification::centred, 5, 0.0f);
}
