#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "modules/DrevanPowerAmp.h"

DrevanPowerAmp::CabButton::CabButton() : juce::TextButton (juce::String()) {}

// The framework's own hover handling is left out on purpose: only the frame picture changes.
void DrevanPowerAmp::CabButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DrevanPowerAmp::CabButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DrevanPowerAmp::CabButton::markSelected (int length)
{
    if (! selected)
    {
        selected = true;
        shownLength = length;
        cabinetName = getButtonText();
        showMarkedText();
    }
    else if (length != shownLength)
    {
        shownLength = length;
        showMarkedText();
    }
}

void DrevanPowerAmp::CabButton::clearMark()
{
    if (! selected)
        return;

    selected = false;
    setButtonText (cabinetName);
}

void DrevanPowerAmp::CabButton::showMarkedText()
{
    setButtonText (cabinetName + "\n" + juce::String::fromUTF8 ("(выбрано)") + "\n" + "(" + juce::String (shownLength) + ")");
}

void DrevanPowerAmp::CabButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The image cache keys on the data's address: each frame picture is decoded once.
    const auto frame = hovered ? juce::ImageCache::getFromMemory (Assets::buttonFrameHoverImage, Assets::buttonFrameHoverImageSize)
                               : juce::ImageCache::getFromMemory (Assets::buttonFrameImage, Assets::buttonFrameImageSize);
    g.drawImage (frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight());

    g.setColour (juce::Colours::black);
    g.setFont (getEmbeddedFont().withHeight (20.0f));
    g.drawFittedText (getButtonText(), 4, 4, getWidth() - 8, getHeight() - 8, juce::Justification::centred, 5);
}
