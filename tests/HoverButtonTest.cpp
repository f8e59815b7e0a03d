#include "controls/HoverButton.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
const juce::Rectangle<int> home { 20, 110, 102, 102 };
const juce::Rectangle<int> grown { 13, 103, 116, 116 };
constexpr float idleAlpha = 0.76f;
constexpr float alphaStep = 1.0f / 255.0f; // components keep their opacity in eight bits

using testing_support::mouseEventFor;

// One slot button where the editor puts the first one, inside an editor-sized parent.
struct HoverButtonTest : public ::testing::Test
{
    HoverButtonTest()
    {
        parent.setBounds (0, 0, 860, 650);
        parent.addAndMakeVisible (*button);
        button->setBounds (home);
    }

    void enter() { button->mouseEnter (mouseEventFor (*button)); }
    void exit() { button->mouseExit (mouseEventFor (*button)); }

    bool restsAt (juce::Rectangle<int> bounds, float alpha) const
    {
        return button->getBounds() == bounds && std::abs (button->getAlpha() - alpha) <= alphaStep
               && ! button->animator.isAnimating();
    }

    // Generous against a loaded machine; how long it really takes is checked separately.
    bool settlesAt (juce::Rectangle<int> bounds, float alpha)
    {
        return testing_support::pumpUntil ([&] { return restsAt (bounds, alpha); }, 2000);
    }

    juce::Component parent;
    std::unique_ptr<HoverButton> button = std::make_unique<HoverButton> ("lol");
};

juce::String describe (const juce::Component& c)
{
    return c.getBounds().toString() + " alpha " + juce::String (c.getAlpha());
}
} // namespace

TEST_F (HoverButtonTest, NewButtonIsIdleAtItsIdleOpacity)
{
    EXPECT_NEAR (button->getAlpha(), idleAlpha, alphaStep);
    EXPECT_FALSE (button->animator.isAnimating());
    EXPECT_EQ (button->getBounds(), home);
}

TEST_F (HoverButtonTest, NewButtonIsDrawnAtIdleOpacity)
{
    // An opaque white icon: what reaches the parent's picture is the button's own opacity.
    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 50.0f, 50.0f)));
    icon.setFill (juce::Colours::white);
    button->setImages (&icon);

    const auto image = testing_support::paintComponent (parent);
    const auto centre = image.getPixelAt (home.getCentreX(), home.getCentreY());
    EXPECT_NEAR (centre.getFloatAlpha(), idleAlpha, 2 * alphaStep) << centre.toString();
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
    testing_support::writePngIfFailed (image);
}

TEST_F (HoverButtonTest, EnterGrowsSevenPixelsEverySideAndExitReturnsHome)
{
    enter();
    // Nothing moves until the message loop runs the animation.
    EXPECT_EQ (button->getBounds(), home);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (settlesAt (grown, 1.0f)) << describe (*button);
    const auto growMs = juce::Time::getMillisecondCounterHiRes() - started;
    // A constant-speed 70 ms movement ends at the first animation tick after 70 ms.
    EXPECT_GE (growMs, 60.0);
    RecordProperty ("grow_ms", (int) growMs);

    exit();
    ASSERT_TRUE (settlesAt (home, idleAlpha)) << describe (*button);
    EXPECT_EQ (button->target, home);
}

TEST_F (HoverButtonTest, GrowthMovesEverySideOutwardTogether)
{
    enter();

    std::vector<juce::Rectangle<int>> seen;
    testing_support::pumpUntil ([&]
                                {
                                    if (seen.empty() || seen.back() != button->getBounds())
                                        seen.push_back (button->getBounds());
                                    return restsAt (grown, 1.0f);
                                },
                                2000);

    ASSERT_EQ (seen.back(), grown);
    for (size_t i = 1; i < seen.size(); ++i)
    {
        const auto& r = seen[i];
        SCOPED_TRACE (r.toString());
        // Outward only, never past the grown rectangle, every step enclosing the one before.
        EXPECT_TRUE (r.contains (home));
        EXPECT_TRUE (grown.contains (r));
        EXPECT_TRUE (r.contains (seen[i - 1]));
        // All four sides together: the centre stays put (each edge is rounded on its own).
        EXPECT_NEAR (r.getCentreX(), home.getCentreX(), 1);
        EXPECT_NEAR (r.getCentreY(), home.getCentreY(), 1);
        EXPECT_NEAR (r.getX() - grown.getX(), r.getY() - grown.getY(), 1);
    }
}

TEST_F (HoverButtonTest, ReentryWhileShrinkingGrowsToTheSameRectangle)
{
    enter();
    ASSERT_TRUE (settlesAt (grown, 1.0f));

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        exit();
        // Part of the way home: the button now sits between the two rectangles.
        testing_support::pumpUntil ([&] { return button->getBounds() != grown; }, 1000);
        const auto midway = button->getBounds();
        EXPECT_TRUE (grown.contains (midway)) << midway.toString();

        enter();
        ASSERT_TRUE (settlesAt (grown, 1.0f)) << describe (*button);
        EXPECT_EQ (button->homeBounds, home);
    }

    exit();
    ASSERT_TRUE (settlesAt (home, idleAlpha)) << describe (*button);
}

TEST_F (HoverButtonTest, HomeIsTakenAtTheFirstEnterOnly)
{
    // The editor may lay the strip out again while a button is grown; home stays where it was.
    enter();
    ASSERT_TRUE (settlesAt (grown, 1.0f));
    button->setBounds (grown.translated (50, 0));

    exit();
    ASSERT_TRUE (settlesAt (home, idleAlpha)) << describe (*button);
}

TEST_F (HoverButtonTest, ExitWithoutAnEarlierEnterLeavesTheButtonWhereItIs)
{
    // No home has been taken yet: there is nowhere to return to, so nothing may move.
    exit();
    testing_support::pumpMessageLoop (120);
    EXPECT_TRUE (restsAt (home, idleAlpha)) << describe (*button);
}

namespace
{
// Reads the button's bounds and opacity at the moment it goes, after its own destructor ran.
struct DeletionWatcher : public juce::ComponentListener
{
    void componentBeingDeleted (juce::Component& c) override
    {
        boundsAtDeletion = c.getBounds();
        alphaAtDeletion = c.getAlpha();
        deleted = true;
    }

    bool deleted = false;
    juce::Rectangle<int> boundsAtDeletion;
    float alphaAtDeletion = 0.0f;
};
} // namespace

TEST_F (HoverButtonTest, DeletingDuringAnAnimationEndsItAtItsDestination)
{
    DeletionWatcher watcher;
    button->addComponentListener (&watcher);

    // On a loaded machine the first frame can come so late that all 70 ms pass in it; then the
    // button goes home and grows again until a frame lands mid-way.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        enter();
        testing_support::pumpUntil ([&] { return button->getBounds() != home; }, 1000);
        if (button->animator.isAnimating())
            break;

        exit();
        ASSERT_TRUE (settlesAt (home, idleAlpha)) << describe (*button);
    }
    ASSERT_TRUE (button->animator.isAnimating());

    button.reset();
    ASSERT_TRUE (watcher.deleted);
    EXPECT_EQ (watcher.boundsAtDeletion, grown);
    EXPECT_NEAR (watcher.alphaAtDeletion, 1.0f, alphaStep);

    // Nothing is left ticking: the loop runs on without touching the parent or the desktop.
    testing_support::pumpMessageLoop (120);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating());
}
