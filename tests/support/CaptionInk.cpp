/*
 * Pixel checks on rendered captions: each function walks an area of an image pixel by pixel with
 * getPixelAt and counts as ink any pixel whose alpha is above zero, except darkPixels, which needs
 * alpha above 200. They return a count or a yes-or-no answer.
 */
#include "support/CaptionInk.h"

#include <cstdlib>

namespace testing_support
{
int inkedPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int inked = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return inked;
}

int inkOutside (const juce::Image& image, const juce::RectangleList<int>& boxes)
{
    int stray = 0;
    // Scans the whole image rather than one area; a pixel inside any rectangle of the list is
    // skipped.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! boxes.containsPoint ({ x, y }) && image.getPixelAt (x, y).getAlpha() > 0)
                ++stray;
    return stray;
}

bool allInkIs (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Each colour channel may differ by up to 8 of 255: red 248 passes against a wanted
            // 255, and red 246 fails.
            const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 8; };
            if (pixel.getAlpha() > 0
                && ! (near (pixel.getRed(), colour.getRed()) && near (pixel.getGreen(), colour.getGreen())
                      && near (pixel.getBlue(), colour.getBlue())))
                return false;
        }
    return true;
}

int darkPixels (const juce::Image& image, juce::Rectangle<int> area, float brightnessBelow)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // getBrightness runs from 0 to 1, so brightnessBelow is on that scale.
            if (pixel.getAlpha() > 200 && pixel.getBrightness() < brightnessBelow)
                ++count;
        }
    return count;
}
} // namespace testing_support
