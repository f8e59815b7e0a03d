#include "controls/SwitchButton.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
const auto onColour = juce::Colour (0xffd02020);
const auto offColour = juce::Colour (0xff2040d0);
const auto markerColour = juce::Colour (0xff20c040);

// A picture of one colour with a 2 x 2 marker at (3, 2): where the marker lands shows both
// the origin and that the picture was drawn unscaled.
juce::MemoryBlock makePng (juce::Colour fill, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), fill);
    image.clear ({ 3, 2, 2, 2 }, markerColour);

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// The image cache keys pictures by the data's address, so the data must outlive every test:
// a freed block reused at the same address would hand back a stale picture.
struct Pictures
{
    juce::MemoryBlock on = makePng (onColour, 40, 30);
    juce::MemoryBlock off = makePng (offColour, 40, 30);
};

const Pictures& pictures()
{
    static const Pictures instance;
    return instance;
}

std::unique_ptr<SwitchButton> makeSwitch()
{
    const auto& p = pictures();
    return std::make_unique<SwitchButton> (p.on.getData(), p.off.getData(), (int) p.on.getSize(), (int) p.off.getSize());
}

// The switch sits at (10, 10) inside a transparent parent, so whatever it draws outside its
// own bounds, or anywhere other than its origin, shows up in the parent's picture.
struct SwitchOnParent
{
    explicit SwitchOnParent (juce::Rectangle<int> switchBounds)
    {
        parent.setBounds (0, 0, 100, 80);
        parent.addAndMakeVisible (*button);
        button->setBounds (switchBounds);
    }

    juce::Image paint() { return testing_support::paintComponent (parent); }

    juce::Component parent;
    std::unique_ptr<SwitchButton> button = makeSwitch();
};

bool sameColour (juce::Colour a, juce::Colour b)
{
    return a.getARGB() == b.getARGB();
}

void expectPictureAt (const juce::Image& image, juce::Point<int> origin, juce::Colour fill, juce::Rectangle<int> visible)
{
    const auto at = [&] (int x, int y) { return image.getPixelAt (origin.x + x, origin.y + y); };

    EXPECT_TRUE (sameColour (at (0, 0), fill)) << at (0, 0).toString();
    EXPECT_TRUE (sameColour (at (3, 2), markerColour)) << at (3, 2).toString();
    EXPECT_TRUE (sameColour (at (4, 3), markerColour)) << at (4, 3).toString();
    EXPECT_TRUE (sameColour (at (5, 2), fill)) << at (5, 2).toString();
    EXPECT_TRUE (sameColour (at (3, 4), fill)) << at (3, 4).toString();
    EXPECT_TRUE (sameColour (at (visible.getRight() - 1, visible.getBottom() - 1), fill));
}
} // namespace

TEST (SwitchButton, NewSwitchIsOnAndEachToggleFlipsThePicture)
{
    SwitchOnParent fixture ({ 10, 10, 40, 30 });
    EXPECT_TRUE (fixture.button->state);

    const juce::Colour expected[] = { onColour, offColour, onColour };
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("after " + std::to_string (round) + " toggles");
        const auto image = fixture.paint();
        expectPictureAt (image, { 10, 10 }, expected[round], { 0, 0, 40, 30 });
        EXPECT_EQ (fixture.button->state, round != 1);
        testing_support::writePngIfFailed (image);
        fixture.button->toggleState();
    }
}

TEST (SwitchButton, SetStateChoosesThePictureWhateverItWasBefore)
{
    SwitchOnParent fixture ({ 10, 10, 40, 30 });

    for (bool wanted : { false, false, true, true, false })
    {
        fixture.button->setState (wanted);
        EXPECT_EQ (fixture.button->state, wanted);
        expectPictureAt (fixture.paint(), { 10, 10 }, wanted ? onColour : offColour, { 0, 0, 40, 30 });
    }
}

TEST (SwitchButton, PictureLargerThanTheButtonIsCutAtItsBounds)
{
    SwitchOnParent fixture ({ 10, 10, 20, 15 });
    const auto image = fixture.paint();

    expectPictureAt (image, { 10, 10 }, onColour, { 0, 0, 20, 15 });
    // Inside the 40 x 30 picture but outside the 20 x 15 button: nothing may be drawn there.
    EXPECT_EQ (image.getPixelAt (30, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 25).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (45, 35).getAlpha(), 0);
    testing_support::writePngIfFailed (image);
}

TEST (SwitchButton, PictureSmallerThanTheButtonLeavesTheRestTransparent)
{
    SwitchOnParent fixture ({ 10, 10, 70, 60 });
    const auto image = fixture.paint();

    expectPictureAt (image, { 10, 10 }, onColour, { 0, 0, 40, 30 });
    // Drawn at natural size, not stretched to the button and not centred in it.
    EXPECT_EQ (image.getPixelAt (10 + 40, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 10 + 30).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10 + 69, 10 + 59).getAlpha(), 0);
    testing_support::writePngIfFailed (image);
}

TEST (SwitchButton, HoverAndPressLeaveThePictureAlone)
{
    for (bool on : { true, false })
    {
        SwitchOnParent fixture ({ 10, 10, 40, 30 });
        fixture.button->setState (on);
        const auto idle = fixture.paint();

        for (auto buttonState : { juce::Button::buttonOver, juce::Button::buttonDown })
        {
            // SwitchButton::setState hides the framework's one, which sets the mouse state.
            static_cast<juce::Button&> (*fixture.button).setState (buttonState);
            const auto image = fixture.paint();

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ASSERT_TRUE (sameColour (image.getPixelAt (x, y), idle.getPixelAt (x, y)))
                        << "state " << (int) buttonState << " changed pixel (" << x << ", " << y << ")";
        }
    }
}

TEST (SwitchButton, ClickReachesListenersAndLeavesTheStateToTheOwner)
{
    SwitchOnParent fixture ({ 10, 10, 40, 30 });

    int clicks = 0;
    fixture.button->onClick = [&] { ++clicks; };
    fixture.button->triggerClick();

    ASSERT_TRUE (testing_support::pumpUntil ([&] { return clicks == 1; }, 2000));
    EXPECT_TRUE (fixture.button->state);
    expectPictureAt (fixture.paint(), { 10, 10 }, onColour, { 0, 0, 40, 30 });
}
