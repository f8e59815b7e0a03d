/*
 * A toggle button that paints its on or off picture at its origin, at natural size, according to
 * its state. State changes only through setState or toggleState, and both call repaint.
 */
#include "controls/SwitchButton.h"

SwitchButton::SwitchButton (const void* onData, const void* offData, int onSize, int offSize)
    : juce::TextButton (juce::String()),
      onImageData (onData),
      offImageData (offData),
      onImageSize (onSize),
      offImageSize (offSize)
{
}

void SwitchButton::setState (bool newState)
{
    state = newState;
    repaint();
}

void SwitchButton::toggleState()
{
    state = ! state;
    repaint();
}

void SwitchButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The image cache keys on the data's address, so each picture is decoded once.
    const auto image = state ? juce::ImageCache::getFromMemory (onImageData, onImageSize)
                             : juce::ImageCache::getFromMemory (offImageData, offImageSize);
    // Drawn without scaling, so the pictures' pixel size decides what shows inside the button's
    // bounds.
    g.drawImageAt (image, 0, 0, false);
}
