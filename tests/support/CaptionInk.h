#pragma once

#include <juce_graphics/juce_graphics.h>

namespace testing_support
{
// Pixels of an image drawn on a transparent one that carry any ink, within an area.
int inkedPixels (const juce::Image& image, juce::Rectangle<int> area);

// Inked pixels outside every one of the given boxes.
int inkOutside (const juce::Image& image, const juce::RectangleList<int>& boxes);

// Whether every inked pixel in the area has the colour given, give or take rounding (antialiased
// edges vary in alpha only).
bool allInkIs (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour);

// Opaque pixels (alpha above 200) darker than the brightness given, within an area: black text
// drawn over a lighter picture.
int darkPixels (const juce::Image& image, juce::Rectangle<int> area, float brightnessBelow);
} // namespace testing_support
