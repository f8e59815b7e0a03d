// The overdrive's and the noise gate's pages, case by case from one table: where each control
// sits, what the foot switch does, what the page draws and where.
#include "controls/EmbeddedAssets.h"
#include "modules/Screamer.h"
#include "modules/simpleNoiseGate.h"
#include "support/CaptionInk.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
struct Placement
{
    std::function<juce::Component&(AudioModule&)> control;
    juce::Rectangle<int> bounds;
};

struct Caption
{
    juce::Rectangle<int> box;
};

struct PedalPage
{
    const char* name;
    std::function<std::unique_ptr<AudioModule>()> make;
    std::function<SwitchButton&(AudioModule&)> footSwitch, lamp;
    std::vector<Placement> placements; // in the order they are added to the editor
    std::vector<Caption> captions;
    juce::Colour captionColour;
    const char* pageImage;
    int pageImageSize;
};

template <typename Module>
Module& as (AudioModule& m)
{
    return dynamic_cast<Module&> (m);
}

std::vector<PedalPage> pedalPages()
{
    using G = simpleNoiseGate;
    using S = Screamer;
    return {
        { "overdrive",
          [] { return std::make_unique<Screamer>(); },
          [] (AudioModule& m) -> SwitchButton& { return as<S> (m).footSwitch; },
          [] (AudioModule& m) -> SwitchButton& { return as<S> (m).lamp; },
          { { [] (AudioModule& m) -> juce::Component& { return as<S> (m).driveSlider; }, { 340, 430, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<S> (m).toneSlider; }, { 455, 430, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<S> (m).footSwitch; }, { 405, 580, 57, 68 } },
            { [] (AudioModule& m) -> juce::Component& { return as<S> (m).lamp; }, { 418, 360, 30, 30 } } },
          { { { 330, 405, 95, 30 } }, { { 455, 405, 75, 30 } } },
          juce::Colours::white,
          Assets::screamerPageImage,
          Assets::screamerPageImageSize },
        { "noiseGate",
          [] { return std::make_unique<simpleNoiseGate>(); },
          [] (AudioModule& m) -> SwitchButton& { return as<G> (m).footSwitch; },
          [] (AudioModule& m) -> SwitchButton& { return as<G> (m).lamp; },
          { { [] (AudioModule& m) -> juce::Component& { return as<G> (m).holdSlider; }, { 325, 460, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<G> (m).thresholdSlider; }, { 325, 355, 75, 75 } },
            { [] (AudioModule& m) -> juce::Component& { return as<G> (m).footSwitch; }, { 405, 580, 57, 68 } },
            { [] (AudioModule& m) -> juce::Component& { return as<G> (m).lamp; }, { 418, 360, 30, 30 } },
            { [] (AudioModule& m) -> juce::Component& { return as<G> (m).holdLabel; }, { 315, 590, 95, 50 } } },
          { { { 325, 425, 75, 30 } }, { { 315, 530, 95, 100 } } },
          juce::Colours::black,
          Assets::noiseGatePageImage,
          Assets::noiseGatePageImageSize },
    };
}

class PedalPages : public ::testing::TestWithParam<PedalPage>
{
protected:
    void SetUp() override
    {
        module = GetParam().make();
        editor.setSize (860, 650);
        editor.addAndMakeVisible (editorsOwnChild, 0);
    }

    std::unique_ptr<AudioModule> module;
    juce::Component editor;
    juce::Component editorsOwnChild;
};
} // namespace

TEST_P (PedalPages, StartsSwitchedOnWithThePedalIconAndItsNameLeftAsTheBaseGivesIt)
{
    const auto& page = GetParam();
    EXPECT_FALSE (module->bypassed.load());
    EXPECT_FALSE (module->ready.load()) << "the processor sets it";
    EXPECT_EQ (module->name, "lol");
    ASSERT_NE (module->icon, nullptr);
    EXPECT_EQ (module->icon->getName(), "temp");
    ASSERT_NE (module->icon->getNormalImage(), nullptr);
    EXPECT_EQ (module->icon->getOverImage(), module->icon->getNormalImage()) << "no over image of its own";
    EXPECT_TRUE (page.footSwitch (*module).state);
    EXPECT_TRUE (page.lamp (*module).state);
}

TEST_P (PedalPages, ShowControlsPlacesEveryControlAboveTheEditorsOwnAndHideTakesThemAway)
{
    const auto& page = GetParam();

    for (int round = 0; round < 2; ++round) // a second showing configures everything anew
    {
        module->showControls (editor);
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

TEST_P (PedalPages, FootSwitchFlipsBypassAndBothPicturesTogetherAndShowingResyncsThem)
{
    const auto& page = GetParam();
    auto& footSwitch = page.footSwitch (*module);
    auto& lamp = page.lamp (*module);

    module->showControls (editor);
    EXPECT_TRUE (footSwitch.state);
    EXPECT_TRUE (lamp.state);

    for (bool expectedBypassed : { true, false })
    {
        footSwitch.triggerClick();
        testing_support::pumpMessageLoop (20);
        EXPECT_EQ (module->bypassed.load(), expectedBypassed);
        EXPECT_EQ (footSwitch.state, ! expectedBypassed);
        EXPECT_EQ (lamp.state, ! expectedBypassed);
    }

    lamp.triggerClick(); // the lamp is only a picture
    testing_support::pumpMessageLoop (20);
    EXPECT_FALSE (module->bypassed.load());

    // A state load switches the pedal off; the pictures follow at the next showing.
    module->hideControls (editor);
    module->bypassed = true;
    EXPECT_TRUE (footSwitch.state);
    module->showControls (editor);
    EXPECT_FALSE (footSwitch.state);
    EXPECT_FALSE (lamp.state);
    module->hideControls (editor);
}

TEST_P (PedalPages, CaptionsAreDrawnInTheirColourInsideTheirBoxesOverThePagePicture)
{
    const auto& page = GetParam();

    juce::Image captionsOnly (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (captionsOnly);
        module->paintPage (true, g);
    }
    testing_support::writePngIfFailed (captionsOnly, "captions");

    juce::RectangleList<int> boxes;
    for (const auto& caption : page.captions)
    {
        boxes.add (caption.box);
        EXPECT_GT (testing_support::inkedPixels (captionsOnly, caption.box), 40) << caption.box.toString();
    }
    EXPECT_EQ (testing_support::inkOutside (captionsOnly, boxes), 0);
    EXPECT_TRUE (testing_support::allInkIs (captionsOnly, { 0, 0, 860, 650 }, page.captionColour));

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

INSTANTIATE_TEST_SUITE_P (Pedals, PedalPages, ::testing::ValuesIn (pedalPages()),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

//==============================================================================
TEST (PedalKnobs, GetTheirRangesValuesStyleAndLook)
{
    struct KnobCase
    {
        juce::Slider& knob;
        double minimum, maximum, value;
        juce::LookAndFeel& look;
    };

    Screamer screamer;
    simpleNoiseGate gate;
    screamer.tone = 125.0f; // the range is set first, so the top of it survives
    gate.holdSeconds = 0.3f;
    juce::Component editor;
    screamer.showControls (editor);
    gate.showControls (editor);

    const KnobCase knobs[] = {
        { screamer.driveSlider, 0.0, 1.0, 0.2f, screamer.lookAndFeel },
        { screamer.toneSlider, 0.0, 125.0, 125.0, screamer.lookAndFeel },
        { gate.thresholdSlider, (double) 0.0001f, (double) 0.001f, 0.0006f, gate.lookAndFeel },
        { gate.holdSlider, 0.0, 0.3, 0.3, gate.lookAndFeel },
    };

    for (const auto& k : knobs)
    {
        EXPECT_EQ (k.knob.getMinimum(), k.minimum);
        EXPECT_EQ (k.knob.getMaximum(), k.maximum);
        EXPECT_EQ (k.knob.getInterval(), 0.0);
        EXPECT_EQ (k.knob.getValue(), k.value);
        EXPECT_EQ (k.knob.getSliderStyle(), juce::Slider::Rotary);
        EXPECT_EQ (k.knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&k.knob.getLookAndFeel(), &k.look);
    }

    screamer.hideControls (editor);
    gate.hideControls (editor);
}

TEST (PedalKnobs, AStateLoadReachesTheKnobsAtTheNextShowingAndComesBackThroughTheListener)
{
    Screamer screamer;
    juce::Component editor;
    screamer.prepare ({ 44100.0, 512, 1 });
    screamer.showControls (editor);
    testing_support::pumpMessageLoop (20);
    screamer.hideControls (editor);

    screamer.tone = 100.0f; // as a state load writes it
    screamer.drive = 0.7f;
    EXPECT_EQ (screamer.toneSlider.getValue(), 25.0) << "a load touches no control";

    screamer.showControls (editor);
    EXPECT_EQ (screamer.toneSlider.getValue(), 100.0);
    EXPECT_EQ (screamer.driveSlider.getValue(), (double) 0.7f);
    testing_support::pumpMessageLoop (50);
    EXPECT_EQ (screamer.tone.load(), 100.0f);

    juce::AudioBuffer<float> block (1, 16);
    block.clear();
    screamer.process (block);
    juce::dsp::StateVariableFilter::Parameters<float> expected;
    expected.setCutOffFrequency (44100.0, 900.0f);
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
    const LabelCase cases[] = { { 0.0, "0 (мс)" }, { 0.1, "100 (мс)" }, { 0.29, "290 (мс)" }, { 0.3, "300 (мс)" } };

    simpleNoiseGate gate;
    juce::Component editor;
    gate.showControls (editor);
    EXPECT_EQ (gate.holdLabel.getText(), juce::String::fromUTF8 ("100 (мс)"));
    EXPECT_EQ (gate.holdLabel.getFont().getHeight(), 25.0f);
    EXPECT_EQ (gate.holdLabel.findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (gate.holdLabel.getJustificationType(), juce::Justification::centredTop);

    for (const auto& c : cases)
    {
        gate.holdSlider.setValue (c.holdSeconds, juce::sendNotificationSync);
        EXPECT_EQ (gate.holdSeconds.load(), (float) c.holdSeconds);
        EXPECT_EQ (gate.holdLabel.getText(), juce::String::fromUTF8 (c.text));
    }

    gate.thresholdSlider.setValue (0.0009, juce::sendNotificationSync);
    EXPECT_EQ (gate.threshold.load(), 0.0009f);

    // A loaded hold shows at the next showing, straight away.
    gate.hideControls (editor);
    gate.holdSeconds = 0.25f;
    gate.showControls (editor);
    EXPECT_EQ (gate.holdLabel.getText(), juce::String::fromUTF8 ("250 (мс)"));
    gate.hideControls (editor);
}
