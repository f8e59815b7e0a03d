// The web links on the credits page and on the power amp's page, as the editor shows them: an
// ink that reads on the parchment drawn behind each link, and a hover look that marks a link.
#include "controls/HoverButton.h"
#include "controls/PageLink.h"
#include "core/QuorvaneAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int powerAmpSlot = 4;
constexpr int creditsSlot = 7;

// WCAG 2 relative luminance of an sRGB colour.
double relativeLuminance (juce::Colour colour)
{
    const auto linear = [] (juce::uint8 channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen()) + 0.0722 * linear (colour.getBlue());
}

double contrastRatio (double luminanceA, double luminanceB)
{
    return (std::max (luminanceA, luminanceB) + 0.05) / (std::min (luminanceA, luminanceB) + 0.05);
}

// Pixels of a link painted alone that its letters cover at least half.
bool isLetter (juce::Colour pixel) { return pixel.getAlpha() >= 128; }

// Whether the letters are drawn in the colour given (edges vary in alpha only; unpremultiplying
// faint edge pixels of a dark ink says nothing about the colour).
bool lettersAreIn (const juce::Image& letters, juce::Colour colour)
{
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 8; };
    for (int y = 0; y < letters.getHeight(); ++y)
        for (int x = 0; x < letters.getWidth(); ++x)
        {
            const auto pixel = letters.getPixelAt (x, y);
            if (isLetter (pixel)
                && ! (near (pixel.getRed(), colour.getRed()) && near (pixel.getGreen(), colour.getGreen())
                      && near (pixel.getBlue(), colour.getBlue())))
                return false;
        }
    return true;
}

// The real chain in a real editor, on one page.
class PageLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (44100.0, 512);
        editor.reset (processor.createEditorIfNeeded());
    }

    void TearDown() override
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    // Shows a slot's page and returns the links on it.
    std::vector<PageLink*> showLinksOf (int slot)
    {
        processor.slotButtons[slot]->triggerClick();
        EXPECT_TRUE (testing_support::pumpUntil ([this, slot] { return processor.currentSlot == slot; }, 2000));
        testing_support::pumpMessageLoop (20);

        std::vector<PageLink*> links;
        for (auto* child : editor->getChildren())
            if (auto* link = dynamic_cast<PageLink*> (child))
                links.push_back (link);
        return links;
    }

    // The window as drawn with the links left out: what stands behind them.
    juce::Image windowWithout (const std::vector<PageLink*>& links)
    {
        for (auto* link : links)
            link->setVisible (false);
        auto image = testing_support::paintComponent (*editor);
        for (auto* link : links)
            link->setVisible (true);
        return image;
    }

    QuorvaneAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

// Against the mean luminance of the page behind its letters, each link's ink has at least 4.5 : 1
// (the credits' last link and the power amp's stand partly on the darker frame at the foot of
// the page); and no more than a tenth of its letters' pixels, where a descender crosses that
// frame, falls below 3 : 1.
TEST_F (PageLinks, InkReadsOnTheParchmentBehindEveryLink)
{
    for (int slot : { powerAmpSlot, creditsSlot })
    {
        const auto links = showLinksOf (slot);
        ASSERT_EQ (links.size(), slot == creditsSlot ? 6u : 1u) << "page " << slot;
        const auto behind = windowWithout (links);

        for (auto* link : links)
        {
            const auto what = "page " + juce::String (slot) + " \"" + link->getButtonText() + "\"";
            const auto ink = link->findColour (juce::HyperlinkButton::textColourId);
            const double inkLuminance = relativeLuminance (ink);
            const auto letters = testing_support::paintComponent (*link);
            EXPECT_TRUE (lettersAreIn (letters, ink)) << what;

            std::vector<double> behindLetters;
            for (int y = 0; y < letters.getHeight(); ++y)
                for (int x = 0; x < letters.getWidth(); ++x)
                    if (isLetter (letters.getPixelAt (x, y)))
                        behindLetters.push_back (relativeLuminance (behind.getPixelAt (link->getX() + x, link->getY() + y)));
            ASSERT_GT (behindLetters.size(), 100u) << what;

            double sum = 0.0;
            int belowThree = 0;
            for (double luminance : behindLetters)
            {
                sum += luminance;
                belowThree += contrastRatio (inkLuminance, luminance) < 3.0 ? 1 : 0;
            }
            EXPECT_GE (contrastRatio (inkLuminance, sum / (double) behindLetters.size()), 4.5) << what;
            EXPECT_LE (belowThree, (int) behindLetters.size() / 10) << what;
        }
    }
}

TEST_F (PageLinks, TheMouseOverALinkUnderlinesIt)
{
    for (int slot : { powerAmpSlot, creditsSlot })
        for (auto* link : showLinksOf (slot))
        {
            const auto what = "page " + juce::String (slot) + " \"" + link->getButtonText() + "\"";
            const auto atRest = testing_support::paintComponent (*link);
            link->setState (juce::Button::buttonOver);
            const auto hovered = testing_support::paintComponent (*link);
            link->setState (juce::Button::buttonNormal);

            // The letters' columns at rest, and per row how many of them the picture inks.
            int left = atRest.getWidth(), right = -1;
            for (int y = 0; y < atRest.getHeight(); ++y)
                for (int x = 0; x < atRest.getWidth(); ++x)
                    if (isLetter (atRest.getPixelAt (x, y)))
                    {
                        left = std::min (left, x);
                        right = std::max (right, x);
                    }
            ASSERT_LT (left, right) << what;

            const auto rowCoverage = [left, right] (const juce::Image& image, int y) {
                int inked = 0;
                for (int x = left; x <= right; ++x)
                    inked += isLetter (image.getPixelAt (x, y)) ? 1 : 0;
                return (double) inked / (double) (right - left + 1);
            };

            // A line under the text: a row the hover inks almost end to end that was mostly bare.
            bool underlined = false;
            for (int y = 0; y < atRest.getHeight(); ++y)
                underlined = underlined || (rowCoverage (hovered, y) > 0.9 && rowCoverage (atRest, y) < 0.5);
            EXPECT_TRUE (underlined) << what;
            EXPECT_TRUE (lettersAreIn (hovered, link->findColour (juce::HyperlinkButton::textColourId))) << what;
            testing_support::writePngIfFailed (hovered, "hovered link on page " + juce::String (slot));
        }
}
