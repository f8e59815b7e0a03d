/*
 * Tests the control panel that edits a processor's routing and gains, with the processor's atomics
 * as the only shared state. Each fixture test builds a prepared processor and then a panel bound
 * to that processor's fields. Channel boxes are filled from the channel counts, and a choice is
 * written back as a channel index, with -1 for the first entry. Most box reports arrive on a later
 * message-loop turn, so tests pump the loop or poll with a timeout before checking, and they use
 * `preparePending` to see whether a report reached the processor. Further tests cover the hover
 * fade, the gain knobs and labels, the layout, the painting and the level meters' polling and
 * display.
 */
#include "controls/TotalSettingsControl.h"
#include "core/QuorvaneAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using testing_support::pumpMessageLoop;
using testing_support::pumpUntil;

namespace
{
juce::String utf8 (const char* text)
{
    // The expected item texts are non-ASCII literals; decoding their bytes as UTF-8 lets them
    // compare equal to the boxes' text.
    return juce::String::fromUTF8 (text);
}

// A processor on the default device: two inputs, two outputs, the default routing.
struct PreparedProcessor : QuorvaneAudioProcessor
{
    // Preparing before the panel is built gives it two inputs and two outputs to list, so the
    // boxes hold three items each. An unprepared processor gives one (see the test before the
    // preparation).
    PreparedProcessor() { prepareToPlay (44100.0, 512); }
};

// The panel with the mouse position under the test's control: headless, no real pointer is
// ever over a component.
struct HoverablePanel : TotalSettingsControl
{
    // The panel takes the processor's atomics by address and reads them again later (the hover
    // test changes the channel counts afterwards), so the processor must outlive it. The 860 by 50
    // size is what the layout and paint tests assume.
    explicit HoverablePanel (QuorvaneAudioProcessor& p)
        : TotalSettingsControl (&p.inputLevelLeft, &p.inputLevelRight, &p.outputLevelLeft, &p.outputLevelRight,
                                &p.inputGain, &p.outputGain, &p.numInputChannels, &p.numOutputChannels,
                                &p.inputChannel, &p.outputChannel, &p.preparePending)
    {
        setBounds (0, 0, 860, 50);
    }

    // Overridden so that the fade tests decide, by setting `mouseOver`, whether the mouse is still
    // over the panel or one of its children.
    bool isMouseOverPanel() const override { return mouseOver; }

    bool mouseOver = false;
};

using Items = std::vector<std::pair<juce::String, int>>;

// Collects the items in order as (text, id) pairs, so a whole list compares in one expectation.
Items itemsOf (const juce::ComboBox& box)
{
    Items items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.emplace_back (box.getItemText (i), box.getItemId (i));
    return items;
}

// `processor` is declared before `panel`, so it is built first and destroyed last, and the panel's
// pointers stay valid for its whole life.
class ControlPanel : public ::testing::Test
{
protected:
    // Lets the boxes' and knobs' notifications from construction arrive, then forgets them.
    void settle()
    {
        pumpMessageLoop (30);
        // Cleared after the pump, so a later true flag can only come from what the test itself
        // does.
        processor.preparePending = false;
    }

    PreparedProcessor processor;
    HoverablePanel panel { processor };
};
} // namespace

TEST_F (ControlPanel, BoxesListTheDeviceChannelsAndShowTheDefaultRouting)
{
    // Ids count from 1 with the combined entry first, then channel k at id k + 2. The default
    // input channel 1 is therefore id 3, and output -1 is id 1.
    const Items inputs { { utf8 ("Все каналы"), 1 }, { utf8 ("Вход 0"), 2 }, { utf8 ("Вход 1"), 3 } };
    const Items outputs { { utf8 ("Моно->Стерео"), 1 }, { utf8 ("Выход 0"), 2 }, { utf8 ("Выход 1"), 3 } };

    EXPECT_EQ (itemsOf (panel.inputBox), inputs);
    EXPECT_EQ (panel.inputBox.getSelectedId(), 3);
    EXPECT_EQ (panel.inputBox.getText(), utf8 ("Вход 1"));
    EXPECT_EQ (itemsOf (panel.outputBox), outputs);
    EXPECT_EQ (panel.outputBox.getSelectedId(), 1);
    EXPECT_EQ (panel.outputBox.getText(), utf8 ("Моно->Стерео"));

    // Building the panel refilled both boxes, so their reports ask for a prepare.
    EXPECT_TRUE (pumpUntil ([this] { return processor.preparePending.load(); }, 500));
    EXPECT_EQ (processor.inputChannel.load(), 1);
    EXPECT_EQ (processor.outputChannel.load(), -1);
}

// The choice is applied with `dontSendNotification` and then handed to `comboBoxChanged` directly,
// so its effects can be checked synchronously before any loop turn.
TEST_F (ControlPanel, ChoosingAllChannelsRoutesEverythingAndAsksForAPrepareTwice)
{
    // Routed to output 1 first, so that the choice visibly brings the routing back to -1.
    processor.outputChannel = 1;
    // Refilling from the stored channel 1 makes the box report on a later turn; `settle` lets that
    // report arrive and clears the prepare it asks for.
    panel.updateOutputBox();
    settle();
    ASSERT_EQ (processor.outputChannel.load(), 1);
    panel.inputBox.setSelectedId (1, juce::dontSendNotification);
    panel.comboBoxChanged (&panel.inputBox);

    EXPECT_EQ (processor.inputChannel.load(), -1);
    EXPECT_EQ (processor.outputChannel.load(), -1);
    // With every input channel chosen, the output box shrinks to its single combined entry.
    EXPECT_EQ (itemsOf (panel.outputBox), (Items { { utf8 ("Все каналы"), 1 } }));
    EXPECT_EQ (panel.outputBox.getSelectedId(), 1);
    EXPECT_TRUE (processor.preparePending.load()) << "the choice itself";

    // The refilled output box reports its choice one loop turn later: a second request.
    processor.preparePending = false;
    EXPECT_TRUE (pumpUntil ([this] { return processor.preparePending.load(); }, 500)) << "the output box's report";
    EXPECT_EQ (processor.outputChannel.load(), -1);
}

// "Reset to default state" builds the editor before the new processor is first prepared: the
// boxes fill in as soon as the preparation gives the channel counts, without the mouse.
TEST (ControlPanelBeforeThePreparation, ListsTheChannelsOnceThePreparationGivesThem)
{
    // No `prepareToPlay` here, so the panel starts with no channel counts. The longer timeout
    // below waits for the panel to pick the counts up from the loop, with no mouse event to prompt
    // it.
    QuorvaneAudioProcessor processor;
    HoverablePanel panel (processor);
    pumpMessageLoop (30);
    EXPECT_EQ (panel.inputBox.getNumItems(), 1);

    processor.prepareToPlay (44100.0, 512);
    EXPECT_TRUE (pumpUntil ([&panel] { return panel.inputBox.getNumItems() == 3; }, 2000));
    EXPECT_EQ (panel.inputBox.getText(), utf8 ("Вход 1"));
    EXPECT_EQ (itemsOf (panel.outputBox).size(), 3u);
    EXPECT_EQ (panel.outputBox.getText(), utf8 ("Моно->Стерео"));
    EXPECT_EQ (processor.inputChannel.load(), 1);
    EXPECT_EQ (processor.outputChannel.load(), -1);
}

TEST_F (ControlPanel, ChoosingAnOutputMovesTheProcessedChannelThereOnly)
{
    settle();
    const auto inputsBefore = itemsOf (panel.inputBox);

    // The default notification is asynchronous. Id 3 stands for output channel 1, while the input
    // box keeps both its list and its selection.
    panel.outputBox.setSelectedId (3); // as the pop-up menu does: notified asynchronously

    EXPECT_TRUE (pumpUntil ([this] { return processor.preparePending.load(); }, 500));
    EXPECT_EQ (processor.outputChannel.load(), 1);
    EXPECT_EQ (processor.inputChannel.load(), 1);
    EXPECT_EQ (itemsOf (panel.inputBox), inputsBefore);
    EXPECT_EQ (panel.inputBox.getSelectedId(), 3);
}

TEST_F (ControlPanel, HoveringAsksForAPrepareOneLoopTurnLaterEvenWithNothingChanged)
{
    settle();
    panel.mouseOver = true;
    panel.mouseEnter (testing_support::mouseEventFor (panel));

    // The hover refills the boxes at once, but their reports, and with them the prepare request,
    // only come on a later turn.
    EXPECT_FALSE (processor.preparePending.load()) << "the boxes report asynchronously";
    EXPECT_TRUE (pumpUntil ([this] { return processor.preparePending.load(); }, 500));
    EXPECT_EQ (processor.inputChannel.load(), 1);
    EXPECT_EQ (processor.outputChannel.load(), -1);
    EXPECT_EQ (panel.inputBox.getNumItems(), 3);
    EXPECT_EQ (panel.outputBox.getNumItems(), 3);
}

TEST_F (ControlPanel, HoveringListsTheChannelsOfTheDeviceAsItIsNow)
{
    settle();
    // One input gives two items, and channel 0 selects id 2. Four outputs give five items, so the
    // last output sits at index 4.
    processor.numInputChannels = 1;
    processor.numOutputChannels = 4;
    processor.inputChannel = 0;
    panel.mouseEnter (testing_support::mouseEventFor (panel));

    EXPECT_EQ (panel.inputBox.getNumItems(), 2);
    EXPECT_EQ (panel.inputBox.getSelectedId(), 2);
    EXPECT_EQ (panel.outputBox.getNumItems(), 5);
    EXPECT_EQ (panel.outputBox.getItemText (4), utf8 ("Выход 3"));
}

TEST_F (ControlPanel, AStoredChoiceTheListLacksShowsNothingAndChangesNothing)
{
    settle();
    // Channel 5 would need id 7, and two outputs only reach id 3. The box is left with no
    // selection (id 0) and sends no report, so the stored value stays and no prepare is asked for.
    processor.outputChannel = 5;
    panel.updateOutputBox();

    EXPECT_EQ (panel.outputBox.getSelectedId(), 0);
    pumpMessageLoop (30);
    EXPECT_EQ (processor.outputChannel.load(), 5);
    EXPECT_FALSE (processor.preparePending.load());
}

TEST_F (ControlPanel, FadesInOnEnterAndBackOnlyOnceTheMouseHasLeftPanelAndChildren)
{
    settle();
    // At rest the panel is at 0.35 alpha. The tolerance allows for the alpha being stored in 1/255
    // steps.
    EXPECT_NEAR (panel.getAlpha(), 0.35f, 0.005f) << "alpha is kept in 1/255 steps";

    panel.mouseOver = true;
    panel.mouseEnter (testing_support::mouseEventFor (panel));
    ASSERT_TRUE (pumpUntil ([this] { return panel.getAlpha() == 1.0f; }, 1000));

    // Onto a child: the panel's own edge is crossed, but the mouse is still over a child.
    panel.mouseExit (testing_support::mouseEventFor (panel));
    pumpMessageLoop (350);
    EXPECT_FLOAT_EQ (panel.getAlpha(), 1.0f);

    // A choice made while hovering keeps it opaque too.
    panel.comboBoxChanged (&panel.outputBox);
    pumpMessageLoop (350);
    EXPECT_FLOAT_EQ (panel.getAlpha(), 1.0f);

    // Only once the override reports the mouse gone does an exit fade the panel back to 0.35.
    panel.mouseOver = false;
    panel.mouseExit (testing_support::mouseEventFor (panel));
    EXPECT_TRUE (pumpUntil ([this] { return std::abs (panel.getAlpha() - 0.35f) < 0.005f; }, 1000));
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 860, 50)) << "a fade moves the alpha only";
}

TEST_F (ControlPanel, AChoiceEndingWithTheMouseOutsideFadesThePanelBack)
{
    settle();
    panel.mouseOver = true;
    panel.mouseEnter (testing_support::mouseEventFor (panel));
    ASSERT_TRUE (pumpUntil ([this] { return panel.getAlpha() == 1.0f; }, 1000));

    panel.mouseOver = false;
    // The choice reaches the processor on a later turn (id 2 is output 0). With the mouse reported
    // outside, that report also starts the fade back.
    panel.outputBox.setSelectedId (2);
    EXPECT_TRUE (pumpUntil ([this] { return std::abs (panel.getAlpha() - 0.35f) < 0.005f; }, 1000));
    EXPECT_EQ (processor.outputChannel.load(), 0);
}

TEST_F (ControlPanel, KnobsWriteTheGainsAndLabelsFollowWithoutNotifying)
{
    settle();

    // Counts label notifications, to show the labels are set without notifying their listeners.
    struct LabelSpy : juce::Label::Listener
    {
        void labelTextChanged (juce::Label*) override { ++changes; }
        int changes = 0;
    } spy;
    panel.inputGainLabel.addListener (&spy);
    panel.outputGainLabel.addListener (&spy);

    // Synchronous notification runs the slider listeners before the checks. 1.239 is shown as 123
    // %, truncated rather than rounded.
    panel.inputGainSlider.setValue (1.239, juce::sendNotificationSync);
    panel.outputGainSlider.setValue (0.5, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (processor.inputGain.load(), 1.239f);
    EXPECT_FLOAT_EQ (processor.outputGain.load(), 0.5f);
    EXPECT_EQ (panel.inputGainLabel.getText(), "123 %");
    EXPECT_EQ (panel.outputGainLabel.getText(), "50 %");
    EXPECT_EQ (spy.changes, 0);

    panel.inputGainLabel.removeListener (&spy);
    panel.outputGainLabel.removeListener (&spy);
}

TEST_F (ControlPanel, ChildrenSitWhereTheLayoutPutsThem)
{
    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> layout {
        { &panel.inputBox, { 5, 25, 100, 23 } },          { &panel.inputGainSlider, { 115, 5, 40, 40 } },
        { &panel.inputGainLabel, { 155, 25, 100, 25 } },  { panel.inputMeterLeft.get(), { 265, 2, 70, 20 } },
        { panel.inputMeterRight.get(), { 265, 27, 70, 20 } }, { &panel.outputBox, { 355, 25, 100, 23 } },
        { &panel.outputGainSlider, { 465, 5, 40, 40 } },  { &panel.outputGainLabel, { 505, 25, 100, 25 } },
        { panel.outputMeterLeft.get(), { 620, 2, 70, 20 } }, { panel.outputMeterRight.get(), { 620, 27, 70, 20 } },
    };

    for (const auto& [child, bounds] : layout)
    {
        ASSERT_NE (child, nullptr);
        EXPECT_EQ (child->getBounds(), bounds) << child->getBounds().toString();
        EXPECT_EQ (child->getParentComponent(), &panel);
        EXPECT_TRUE (child->isVisible());
        // Every child is drawn with the panel's own look-and-feel member.
        EXPECT_EQ (&child->getLookAndFeel(), &panel.lookAndFeel);
    }

    EXPECT_EQ (panel.getName(), "controlPanel");
    EXPECT_EQ (panel.inputGainSlider.getSliderStyle(), juce::Slider::Rotary);
    EXPECT_EQ (panel.inputGainSlider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (panel.outputGainSlider.getRange(), juce::Range<double> (0.0, 2.0));

    // Each meter reads its own level.
    processor.inputLevelLeft = 0.1f;
    processor.inputLevelRight = 0.2f;
    processor.outputLevelLeft = 0.3f;
    processor.outputLevelRight = 0.4f;
    const std::vector<std::pair<TotalSettingsControl::LevelMeter*, float>> meters {
        { panel.inputMeterLeft.get(), 0.1f }, { panel.inputMeterRight.get(), 0.2f },
        { panel.outputMeterLeft.get(), 0.3f }, { panel.outputMeterRight.get(), 0.4f } };
    for (const auto& [meter, level] : meters)
    {
        // Calling the timer callback directly polls each meter's source once, with no wait.
        meter->timerCallback();
        EXPECT_FLOAT_EQ (meter->shownLevel, level);
    }
}

TEST_F (ControlPanel, PaintsTitleAndCaptionsOnTheGreyStrip)
{
    // A fresh image is cleared to transparent, so every pixel checked below was painted by
    // `paint`.
    juce::Image image (juce::Image::ARGB, 860, 50, true);
    {
        juce::Graphics g (image);
        panel.paint (g);
    }
    testing_support::writePng (testing_support::paintComponent (panel), "panel/control-panel.png");

    // The strip's grey appears at opposite corners, so it covers the panel edge to edge.
    const auto grey = juce::Colour (0xff696969);
    EXPECT_EQ (image.getPixelAt (610, 48), grey);
    EXPECT_EQ (image.getPixelAt (0, 0), grey);

    const auto countPixels = [&image] (juce::Rectangle<int> area, juce::Colour colour)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    };

    // The title is white and right-aligned in its box; the captions are black in theirs.
    EXPECT_GT (countPixels ({ 780, 0, 70, 50 }, juce::Colours::white), 20);
    // Nothing white left of x = 780 shows the title sits at the right of its box.
    EXPECT_EQ (countPixels ({ 700, 0, 30, 50 }, juce::Colours::white), 0);
    for (auto box : { juce::Rectangle<int> (5, 0, 100, 25), juce::Rectangle<int> (160, 0, 100, 25),
                      juce::Rectangle<int> (355, 0, 100, 25), juce::Rectangle<int> (510, 0, 105, 25) })
        EXPECT_GT (countPixels (box, juce::Colours::black), 20) << box.toString();
    // No black anywhere in rows 25 to 49 keeps all four captions in the top half.
    EXPECT_EQ (countPixels ({ 0, 25, 860, 25 }, juce::Colours::black), 0) << "the captions stay in the top row";

    testing_support::writePngIfFailed (image);
}

// Gain text: the percentage truncated toward zero.
class GainLabel : public ::testing::TestWithParam<std::pair<float, const char*>>
{
};

TEST_P (GainLabel, ShowsTheTruncatedPercentageFromConstructionAndFromTheKnob)
{
    const auto [gain, expected] = GetParam();
    // The static text alone, with no panel: 0.999 gives 99 % and 1.239 gives 123 %.
    EXPECT_EQ (TotalSettingsControl::gainText (gain), expected);

    PreparedProcessor processor;
    processor.inputGain = gain;
    processor.outputGain = gain;
    HoverablePanel panel (processor);
    EXPECT_EQ (panel.inputGainLabel.getText(), expected);
    EXPECT_EQ (panel.outputGainLabel.getText(), expected);

    // The knobs report their starting value back a loop turn later (none for 0): same text.
    pumpMessageLoop (30);
    EXPECT_EQ (panel.inputGainLabel.getText(), expected);
    EXPECT_FLOAT_EQ (processor.inputGain.load(), gain);

    // Moving to 0.75 first makes the return to `gain` a real change, so the slider notifies and
    // the label is rewritten by the knob's path rather than kept from construction.
    panel.outputGainSlider.setValue (0.75, juce::sendNotificationSync);
    panel.outputGainSlider.setValue (gain, juce::sendNotificationSync);
    EXPECT_EQ (panel.outputGainLabel.getText(), expected);
    EXPECT_FLOAT_EQ (processor.outputGain.load(), gain);
}

INSTANTIATE_TEST_SUITE_P (Percentages, GainLabel,
                          ::testing::Values (std::make_pair (0.0f, "0 %"), std::make_pair (0.5f, "50 %"),
                                             std::make_pair (1.0f, "100 %"), std::make_pair (2.0f, "200 %"),
                                             std::make_pair (1.239f, "123 %"), std::make_pair (0.999f, "99 %")));

namespace
{
struct RecordingLookAndFeel : juce::LookAndFeel_V4
{
    // Records each call's size and level in place of drawing, so the test can read exactly what
    // the meter asked to draw.
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override
    {
        drawn.push_back ({ width, height, level });
    }

    struct Call
    {
        int width, height;
        float level;
    };
    std::vector<Call> drawn;
};

// A meter on its own source, drawn through a look-and-feel that records what it is asked.
struct MeterOnSource
{
    MeterOnSource()
    {
        meter.setBounds (0, 0, 70, 20);
        meter.setLookAndFeel (&lookAndFeel);
    }
    // The destructor body runs before the members are destroyed, so the meter lets go of the
    // look-and-feel while it still exists.
    ~MeterOnSource() { meter.setLookAndFeel (nullptr); }

    float drawnLevel()
    {
        lookAndFeel.drawn.clear();
        juce::Image image (juce::Image::ARGB, 70, 20, true);
        juce::Graphics g (image);
        meter.paintEntireComponent (g, true);
        // Exactly one draw call is expected per full paint. On none, -1 is returned instead of
        // reading `front()` of an empty vector.
        EXPECT_EQ (lookAndFeel.drawn.size(), 1u);
        if (lookAndFeel.drawn.empty())
            return -1.0f;
        EXPECT_EQ (lookAndFeel.drawn.front().width, 70);
        EXPECT_EQ (lookAndFeel.drawn.front().height, 20);
        return lookAndFeel.drawn.front().level;
    }

    std::atomic<float> source { 0.0f };
    RecordingLookAndFeel lookAndFeel;
    // Declared last, so the source and the look-and-feel it points to already exist when the meter
    // is built.
    TotalSettingsControl::LevelMeter meter { &source };
};

class LevelMeterDisplay : public ::testing::TestWithParam<std::pair<float, float>>
{
};
} // namespace

TEST_P (LevelMeterDisplay, DrawsTheCubeRootOfTheMagnitudeUnclamped)
{
    // The drawn level is the cube root of the magnitude: 0.125 and -0.125 both give 0.5, and 8
    // gives 2, with no clamp at 1.
    const auto [level, shown] = GetParam();
    MeterOnSource m;
    m.source = level;
    m.meter.timerCallback();

    EXPECT_FLOAT_EQ (m.drawnLevel(), shown);
}

INSTANTIATE_TEST_SUITE_P (Levels, LevelMeterDisplay,
                          ::testing::Values (std::make_pair (0.0f, 0.0f), std::make_pair (0.125f, 0.5f),
                                             std::make_pair (-0.125f, 0.5f), std::make_pair (1.0f, 1.0f),
                                             std::make_pair (8.0f, 2.0f)));

TEST (LevelMeter, IgnoresMovesOfAThousandthOrLess)
{
    MeterOnSource m;
    EXPECT_EQ (m.meter.shownLevel, 0.0f);

    // The threshold is measured against the shown value: 0 to 0.001 is a move of 0.001 and is
    // ignored, while 0.0011 moves by more and is taken.
    m.source = 0.001f;
    m.meter.timerCallback();
    EXPECT_EQ (m.meter.shownLevel, 0.0f);

    m.source = 0.0011f;
    m.meter.timerCallback();
    EXPECT_EQ (m.meter.shownLevel, 0.0011f);

    m.source = 0.0019f;
    m.meter.timerCallback();
    EXPECT_EQ (m.meter.shownLevel, 0.0011f) << "0.0008 from the shown value";

    m.source = -0.0001f;
    m.meter.timerCallback();
    // `shownLevel` keeps the signed raw level. The cube root is taken only when drawing.
    EXPECT_EQ (m.meter.shownLevel, -0.0001f) << "0.0012 from the shown value";
}

TEST (LevelMeter, PollsItsSourceEveryHundredMilliseconds)
{
    MeterOnSource m;
    m.source = 0.5f;

    // The meter's constructor does not read its source; the value changes only when the timer
    // fires.
    EXPECT_EQ (m.meter.shownLevel, 0.0f) << "nothing moves before the timer fires";
    EXPECT_EQ (m.meter.getTimerInterval(), 100);
    EXPECT_TRUE (pumpUntil ([&m] { return m.meter.shownLevel == 0.5f; }, 1000));
}
