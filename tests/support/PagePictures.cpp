/*
 * Judges a module's painted page by its pixels. countPixels tallies the pixels in an area that
 * pass a colour test, and the two ink tests are such colour tests. drawsPictureAndCaptions paints
 * the page twice, once in full and once captions-only. It compares three pixels of the full page
 * with the expected picture, requires ink in every caption box and counts any visible caption
 * pixel outside the allowed zones. When there are stray pixels, it saves the captions image with
 * writePng. mouseEventFor builds an event for calling mouse handlers directly.
 */
#include "support/PagePictures.h"

#include "support/Snapshot.h"

namespace testing_support
{
int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    // The area is half-open, scanned row by row, so an empty area gives zero.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                ++count;
    return count;
}

bool isWhiteInk (juce::Colour colour)
{
    // Alpha above 200 of 255 leaves out antialiased edges, and saturation under 0.1 accepts
    // near-white greys but rejects pale tints.
    return colour.getAlpha() > 200 && colour.getBrightness() > 0.9f && colour.getSaturation() < 0.1f;
}

bool isBlackInk (juce::Colour colour)
{
    // Hue and saturation are ignored, so any dark colour counts, for example a deep blue whose
    // brightness is 0.1.
    return colour.getAlpha() > 200 && colour.getBrightness() < 0.15f;
}

::testing::AssertionResult drawsPictureAndCaptions (AudioModule& module, const juce::Image& picture,
                                                     const std::vector<juce::Rectangle<int>>& boxes,
                                                     const std::function<bool (juce::Colour)>& isInk, float lineHeight)
{
    // Both images are cleared to transparent, so any pixel with alpha afterwards was painted by
    // the module.
    juce::Image page (juce::Image::ARGB, 860, 650, true);
    juce::Image captions (juce::Image::ARGB, 860, 650, true);
    {
        // The Graphics contexts live in the inner scope so they are gone before the images are
        // read.
        juce::Graphics g (page);
        module.paintPage (false, g);
        juce::Graphics captionsOnly (captions);
        module.paintPage (true, captionsOnly);
    }

    for (auto point : { juce::Point<int> (10, 10), juce::Point<int> (430, 300), juce::Point<int> (850, 640) })
        if (page.getPixelAt (point.x, point.y) != picture.getPixelAt (point.x, point.y))
            return ::testing::AssertionFailure() << "the page picture is not at " << point.toString();

    // A box needs more than 20 ink pixels, so a few antialiased specks do not pass as a caption.
    for (auto box : boxes)
        if (countPixels (captions, box, isInk) <= 20)
            return ::testing::AssertionFailure() << "no caption in " << box.toString();

    // withHeight keeps the top, so a box grows downward to at least five lines and then by 2
    // pixels on each side. With lineHeight 14, a 20-pixel box is allowed 70 pixels down plus the
    // margin.
    const auto allowed = [&boxes, lineHeight] (int x, int y) {
        return std::any_of (boxes.begin(), boxes.end(), [=] (auto box) {
            return box.withHeight (juce::jmax (box.getHeight(), juce::roundToInt (5 * lineHeight))).expanded (2).contains (x, y);
        });
    };

    // Any alpha counts here, not just ink, so faint outlines outside the zones also fail.
    int stray = 0;
    for (int y = 0; y < captions.getHeight(); ++y)
        for (int x = 0; x < captions.getWidth(); ++x)
            if (captions.getPixelAt (x, y).getAlpha() != 0 && ! allowed (x, y))
                ++stray;

    if (stray != 0)
    {
        writePng (captions, "failures/" + juce::String (::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".captions.png");
        return ::testing::AssertionFailure() << stray << " caption pixels outside the boxes";
    }
    return ::testing::AssertionSuccess();
}

juce::MouseEvent mouseEventFor (juce::Component& component)
{
    // Pressure, orientation, rotation and tilt are zero and positions are at the origin. The
    // component is both event and originator component, with one click.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
}
} // namespace testing_support
