// The four pedals' pages (noise gate, overdrive, reverb, delay), case by case from one table: how
// each starts, where each control sits, what its knobs are, what the foot switch does, what the
// page draws and where.
#include "controls/EmbeddedAssets.h"
#include "modules/Delay.h"
#include "modules/Screamer.h"
#include "modules/SimpleReverb.h"
#include "modules/simpleNoiseGate.h"
#include "support/CaptionInk.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Reaches one part of a module through its base, e.g. partOf (&Screamer::driveSlider).
template <typename Module, typename Part>
std::function<Part&(AudioModule&)> partOf (Part Module::*part)
{
    // dynamic_cast to a reference throws std::bad_cast when the module is of another type, so an
    // accessor made for one pedal works only on that pedal's module.
    return [part] (AudioModule& m) -> Part& { return dynamic_cast<Module&> (m).*part; };
}

// One control and the rectangle, in editor coordinates, that it must have after showControls.
struct Placement
{
    std::function<juce::Component&(AudioModule&)> control;
    juce::Rectangle<int> bounds;
};

// A knob's expected range and value, compared exactly; a bound given as a float literal is widened
// to double so that it equals a number that has passed through a float.
struct Knob
{
    std::function<juce::Slider&(AudioModule&)> slider;
    double minimum, maximum, value;
};

// One row of the table behind every parameterised test: how to build the pedal, accessors to its
// parts through the AudioModule base, and what each test expects of it.
struct PedalPage
{
    const char* name;
    std::function<std::unique_ptr<AudioModule>()> make;
    bool startsBypassed = false;
    std::function<SwitchButton&(AudioModule&)> footSwitch, lamp;
    std::function<juce::LookAndFeel&(AudioModule&)> look;
    std::vector<Placement> placements; // in the order they are added to the editor
    std::vector<Knob> knobs;
    std::function<void(AudioModule&)> loadBeforeShowing = [] (AudioModule&) {}; // as a state load writes it
    // Where each caption's ink may go: its box, and below it the lines its box cannot hold.
    std::vector<juce::Rectangle<int>> captionBoxes, captionRunOn;
    // Only the noise gate sets black.
    juce::Colour captionColour = juce::Colours::white;
    // Embedded bytes of the page picture and their count, decoded by the caption test to compare
    // sample pixels.
    const char* pageImage;
    int pageImageSize;
};

// Fills what all four pedals share under the same member names (footSwitch, lamp and lookAndFeel),
// so every Module used here must declare them; placements, knobs and captions are left for
// pedalPages to add.
template <typename Module>
PedalPage pedal (const char* name, const char* pageImage, int pageImageSize)
{
    PedalPage page;
    page.name = name;
    page.make = [] { return std::make_unique<Module>(); };
    page.footSwitch = partOf (&Module::footSwitch);
    page.lamp = partOf (&Module::lamp);
    page.look = [] (AudioModule& m) -> juce::LookAndFeel& { return dynamic_cast<Module&> (m).lookAndFeel; };
    page.pageImage = pageImage;
    page.pageImageSize = pageImageSize;
    return page;
}

// Each placement list follows the order in which the module adds its controls, since the placement
// test checks z-order index 1 + i for the i-th entry.
std::vector<PedalPage> pedalPages()
{
    using G = simpleNoiseGate;
    using S = Screamer;
    using R = SimpleReverb;
    using D = Delay;

    auto gate = pedal<G> ("noiseGate", Assets::noiseGatePageImage, Assets::noiseGatePageImageSize);
    gate.placements = { { partOf (&G::holdSlider), { 325, 460, 75, 75 } },
                        { partOf (&G::thresholdSlider), { 325, 355, 75, 75 } },
                        { partOf (&G::footSwitch), { 405, 580, 57, 68 } },
                        { partOf (&G::lamp), { 418, 360, 30, 30 } },
                        { partOf (&G::holdLabel), { 315, 590, 95, 50 } } };
    // Hold expects the exact double 0.3, the top of its range, while the load below writes 0.3f.
    gate.knobs = { { partOf (&G::thresholdSlider), (double) 0.0001f, (double) 0.001f, 0.0006f },
                   { partOf (&G::holdSlider), 0.0, 0.3, 0.3 } };
    gate.loadBeforeShowing = [] (AudioModule& m) { dynamic_cast<G&> (m).holdSeconds = 0.3f; };
    gate.captionBoxes = { { 325, 425, 75, 30 }, { 315, 530, 95, 100 } };
    gate.captionColour = juce::Colours::black;

    auto overdrive = pedal<S> ("overdrive", Assets::screamerPageImage, Assets::screamerPageImageSize);
    overdrive.placements = { { partOf (&S::driveSlider), { 340, 430, 75, 75 } },
                             { partOf (&S::toneSlider), { 455, 430, 75, 75 } },
                             { partOf (&S::footSwitch), { 405, 580, 57, 68 } },
                             { partOf (&S::lamp), { 418, 360, 30, 30 } } };
    // Tone expects 125, the value that loadBeforeShowing writes.
    overdrive.knobs = { { partOf (&S::driveSlider), 0.0, 1.0, 0.2f }, { partOf (&S::toneSlider), 0.0, 125.0, 125.0 } };
    // The range is set first, so the top of it survives.
    overdrive.loadBeforeShowing = [] (AudioModule& m) { dynamic_cast<S&> (m).tone = 125.0f; };
    overdrive.captionBoxes = { { 330, 405, 95, 30 }, { 455, 405, 75, 30 } };

    auto reverb = pedal<R> ("reverb", Assets::reverbPageImage, Assets::reverbPageImageSize);
    reverb.startsBypassed = true;
    reverb.placements = { { partOf (&R::mixSlider), { 455, 430, 75, 75 } },
                          { partOf (&R::roomSlider), { 340, 430, 75, 75 } },
                          { partOf (&R::footSwitch), { 405, 580, 57, 68 } },
                          { partOf (&R::lamp), { 490, 603, 30, 30 } } }; // the lamp beside the foot switch
    reverb.knobs = { { partOf (&R::mixSlider), 0.0, 0.5, (double) 0.33f }, { partOf (&R::roomSlider), 0.0, 1.0, 0.5 } };
    // "Померы\nчертога" is two lines (or more) at height 27 in a box 30 high.
    reverb.captionBoxes = { { 330, 377, 95, 30 }, { 455, 405, 75, 30 } };
    // Starts at y 407, just under the first box (377 + 30), is as wide as it, and is 4 × 27 = 108
    // high for the lines that spill out.
    reverb.captionRunOn = { { 330, 407, 95, 4 * 27 } };

    auto delay = pedal<D> ("delay", Assets::delayPageImage, Assets::delayPageImageSize);
    delay.startsBypassed = true;
    delay.placements = { { partOf (&D::timeSlider), { 318, 500, 75, 75 } },
                         { partOf (&D::feedbackSlider), { 478, 500, 75, 75 } },
                         { partOf (&D::mixSlider), { 398, 500, 75, 75 } },
                         { partOf (&D::lamp), { 418, 360, 30, 30 } },
                         { partOf (&D::footSwitch), { 405, 580, 57, 68 } },
                         { partOf (&D::tapButton), { 383, 400, 100, 100 } },
                         { partOf (&D::timeLabel), { 318, 590, 75, 30 } } };
    // The mix's value is worked out in float, 1.0f - 0.7f, before widening, so it is compared with
    // that float result rather than with 0.3.
    delay.knobs = { { partOf (&D::timeSlider), 50.0, 2000.0, 200.0 },
                    { partOf (&D::mixSlider), 0.0, 1.0, (double) (1.0f - 0.7f) },
                    { partOf (&D::feedbackSlider), 0.0, 0.9, (double) 0.7f } };
    delay.captionBoxes = { { 318, 565, 75, 30 }, { 478, 565, 75, 50 }, { 398, 565, 75, 30 } };

    return { gate, overdrive, reverb, delay };
}

// Each case gets a fresh module and a bare 860 × 650 editor that already holds a child of its own
// at index 0, so the tests can see controls going in above it and leaving it behind.
class PedalPages : public ::testing::TestWithParam<PedalPage>
{
protected:
    void SetUp() override
    {
        module = GetParam().make();
        editor.setSize (860, 650);
        editor.addAndMakeVisible (editorsOwnChild, 0);
    }

    // Takes the controls off before the members go: editor is destroyed before module, the reverse
    // of declaration order.
    void TearDown() override { module->hideControls (editor); }

    std::unique_ptr<AudioModule> module;
    juce::Component editor;
    juce::Component editorsOwnChild;
};
} // namespace

TEST_P (PedalPages, StartsOnOrOffAsItShouldWithThePedalIconAndItsNameLeftAsTheBaseGivesIt)
{
    const auto& page = GetParam();
    EXPECT_EQ (module->bypassed.load(), page.startsBypassed);
    EXPECT_FALSE (module->ready.load()) << "the processor sets it";
    EXPECT_EQ (module->name, "lol");
    ASSERT_NE (module->icon, nullptr);
    EXPECT_EQ (module->icon->getName(), "temp");
    ASSERT_NE (module->icon->getNormalImage(), nullptr);
    EXPECT_EQ (module->icon->getOverImage(), module->icon->getNormalImage()) << "no over image of its own";

    if (! page.startsBypassed) // the pictures start "on", so a pedal that starts on shows it before any showing
    {
        EXPECT_TRUE (page.footSwitch (*module).state);
        EXPECT_TRUE (page.lamp (*module).state);
    }

    // After showing, both pictures match bypass, whichever way the pedal started.
    module->showControls (editor);
    EXPECT_EQ (page.footSwitch (*module).state, ! page.startsBypassed);
    EXPECT_EQ (page.lamp (*module).state, ! page.startsBypassed);
}

TEST_P (PedalPages, ShowControlsPlacesEveryControlAboveTheEditorsOwnAndHideTakesThemAway)
{
    const auto& page = GetParam();

    for (int round = 0; round < 2; ++round) // a second showing configures everything anew
    {
        module->showControls (editor);
        // The editor's own child plus one per placement.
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

TEST_P (PedalPages, KnobsGetTheirRangesValuesStyleAndLook)
{
    const auto& page = GetParam();
    // The value is written into the module, not into a knob, so showControls has to carry it over
    // to the knobs.
    page.loadBeforeShowing (*module);
    module->showControls (editor);

    for (const auto& k : page.knobs)
    {
        auto& knob = k.slider (*module);
        EXPECT_EQ (knob.getMinimum(), k.minimum);
        EXPECT_EQ (knob.getMaximum(), k.maximum);
        // An interval of 0 leaves the knob continuous.
        EXPECT_EQ (knob.getInterval(), 0.0);
        EXPECT_EQ (knob.getValue(), k.value);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::Rotary);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        // Compared by address: each knob must use the module's own lookAndFeel object.
        EXPECT_EQ (&knob.getLookAndFeel(), &page.look (*module));
    }
}

TEST_P (PedalPages, FootSwitchFlipsBypassAndBothPicturesTogetherAndShowingResyncsThem)
{
    const auto& page = GetParam();
    auto& footSwitch = page.footSwitch (*module);
    auto& lamp = page.lamp (*module);
    module->showControls (editor);

    // Clicks until the pedal has been both ways and ends switched on.
    const auto clicks = page.startsBypassed ? std::vector<bool> { false, true, false } : std::vector<bool> { true, false };
    // Each click must flip bypass and both pictures; pumpUntil gives the flag up to 5000 ms to
    // reach the expected value.
    for (bool expectedBypassed : clicks)
    {
        footSwitch.triggerClick();
        EXPECT_TRUE (testing_support::pumpUntil ([&] { return module->bypassed.load() == expectedBypassed; }, 5000));
        EXPECT_EQ (footSwitch.state, ! expectedBypassed);
        EXPECT_EQ (lamp.state, ! expectedBypassed);
    }

    // The clicks above end with the pedal on; a click on the lamp must leave it on.
    lamp.triggerClick(); // the lamp is only a picture
    testing_support::pumpMessageLoop (20);
    EXPECT_FALSE (module->bypassed.load());

    // A state load switches the pedal off; the pictures follow at the next showing, and the
    // listener is not registered twice.
    module->hideControls (editor);
    module->bypassed = true;
    // Setting bypassed directly leaves the foot switch showing on until the next showControls.
    EXPECT_TRUE (footSwitch.state);
    module->showControls (editor);
    EXPECT_FALSE (footSwitch.state);
    EXPECT_FALSE (lamp.state);
    footSwitch.triggerClick();
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! module->bypassed.load(); }, 5000));
    testing_support::pumpMessageLoop (20);
    // A second registration of the listener would toggle twice and leave the pedal bypassed.
    EXPECT_FALSE (module->bypassed.load()) << "one click, one toggle";
}

TEST_P (PedalPages, CaptionsAreDrawnInTheirColourInsideTheirBoxesOverThePagePicture)
{
    const auto& page = GetParam();

    // Passing true clears the image, so every pixel with alpha is ink that the page painted.
    juce::Image captionsOnly (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (captionsOnly);
        // With true the test expects only captions on the image; with false, below, it expects the
        // full page.
        module->paintPage (true, g);
    }
    testing_support::writePngIfFailed (captionsOnly, "captions");

    juce::RectangleList<int> allowed;
    for (auto box : page.captionBoxes)
    {
        allowed.add (box);
        // More than 40 inked pixels show that the caption is really drawn in its box.
        EXPECT_GT (testing_support::inkedPixels (captionsOnly, box), 40) << box.toString();
    }
    for (auto area : page.captionRunOn)
        allowed.add (area);
    // No ink may fall outside the boxes and run-on areas, and all of it must be in the page's
    // caption colour.
    EXPECT_EQ (testing_support::inkOutside (captionsOnly, allowed), 0);
    EXPECT_TRUE (testing_support::allInkIs (captionsOnly, { 0, 0, 860, 650 }, page.captionColour));

    const auto picture = juce::ImageCache::getFromMemory (page.pageImage, page.pageImageSize);
    juce::Image full (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (full);
        module->paintPage (false, g);
    }
    testing_support::writePngIfFailed (full, "page");
    // None of these points lies in any pedal's caption box (x 315 to 553, y 377 to 630), so each
    // must show the bare picture.
    for (auto point : { juce::Point<int> (10, 10), juce::Point<int> (600, 200), juce::Point<int> (850, 640) })
        EXPECT_EQ (full.getPixelAt (point.x, point.y), picture.getPixelAt (point.x, point.y)) << point.toString();
}

// Names each case by the table's name field, so a failure reads as a pedal name rather than as an
// index.
INSTANTIATE_TEST_SUITE_P (Pedals, PedalPages, ::testing::ValuesIn (pedalPages()),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

//==============================================================================
TEST (PedalKnobs, AStateLoadReachesTheKnobsAtTheNextShowingAndComesBackThroughTheListener)
{
    Screamer screamer;
    juce::Component editor;
    // One showing and hiding first, with the message loop pumped, so the load below meets knobs
    // that have already been set up once.
    screamer.prepare ({ 44100.0, 512, 1 });
    screamer.showControls (editor);
    testing_support::pumpMessageLoop (20);
    screamer.hideControls (editor);

    screamer.tone = 100.0f; // as a state load writes it
    screamer.drive = 0.7f;
    // The tone knob still holds 25, the value it had before the write.
    EXPECT_EQ (screamer.toneSlider.getValue(), 25.0) << "a load touches no control";

    screamer.showControls (editor);
    EXPECT_EQ (screamer.toneSlider.getValue(), 100.0);
    EXPECT_EQ (screamer.driveSlider.getValue(), (double) 0.7f);
    // Pumping after the showing lets any knob listener run; tone must still read 100 afterwards.
    testing_support::pumpMessageLoop (50);
    EXPECT_EQ (screamer.tone.load(), 100.0f);

    juce::AudioBuffer<float> block (1, 16);
    block.clear();
    screamer.process (block);
    juce::dsp::StateVariableFilter::Parameters<float> expected;
    expected.setCutOffFrequency (44100.0, 900.0f);
    // Processing one silent block designs the low-pass from the loaded tone, so its g must equal
    // that of a filter set to 900 Hz at 44100 Hz.
    EXPECT_EQ (screamer.lowPass.state->g, expected.g) << "the loaded tone is designed at the next block";
    screamer.hideControls (editor);
}

TEST (NoiseGatePage, HoldLabelShowsWholeMillisecondsInBlackAtItsPlace)
{
    struct LabelCase
    {
        double holdSeconds;
        const char* text;
    };
    // Hold seconds against the label text in whole milliseconds, e.g. 0.29 s shown as 290.
    const LabelCase cases[] = { { 0.0, "0 (мс)" }, { 0.1, "100 (мс)" }, { 0.29, "290 (мс)" }, { 0.3, "300 (мс)" } };

    simpleNoiseGate gate;
    juce::Component editor;
    gate.showControls (editor);
    // Before any change the label shows 100, the hold the gate starts with.
    EXPECT_EQ (gate.holdLabel.getText(), juce::String::fromUTF8 ("100 (мс)"));
    EXPECT_EQ (gate.holdLabel.getFont().getHeight(), 25.0f);
    EXPECT_EQ (gate.holdLabel.findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (gate.holdLabel.getJustificationType(), juce::Justification::centredTop);

    for (const auto& c : cases)
    {
        // Synchronous notification runs the knob's listener before the checks, so they see
        // holdSeconds and the label already updated.
        gate.holdSlider.setValue (c.holdSeconds, juce::sendNotificationSync);
        EXPECT_EQ (gate.holdSeconds.load(), (float) c.holdSeconds);
        EXPECT_EQ (gate.holdLabel.getText(), juce::String::fromUTF8 (c.text));
    }

    gate.thresholdSlider.setValue (0.0009, juce::sendNotificationSync);
    EXPECT_EQ (gate.threshold.load(), 0.0009f);

    // A loaded hold shows at the next showing, straight away.
    gate.hideControls (editor);
    // Written while the controls are hidden, as a load would write it; showControls must then
    // refresh the label itself.
    gate.holdSeconds = 0.25f;
    gate.showControls (editor);
    EXPECT_EQ (gate.holdLabel.getText(), juce::String::fromUTF8 ("250 (мс)"));
    gate.hideControls (editor);
}
