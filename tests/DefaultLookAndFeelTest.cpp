/*
 * Checks the default look-and-feel: which frame of its vertical knob strip a slider value picks,
 * where in the slider's area that frame is painted, what is drawn when the strip is absent, and
 * which font combo boxes and menus get. Knob tests paint through drawRotarySlider into a
 * transparent image. They then measure the result either against the strip itself or by the
 * bounding box of its non-transparent pixels. A grey-numbered replacement strip makes each frame
 * recognisable by colour, and the embedded strip is used where frames must match pixel for pixel.
 */
#include "controls/DefaultLookAndFeel.h"
#include "controls/EmbeddedFont.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using LookAndFeel = AudioModule::defaultLookAndFeel;

// Paints one knob the way the framework does: the slider's own bounds, its value and range.
juce::Image paintKnob (LookAndFeel& lookAndFeel, juce::Slider& slider, juce::Rectangle<int> area, int imageSize = 100)
{
    // The image starts fully transparent, so every pixel with alpha above zero afterwards was
    // painted by the knob.
    juce::Image image (juce::Image::ARGB, imageSize, imageSize, true);
    juce::Graphics g (image);
    // The value goes in as a 0..1 proportion of the slider's range, with 0 and 1 as the start and
    // end angles; with range 0..2, value 1.0 arrives as 0.5.
    lookAndFeel.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  (float) slider.valueToProportionOfLength (slider.getValue()), 0.0f, 1.0f, slider);
    return image;
}

// Smallest rectangle holding every pixel with any alpha; it stays empty when nothing was painted.
juce::Rectangle<int> inkedBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}

// A strip of 31 opaque 8 x 8 frames, frame k filled with grey level 8k, to see which frame lands where.
juce::Image numberedStrip()
{
    juce::Image strip (juce::Image::ARGB, 8, 8 * 31, true);
    juce::Graphics g (strip);
    for (int k = 0; k < 31; ++k)
    {
        // Frame k has grey 8k, so frame 0 is black and the last frame, 30, is grey 240; every
        // frame is opaque.
        g.setColour (juce::Colour::greyLevel ((float) (8 * k) / 255.0f));
        g.fillRect (0, 8 * k, 8, 8);
    }
    return strip;
}

struct FrameCase
{
    double value;
    int frame;
};

class KnobFrame : public ::testing::TestWithParam<FrameCase>
{
};

// The cases follow position = value / 2 × 30 rounded up: 0.001 gives 0.015 → 1, 1.0 gives exactly
// 15, 1.01 gives 15.15 → 16, 2.0 gives 30.
TEST_P (KnobFrame, IsTheCeilingOfItsLinearPositionInTheStrip)
{
    const auto [value, frame] = GetParam();
    EXPECT_EQ (LookAndFeel::frameForValue (value, 0.0, 2.0, 31), frame);

    // And that frame is what the knob really draws: a 64 x 64 area lands one pixel left of
    // the strip's square at full size, so the picture is the frame, pixel for pixel.
    LookAndFeel lookAndFeel;
    juce::Slider slider;
    slider.setRange (0.0, 2.0, 0.0);
    slider.setValue (value, juce::dontSendNotification);
    // A 64 × 64 image lets the painted knob be compared with one 64-pixel frame of the embedded
    // strip at full size.
    const auto painted = paintKnob (lookAndFeel, slider, { 0, 0, 64, 64 }, 64);

    auto differenceFrom = [&] (int k)
    {
        int differing = 0;
        // Painted column x is compared with strip column x + 1 because the knob sits one pixel
        // left; painted column 63 has no partner in the 64-wide strip and is skipped.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 63; ++x)
            {
                const auto a = painted.getPixelAt (x, y).getARGB();
                const auto b = lookAndFeel.knobStrip.getPixelAt (x + 1, k * 64 + y).getARGB();
                differing += a != b ? 1 : 0;
            }
        return differing;
    };
    EXPECT_EQ (differenceFrom (frame), 0) << "value " << value << " draws frame " << frame;
    // The neighbouring frames must differ somewhere, otherwise a zero difference would not prove
    // which frame was drawn; the first and last frame have only one neighbour.
    if (frame > 0)
    {
        EXPECT_GT (differenceFrom (frame - 1), 0);
    }
    if (frame < 30)
    {
        EXPECT_GT (differenceFrom (frame + 1), 0);
    }
    testing_support::writePngIfFailed (painted, juce::String (value));
}

INSTANTIATE_TEST_SUITE_P (RangeZeroToTwo, KnobFrame,
                          ::testing::Values (FrameCase { 0.0, 0 }, FrameCase { 0.001, 1 }, FrameCase { 1.0, 15 },
                                             FrameCase { 1.01, 16 }, FrameCase { 2.0, 30 }));

struct AreaCase
{
    juce::Rectangle<int> area;
    juce::Rectangle<int> destination;
};

class KnobDestination : public ::testing::TestWithParam<AreaCase>
{
};

// The expected squares take the smaller side rounded down to even (41 → 40, 75 → 74), centre it,
// then move it one pixel left: 60 × 40 gives 40 × 40 at x = (60 − 40) / 2 − 1 = 9.
TEST_P (KnobDestination, IsCentredVerticallyAndOnePixelLeftOfCentre)
{
    const auto [area, destination] = GetParam();
    EXPECT_EQ (LookAndFeel::knobDestination (area.getX(), area.getY(), area.getWidth(), area.getHeight()), destination);

    // Painted with an opaque strip, the knob covers exactly the destination square, and the
    // maximum value shows the last frame.
    LookAndFeel lookAndFeel;
    lookAndFeel.knobStrip = numberedStrip();
    juce::Slider slider;
    slider.setRange (0.0, 2.0, 0.0);
    slider.setValue (2.0, juce::dontSendNotification);
    // The offset keeps squares that start at x = −1 inside the image, so the inked bounds can see
    // that column.
    const auto offset = juce::Point<int> (10, 10);
    const auto painted = paintKnob (lookAndFeel, slider, area + offset);
    EXPECT_EQ (inkedBounds (painted), destination + offset);
    const auto centre = (destination + offset).getCentre();
    // Grey 240 is frame 30 of the numbered strip, the frame the maximum value 2.0 must show.
    EXPECT_EQ (painted.getPixelAt (centre.x, centre.y).getRed(), 240) << "frame 30";
}

INSTANTIATE_TEST_SUITE_P (Areas, KnobDestination,
                          ::testing::Values (AreaCase { { 0, 0, 40, 40 }, { -1, 0, 40, 40 } },
                                             AreaCase { { 0, 0, 60, 40 }, { 9, 0, 40, 40 } },
                                             AreaCase { { 0, 0, 41, 41 }, { -1, 0, 40, 40 } },
                                             AreaCase { { 5, 7, 75, 75 }, { 4, 7, 74, 74 } }));

TEST (DefaultLookAndFeel, HoldsTheEmbeddedStripOf31Frames)
{
    LookAndFeel lookAndFeel;
    ASSERT_TRUE (lookAndFeel.knobStrip.isValid());
    EXPECT_EQ (lookAndFeel.knobStrip.getWidth(), 64);
    // Frames are square and stacked vertically, so height divided by width counts them.
    EXPECT_EQ (lookAndFeel.knobStrip.getHeight() / lookAndFeel.knobStrip.getWidth(), 31);

    // Every instance shares the one decoded strip the image cache holds.
    LookAndFeel another;
    EXPECT_EQ (another.knobStrip.getPixelData(), lookAndFeel.knobStrip.getPixelData());
}

TEST (DefaultLookAndFeel, WritesNoImageInWhiteWhenTheStripIsMissing)
{
    LookAndFeel lookAndFeel;
    // An empty image makes the look-and-feel take its no-strip path.
    lookAndFeel.knobStrip = {};
    juce::Slider slider;
    slider.setRange (0.0, 2.0, 0.0);
    const auto painted = paintKnob (lookAndFeel, slider, { 0, 0, 100, 100 });

    // Only inside (0.325 w + 1, 0.5 h, 0.35 w, 0.5 h), widened to whole pixels, and in white.
    const auto allowed = juce::Rectangle<float> (33.5f, 50.0f, 35.0f, 50.0f).getSmallestIntegerContainer();
    const auto inked = inkedBounds (painted);
    ASSERT_FALSE (inked.isEmpty());
    EXPECT_TRUE (allowed.contains (inked)) << inked.toString();
    int inkedPixels = 0, notWhite = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const auto c = painted.getPixelAt (x, y);
            // Faint pixels below alpha 64 are left out of both counts; only solid pixels must be
            // white.
            if (c.getAlpha() < 64)
                continue;
            ++inkedPixels;
            notWhite += (c.getRed() < 250 || c.getGreen() < 250 || c.getBlue() < 250) ? 1 : 0;
        }
    EXPECT_GT (inkedPixels, 5) << "the words are drawn";
    EXPECT_EQ (notWhite, 0) << "in white";
    testing_support::writePngIfFailed (painted);
}

TEST (DefaultLookAndFeel, ComboBoxesAndMenusUseTheEmbeddedFaceAtHeight20)
{
    LookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setSize (100, 23);
    const auto comboFont = lookAndFeel.getComboBoxFont (box);
    const auto menuFont = lookAndFeel.getPopupMenuFont();
    for (const auto& font : { comboFont, menuFont })
    {
        // Both fonts must be 20 high although the embedded font itself is 14 high, so the
        // look-and-feel sets the height rather than returning the embedded font unchanged.
        EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
        EXPECT_EQ (font.getTypefaceName(), getEmbeddedFont().getTypefaceName());
        EXPECT_EQ (font.getTypefaceStyle(), getEmbeddedFont().getTypefaceStyle());
        // The same typeface pointer, not just the same name, shows the shared typeface is used.
        EXPECT_EQ (font.getTypefacePtr(), getEmbeddedFont().getTypefacePtr());
    }
    EXPECT_FLOAT_EQ (getEmbeddedFont().getHeight(), 14.0f);

    // A box of another height gets the same font.
    box.setSize (100, 60);
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 20.0f);
}

TEST (DefaultLookAndFeel, AComboBoxShowsItsTextInThatFont)
{
    LookAndFeel lookAndFeel;
    juce::ComboBox box;
    // Attaching the look-and-feel makes the box build its text label with getComboBoxFont.
    box.setLookAndFeel (&lookAndFeel);
    box.addItem (juce::String::fromUTF8 ("\xd0\x92\xd1\x81\xd0\xb5 \xd0\xba\xd0\xb0\xd0\xbd\xd0\xb0\xd0\xbb\xd1\x8b"), 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setBounds (5, 25, 100, 23);

    const juce::Label* text = nullptr;
    // The box shows its selected text through a child Label; the last Label child found is
    // checked.
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<const juce::Label*> (child))
            text = label;
    ASSERT_NE (text, nullptr);
    EXPECT_FLOAT_EQ (text->getFont().getHeight(), 20.0f);
    EXPECT_EQ (text->getFont().getTypefacePtr(), getEmbeddedFont().getTypefacePtr());
    // Detaches the look-and-feel while both objects still exist.
    box.setLookAndFeel (nullptr);
}
} // namespace
