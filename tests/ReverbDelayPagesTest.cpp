// The reverb's and the delay's pages, case by case from one table: how each starts, where each
// control sits, what its knobs are, what the foot switch does, what the page draws and where.
#include "controls/EmbeddedAssets.h"
#include "modules/Delay.h"
#include "modules/SimpleReverb.h"
#include "support/CaptionInk.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Casts to the concrete pedal. A reference dynamic_cast throws std::bad_cast instead of yielding
// null, so a row naming the wrong module type fails at once.
template <typename Module>
Module& as (AudioModule& m)
{
    return dynamic_cast<Module&> (m);
}

// One control and the exact bounds showControls must give it inside the 860 by 650 editor.
struct Placement
{
    // Reaches the control through the module instance under test, so each row reads that
    // instance's member.
    std::function<juce::Component&(AudioModule&)> control;
    juce::Rectangle<int> bounds;
};

// A knob with the range and starting value it must have once shown; all three are compared with
// exact double equality.
struct Knob
{
    std::function<juce::Slider&(AudioModule&)> slider;
    double minimum, maximum, value;
};

// One row per pedal; the suite runs every test once per row.
struct Page
{
    const char* name;
    std::function<std::unique_ptr<AudioModule>()> make;
    // footSwitch toggles bypass; lamp only mirrors it. Both show state as the opposite of
    // bypassed.
    std::function<SwitchButton&(AudioModule&)> footSwitch, lamp;
    std::function<juce::LookAndFeel&(AudioModule&)> look;
    std::vector<Placement> placements; // in the order they are added to the editor
    std::vector<Knob> knobs;
    // Where each caption's ink may go: its box, and below it the lines its box cannot hold.
    std::vector<juce::Rectangle<int>> captionBoxes, captionRunOn;
    // The embedded page picture and its byte count, decoded through the image cache and compared
    // with paintPage's full drawing.
    const char* pageImage;
    int pageImageSize;
};

std::vector<Page> pages()
{
    using R = SimpleReverb;
    using D = Delay;
    // Values written as float casts expect the slider to hold a float widened to double: (double)
    // 0.33f is 0.33000001311302185, not 0.33. The delay's mix starts at 1.0f - 0.7f computed in
    // float.
    return {
        { "reverb",
          [] { return std::make_unique<SimpleReverb>(); },
          [] (AudioModule& m) -> SwitchButton& { return as<R> (m).footSwitch; },
          [] (AudioModule& m) -> SwitchButton& { return as<R> (m).lamp; },
          [] (AudioModule& m) -> juce::LookAndFeel& { return as<R> (m).lookAndFeel; },
          { { [] (AudioModule& m) -> juce::Component& { return as<R> (m).mixSlider; }, { 455, 430, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<R> (m).roomSlider; }, { 340, 430, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<R> (m).footSwitch; }, { 405, 580, 57, 68 } },
            { [] (AudioModule& m) -> juce::Component& { return as<R> (m).lamp; }, { 490, 603, 30, 30 } } },
          { { [] (AudioModule& m) -> juce::Slider& { return as<R> (m).mixSlider; }, 0.0, 0.5, (double) 0.33f },
            { [] (AudioModule& m) -> juce::Slider& { return as<R> (m).roomSlider; }, 0.0, 1.0, 0.5 } },
          // "Померы\nчертога" is two lines (or more) at height 27 in a box 30 high.
          { { 330, 377, 95, 30 }, { 455, 405, 75, 30 } },
          { { 330, 407, 95, 4 * 27 } },
          Assets::reverbPageImage,
          Assets::reverbPageImageSize },
        { "delay",
          [] { return std::make_unique<Delay>(); },
          [] (AudioModule& m) -> SwitchButton& { return as<D> (m).footSwitch; },
          [] (AudioModule& m) -> SwitchButton& { return as<D> (m).lamp; },
          [] (AudioModule& m) -> juce::LookAndFeel& { return as<D> (m).lookAndFeel; },
          { { [] (AudioModule& m) -> juce::Component& { return as<D> (m).timeSlider; }, { 318, 500, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<D> (m).feedbackSlider; }, { 478, 500, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<D> (m).mixSlider; }, { 398, 500, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<D> (m).lamp; }, { 418, 360, 30, 30 } },
            { [] (AudioModule& m) -> juce::Component& { return as<D> (m).footSwitch; }, { 405, 580, 57, 68 } },
            { [] (AudioModule& m) -> juce::Component& { return as<D> (m).tapButton; }, { 383, 400, 100, 100 } },
            { [] (AudioModule& m) -> juce::Component& { return as<D> (m).timeLabel; }, { 318, 590, 75, 30 } } },
          { { [] (AudioModule& m) -> juce::Slider& { return as<D> (m).timeSlider; }, 50.0, 2000.0, 200.0 },
            { [] (AudioModule& m) -> juce::Slider& { return as<D> (m).mixSlider; }, 0.0, 1.0, (double) (1.0f - 0.7f) },
            { [] (AudioModule& m) -> juce::Slider& { return as<D> (m).feedbackSlider; }, 0.0, 0.9, (double) 0.7f } },
          { { 318, 565, 75, 30 }, { 478, 565, 75, 50 }, { 398, 565, 75, 30 } },
          {},
          Assets::delayPageImage,
          Assets::delayPageImageSize },
    };
}

// Each test gets a fresh module and an 860 by 650 editor that already holds one child of its own
// at z-order 0. The tests can then check that the pedal's controls go above it and that hiding
// removes only the pedal's.
class ReverbDelayPages : public ::testing::TestWithParam<Page>
{
protected:
    void SetUp() override
    {
        module = GetParam().make();
        editor.setSize (860, 650);
        editor.addAndMakeVisible (editorsOwnChild, 0);
    }

    // Runs after every test, including those that never showed the controls, so the editor holds
    // no pedal control when the members are destroyed.
    void TearDown() override { module->hideControls (editor); }

    std::unique_ptr<AudioModule> module;
    juce::Component editor;
    juce::Component editorsOwnChild;
};
} // namespace

// A new pedal starts bypassed and not ready. Its name and icon name are checked as they stand, and
// once shown both pictures read off.
TEST_P (ReverbDelayPages, StartsSwitchedOffWithThePedalIconAndShowsItOff)
{
    const auto& page = GetParam();
    EXPECT_TRUE (module->bypassed.load());
    EXPECT_FALSE (module->ready.load()) << "the processor sets it";
    EXPECT_EQ (module->name, "lol");
    ASSERT_NE (module->icon, nullptr);
    EXPECT_EQ (module->icon->getName(), "temp");
    ASSERT_NE (module->icon->getNormalImage(), nullptr);

    module->showControls (editor);
    EXPECT_FALSE (page.footSwitch (*module).state);
    EXPECT_FALSE (page.lamp (*module).state);
}

TEST_P (ReverbDelayPages, ShowControlsPlacesEveryControlAboveTheEditorsOwnAndHideTakesThemAway)
{
    const auto& page = GetParam();

    for (int round = 0; round < 2; ++round) // a second showing configures everything anew
    {
        module->showControls (editor);
        // The editor's own child plus one per placement row gives 5 children for the reverb and 8
        // for the delay, so a control added twice or left out fails the count.
        ASSERT_EQ (editor.getNumChildComponents(), 1 + (int) page.placements.size());

        for (size_t i = 0; i < page.placements.size(); ++i)
        {
            auto& control = page.placements[i].control (*module);
            EXPECT_EQ (control.getParentComponent(), &editor) << i;
            EXPECT_TRUE (control.isVisible()) << i;
            EXPECT_EQ (control.getBounds(), page.placements[i].bounds) << i;
            EXPECT_EQ (editor.getIndexOfChildComponent (&control), 1 + (int) i) << "added in order, above z-order 0";
        }

        module->hideControls (editor);
        EXPECT_EQ (editor.getNumChildComponents(), 1);
    }
}

// Every knob must be continuous (interval 0), rotary and without a text box. It must also be drawn
// with the module's own look-and-feel object, compared by address.
TEST_P (ReverbDelayPages, KnobsGetTheirRangesValuesStyleAndLook)
{
    const auto& page = GetParam();
    module->showControls (editor);

    for (const auto& k : page.knobs)
    {
        auto& knob = k.slider (*module);
        EXPECT_EQ (knob.getMinimum(), k.minimum);
        EXPECT_EQ (knob.getMaximum(), k.maximum);
        EXPECT_EQ (knob.getInterval(), 0.0);
        EXPECT_EQ (knob.getValue(), k.value);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::Rotary);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&knob.getLookAndFeel(), &page.look (*module));
    }
}

TEST_P (ReverbDelayPages, FootSwitchFlipsBypassAndBothPicturesTogetherAndShowingResyncsThem)
{
    const auto& page = GetParam();
    auto& footSwitch = page.footSwitch (*module);
    auto& lamp = page.lamp (*module);
    module->showControls (editor);

    for (bool expectedBypassed : { false, true, false })
    {
        // JUCE's triggerClick delivers the click through the message loop, so the loop is pumped
        // until bypass reaches the expected value. From the bypassed start, three clicks give on,
        // off, on.
        footSwitch.triggerClick();
        EXPECT_TRUE (testing_support::pumpUntil ([&] { return module->bypassed.load() == expectedBypassed; }, 5000));
        // Both pictures must read true exactly when the pedal is not bypassed.
        EXPECT_EQ (footSwitch.state, ! expectedBypassed);
        EXPECT_EQ (lamp.state, ! expectedBypassed);
    }

    lamp.triggerClick(); // the lamp is only a picture
    testing_support::pumpMessageLoop (20);
    EXPECT_FALSE (module->bypassed.load());

    // A state load switches the pedal off; the pictures follow at the next showing, and the
    // listener is not registered twice.
    module->hideControls (editor);
    module->bypassed = true;
    // While hidden, the switch keeps the picture of the last click: it still reads on although
    // bypass is now set.
    EXPECT_TRUE (footSwitch.state);
    module->showControls (editor);
    EXPECT_FALSE (footSwitch.state);
    EXPECT_FALSE (lamp.state);
    footSwitch.triggerClick();
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! module->bypassed.load(); }, 5000));
    testing_support::pumpMessageLoop (20);
    // Had the second showing added a second listener, the single click would toggle twice and end
    // bypassed. The extra pumping gives such a second toggle time to land.
    EXPECT_FALSE (module->bypassed.load()) << "one click, one toggle";
}

// paintPage(true) draws only the captions onto a transparent image. Each caption box must hold
// more than 40 inked pixels, no ink may fall outside the boxes and run-on areas, and every inked
// pixel must be white.
TEST_P (ReverbDelayPages, CaptionsAreDrawnInWhiteInsideTheirBoxesOverThePagePicture)
{
    const auto& page = GetParam();

    juce::Image captionsOnly (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (captionsOnly);
        module->paintPage (true, g);
    }
    testing_support::writePngIfFailed (captionsOnly, "captions");

    juce::RectangleList<int> allowed;
    for (auto box : page.captionBoxes)
    {
        allowed.add (box);
        EXPECT_GT (testing_support::inkedPixels (captionsOnly, box), 40) << box.toString();
    }
    for (auto area : page.captionRunOn)
        allowed.add (area);
    EXPECT_EQ (testing_support::inkOutside (captionsOnly, allowed), 0);
    EXPECT_TRUE (testing_support::allInkIs (captionsOnly, { 0, 0, 860, 650 }, juce::Colours::white));

    // With captions and picture together, three points away from every caption must match the
    // embedded picture's own pixels: near the top-left corner, in the upper right, and near the
    // bottom-right corner.
    const auto picture = juce::ImageCache::getFromMemory (page.pageImage, page.pageImageSize);
    juce::Image full (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (full);
        module->paintPage (false, g);
    }
    testing_support::writePngIfFailed (full, "page");
    for (auto point : { juce::Point<int> (10, 10), juce::Point<int> (600, 200), juce::Point<int> (850, 640) })
        EXPECT_EQ (full.getPixelAt (point.x, point.y), picture.getPixelAt (point.x, point.y)) << point.toString();
}

// Instantiates every test for each row of pages(), using the row's name as the case name, so
// failures read as reverb or delay.
INSTANTIATE_TEST_SUITE_P (Pedals, ReverbDelayPages, ::testing::ValuesIn (pages()),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });
