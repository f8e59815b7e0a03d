/*
 * Drives the editor against a processor whose slots hold recording modules. The tests check its
 * fixed layout, the order of its children, what paint draws, how slot clicks and outside changes
 * to currentSlot hide and show module controls, and that an editor can be deleted and recreated.
 * RecordingModule appends paint, show and hide entries to a log shared through RecordedProcessor,
 * and each test compares that log after a step, taking and clearing it with takeLog. Clicks arrive
 * through the message loop, so the helpers pump it until they land. The last part reads JUCE's
 * leak-detector counts while the tests run, to show that repeated processor and editor lifetimes
 * leave no objects behind.
 */
#include "controls/EmbeddedAssets.h"
#include "controls/HoverButton.h"
#include "controls/TotalSettingsControl.h"
#include "core/QuorvaneAudioProcessor.h"
#include "editor/QuorvaneAudioProcessorEditor.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::pumpMessageLoop;
using testing_support::pumpUntil;

namespace
{
using Log = std::vector<std::string>;

// A module that logs what the editor asks of it, attaches one control of its own and paints
// the top of its page white and the rest in whatever colour the context arrives with.
class RecordingModule : public AudioModule
{
public:
    // Keeps a reference to the shared log, which must outlive the module.
    RecordingModule (int slotIndex, Log& sharedLog) : slot (slotIndex), log (sharedLog)
    {
        control.setBounds (700, 600, 20, 20);
    }

    void process (juce::AudioBuffer<float>&) override {}
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void reset() override {}
    void setParameter (int, float) override {}

    // Fills the lower part with the context's current colour before setting white, so those pixels
    // reveal the colour the editor hands over; the white top 300 rows let dark captions drawn
    // after the page stand out.
    void paintPage (bool skipBackground, juce::Graphics& g) override
    {
        // The " skip" suffix records a call with skipBackground set; the tests expect it to be
        // absent.
        log.push_back ("paint " + std::to_string (slot) + (skipBackground ? " skip" : ""));
        g.fillRect (0, 300, 860, 350);
        g.setColour (juce::Colours::white);
        g.fillRect (0, 0, 860, 300);
    }

    void showControls (juce::Component& parent) override
    {
        log.push_back ("show " + std::to_string (slot));
        // Z-order 100 puts the control in front of the editor's other children, as the layout test
        // checks.
        parent.addAndMakeVisible (control, 100);
    }

    void hideControls (juce::Component& parent) override
    {
        log.push_back ("hide " + std::to_string (slot));
        parent.removeChildComponent (&control);
    }

    const int slot;
    Log& log;
    juce::Component control;
};

// A prepared processor whose eight slots hold recording modules.
struct RecordedProcessor
{
    RecordedProcessor()
    {
        for (int slot = 0; slot < QuorvaneAudioProcessor::numSlots; ++slot)
        {
            modules[slot] = new RecordingModule (slot, log);
            // The processor owns each module; modules[] keeps borrowed pointers to them.
            processor.modules.set (slot, modules[slot], true);
        }
        processor.prepareToPlay (44100.0, 512);
    }

    // Returns the entries so far and empties the log, so each expectation sees only what happened
    // since the last take.
    Log takeLog()
    {
        auto taken = log;
        log.clear();
        return taken;
    }

    // Declared before processor, so it is destroyed after the processor has deleted the modules
    // that write to it.
    Log log;
    QuorvaneAudioProcessor processor;
    RecordingModule* modules[QuorvaneAudioProcessor::numSlots] {};
};

// Clicks a button the way the framework does, and waits for the click to arrive.
void click (juce::Button& button)
{
    bool clicked = false;
    // Any onClick already on the button is overwritten here and cleared afterwards; the flag only
    // shows that the asynchronous click has been delivered.
    button.onClick = [&clicked] { clicked = true; };
    button.triggerClick();
    pumpUntil ([&clicked] { return clicked; }, 1000);
    button.onClick = nullptr;
}

// Deletes an editor the way a host does: the processor forgets it first.
void deleteEditor (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    // Called before the reset so the processor no longer refers to an editor that is being
    // destroyed.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

// Calls only the editor's own paint, into a fresh transparent 860 x 650 image; children such as
// the buttons and the panel are not drawn.
juce::Image paintEditorOnly (QuorvaneAudioProcessorEditor& editor)
{
    juce::Image image (juce::Image::ARGB, 860, 650, true);
    juce::Graphics g (image);
    editor.paint (g);
    return image;
}

bool isInk (juce::Colour c)
{
    return c.getBrightness() < 0.5f;
}

// Bounding box of the dark pixels in an area of an otherwise light picture; empty if none.
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area)
{
    // Each bound starts at the opposite edge, so the first dark pixel sets all four, and an area
    // with no dark pixels leaves left no less than right.
    int left = area.getRight(), right = area.getX(), top = area.getBottom(), bottom = area.getY();
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                left = juce::jmin (left, x);
                // The + 1 makes right and bottom exclusive, like Rectangle edges.
                right = juce::jmax (right, x + 1);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y + 1);
            }
    return left < right ? juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom) : juce::Rectangle<int>();
}
} // namespace

TEST (Editor, IsAFixedWindowWithThePanelInFrontOfTheSlotStrip)
{
    RecordedProcessor p;
    QuorvaneAudioProcessorEditor editor (p.processor);

    EXPECT_EQ (editor.getWidth(), 860);
    EXPECT_EQ (editor.getHeight(), 650);
    EXPECT_FALSE (editor.isResizable());
    EXPECT_EQ (editor.controlPanel.getBounds(), juce::Rectangle<int> (0, 0, 860, 50));
    EXPECT_TRUE (editor.controlPanel.isVisible());

    const int panelIndex = editor.getIndexOfChildComponent (&editor.controlPanel);
    for (int i = 0; i < p.processor.numSlotButtons; ++i)
    {
        auto* button = p.processor.slotButtons[i];
        // Traced: slot 7 starts at 20 + 714 = 734 and ends at 836, as checked below.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (20 + 102 * i, 110, 102, 102)) << "slot " << i;
        EXPECT_EQ (button->getParentComponent(), &editor);
        EXPECT_TRUE (button->isVisible());

        // Button 0 lies over button 1 and so on; the panel lies over all of them.
        const int index = editor.getIndexOfChildComponent (button);
        EXPECT_LT (index, panelIndex);
        if (i > 0)
        {
            EXPECT_LT (index, editor.getIndexOfChildComponent (p.processor.slotButtons[i - 1]));
        }
    }
    EXPECT_EQ (p.processor.slotButtons[7]->getRight(), 836);

    // The shown module's controls lie over everything.
    EXPECT_EQ (p.takeLog(), (Log { "show 0" }));
    // The last child is the frontmost one, where the control added with z-order 100 lands.
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), &p.modules[0]->control);
}

TEST (Editor, GivesEachSlotButtonItsModulesNameAndIcon)
{
    RecordedProcessor p;
    p.modules[3]->name = "preAmp";
    // A module icon is a DrawableButton whose normal image the editor copies onto the slot button.
    p.modules[3]->icon = std::make_unique<juce::DrawableButton> ("temp", juce::DrawableButton::ImageFitted);
    const auto icon = juce::Drawable::createFromImageData (Assets::preAmpIconImage, (size_t) Assets::preAmpIconImageSize);
    p.modules[3]->icon->setImages (icon.get());

    QuorvaneAudioProcessorEditor editor (p.processor);

    EXPECT_EQ (p.processor.slotButtons[3]->getButtonText(), "preAmp");
    EXPECT_NE (p.processor.slotButtons[3]->getNormalImage(), nullptr);
    // A slot whose module has no name keeps the default button text.
    EXPECT_EQ (p.processor.slotButtons[2]->getButtonText(), "lol");
}

TEST (Editor, PaintsBackgroundThenThePageThenTheCaptions)
{
    RecordedProcessor p;
    QuorvaneAudioProcessorEditor editor (p.processor);
    p.takeLog();

    const auto image = paintEditorOnly (editor);
    EXPECT_EQ (p.takeLog(), (Log { "paint 0" })) << "the page is painted once, with its background";

    // The page starts from an untouched context: its unset colour is opaque black.
    EXPECT_EQ (image.getPixelAt (10, 640), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (850, 400), juce::Colours::black);

    // The captions lie over the page (its top is white), in black, in their boxes only.
    EXPECT_TRUE (isInk (image.getPixelAt (0, 0)) == false);
    EXPECT_TRUE (inkBounds (image, { 0, 0, 860, 100 }).isEmpty()) << "nothing above the upper row";
    EXPECT_TRUE (inkBounds (image, { 0, 126, 860, 64 }).isEmpty()) << "nothing between the rows";
    EXPECT_TRUE (inkBounds (image, { 0, 220, 860, 80 }).isEmpty()) << "nothing below the lower row";
    testing_support::writePngIfFailed (image);
}

TEST (Editor, WithoutAPageTheBackgroundImageShows)
{
    RecordedProcessor p;
    // Setting nullptr empties slot 0, the slot shown at start.
    p.processor.modules.set (0, nullptr, true); // an empty slot paints nothing of its own
    QuorvaneAudioProcessorEditor editor (p.processor);

    const auto image = paintEditorOnly (editor);
    const auto background = juce::ImageCache::getFromMemory (Assets::editorBackgroundImage,
                                                             Assets::editorBackgroundImageSize);
    // The background must cover the whole editor for the point-by-point comparison to hold.
    ASSERT_EQ (background.getBounds(), juce::Rectangle<int> (0, 0, 860, 650));
    for (auto point : { juce::Point<int> (850, 640), juce::Point<int> (5, 400), juce::Point<int> (430, 600) })
        EXPECT_EQ (image.getPixelAt (point.x, point.y), background.getPixelAt (point.x, point.y)) << point.toString();
}

TEST (Editor, DrawsTheFourteenCaptionsInTheirBoxes)
{
    struct Caption
    {
        int x;
        bool upper, lower;
    };
    // Left edges of the eight slot columns, and whether each has a caption above and below: 2 + 1
    // + 1 + 5 x 2 = 14.
    const Caption captions[] = { { 20, true, true },   { 122, true, false }, { 224, false, true },
                                 { 326, true, true },  { 428, true, true },  { 530, true, true },
                                 { 633, true, true },  { 735, true, true } };

    RecordedProcessor p;
    QuorvaneAudioProcessorEditor editor (p.processor);
    const auto image = paintEditorOnly (editor);

    int drawn = 0;
    for (const auto& c : captions)
    {
        // The boxes lie in the bands the painting test leaves out: 100 to 126 above the buttons,
        // 190 to 220 below them.
        const juce::Rectangle<int> upperBox (c.x, 100, 102, 26), lowerBox (c.x, 190, 102, 30);
        const auto upper = inkBounds (image, upperBox);
        const auto lower = inkBounds (image, lowerBox);

        EXPECT_EQ (! upper.isEmpty(), c.upper) << "upper caption at " << c.x;
        EXPECT_EQ (! lower.isEmpty(), c.lower) << "lower caption at " << c.x;

        if (! upper.isEmpty())
        {
            ++drawn;
            // Centred to within 2 pixels; the upper caption's ink must reach to within 8 pixels of
            // its box bottom.
            EXPECT_NEAR (upper.getCentreX(), upperBox.getCentreX(), 2) << "centred, at " << c.x;
            EXPECT_GE (upper.getBottom(), upperBox.getBottom() - 8) << "bottom-aligned, at " << c.x;
        }

        if (! lower.isEmpty())
        {
            ++drawn;
            EXPECT_NEAR (lower.getCentreX(), lowerBox.getCentreX(), 2) << "centred, at " << c.x;
            // The lower caption's ink must start within 10 pixels of its box top.
            EXPECT_LE (lower.getY(), lowerBox.getY() + 10) << "top-aligned, at " << c.x;
        }
    }
    EXPECT_EQ (drawn, 14);
    testing_support::writePngIfFailed (image);
}

TEST (Editor, AClickOnSlotSixFromSlotZeroSwapsControlsAndPage)
{
    RecordedProcessor p;
    QuorvaneAudioProcessorEditor editor (p.processor);
    p.takeLog();

    click (*p.processor.slotButtons[6]);

    EXPECT_EQ (p.takeLog(), (Log { "hide 0", "show 6" }));
    EXPECT_EQ (p.processor.currentSlot, 6);
    EXPECT_EQ (p.modules[0]->control.getParentComponent(), nullptr);
    EXPECT_EQ (p.modules[6]->control.getParentComponent(), &editor);

    paintEditorOnly (editor);
    EXPECT_EQ (p.takeLog(), (Log { "paint 6" }));
}

TEST (Editor, AClickOnTheSlotShownShowsItAfresh)
{
    RecordedProcessor p;
    QuorvaneAudioProcessorEditor editor (p.processor);
    p.takeLog();

    click (*p.processor.slotButtons[0]);

    // A click on the slot already shown still hides it and shows it again.
    EXPECT_EQ (p.takeLog(), (Log { "hide 0", "show 0" }));
    EXPECT_EQ (p.processor.currentSlot, 0);
    EXPECT_EQ (p.modules[0]->control.getParentComponent(), &editor);
}

TEST (Editor, OpensOnTheRestoredSlotAndDistrustsOneOutOfRange)
{
    // Stored -1 and 8 lie outside the eight slots and fall back to 0, which is also written back
    // to currentSlot.
    for (const auto& [stored, shown] : { std::make_pair (4, 4), std::make_pair (-1, 0), std::make_pair (8, 0) })
    {
        RecordedProcessor p;
        p.processor.currentSlot = stored;
        QuorvaneAudioProcessorEditor editor (p.processor);

        EXPECT_EQ (p.processor.currentSlot, shown) << "stored " << stored;
        EXPECT_EQ (editor.getShownSlot(), shown);
        paintEditorOnly (editor);
        // Show comes before paint, and there is no hide because nothing was shown before.
        EXPECT_EQ (p.takeLog(), (Log { "show " + std::to_string (shown), "paint " + std::to_string (shown) }));
    }
}

TEST (Editor, FollowsACurrentSlotChangedUnderIt)
{
    RecordedProcessor p;
    QuorvaneAudioProcessorEditor editor (p.processor);
    p.takeLog();

    // As a state load does: the field changes, nobody tells the editor.
    p.processor.currentSlot = 4;
    // Nothing notifies the editor, so it must notice the change by itself while the message loop
    // runs; pumpUntil waits for that.
    ASSERT_TRUE (pumpUntil ([&editor] { return editor.getShownSlot() == 4; }, 1000));
    EXPECT_EQ (p.takeLog(), (Log { "hide 0", "show 4" }));
    EXPECT_EQ (p.modules[0]->control.getParentComponent(), nullptr);
    EXPECT_EQ (p.modules[4]->control.getParentComponent(), &editor);

    paintEditorOnly (editor);
    EXPECT_EQ (p.takeLog(), (Log { "paint 4" }));

    // A click afterwards detaches what is really attached.
    click (*p.processor.slotButtons[2]);
    // The hide goes to slot 4, the one attached after the outside change.
    EXPECT_EQ (p.takeLog(), (Log { "hide 4", "show 2" }));

    // Out of range, so the editor shows slot 0 and rewrites currentSlot.
    p.processor.currentSlot = 42;
    ASSERT_TRUE (pumpUntil ([&editor] { return editor.getShownSlot() == 0; }, 1000));
    EXPECT_EQ (p.processor.currentSlot, 0);
    EXPECT_EQ (p.takeLog(), (Log { "hide 2", "show 0" }));
}

TEST (Editor, EmptySlotsAreSkipped)
{
    RecordedProcessor p;
    p.processor.modules.set (5, nullptr, true);
    QuorvaneAudioProcessorEditor editor (p.processor);
    p.takeLog();

    click (*p.processor.slotButtons[5]);
    paintEditorOnly (editor);
    click (*p.processor.slotButtons[1]);

    // The log has no paint entry and no entry for slot 5: the empty slot is asked nothing, neither
    // to paint, show nor hide.
    EXPECT_EQ (p.takeLog(), (Log { "hide 0", "show 1" }));
    EXPECT_EQ (p.processor.currentSlot, 1);
}

TEST (Editor, ADeletedEditorLeavesButtonsAndControlsForTheNextOne)
{
    RecordedProcessor p;
    auto editor = std::make_unique<QuorvaneAudioProcessorEditor> (p.processor);
    click (*p.processor.slotButtons[3]);
    p.takeLog();

    // Destroyed without deleteEditor; the processor's buttons and the module's control must
    // outlive it, detached.
    editor.reset();

    EXPECT_EQ (p.takeLog(), Log {}) << "no hideControls on the way out";
    EXPECT_EQ (p.modules[3]->control.getParentComponent(), nullptr);
    for (int i = 0; i < p.processor.numSlotButtons; ++i)
        EXPECT_EQ (p.processor.slotButtons[i]->getParentComponent(), nullptr) << "slot " << i;

    // Nobody listens to the buttons any more.
    click (*p.processor.slotButtons[1]);
    EXPECT_EQ (p.takeLog(), Log {});
    // The ignored click leaves currentSlot at 3.
    EXPECT_EQ (p.processor.currentSlot, 3);

    editor = std::make_unique<QuorvaneAudioProcessorEditor> (p.processor);
    // The new editor shows the slot left in currentSlot and adopts every button again.
    EXPECT_EQ (p.takeLog(), (Log { "show 3" }));
    EXPECT_EQ (p.modules[3]->control.getParentComponent(), editor.get());
    for (int i = 0; i < p.processor.numSlotButtons; ++i)
        EXPECT_EQ (p.processor.slotButtons[i]->getParentComponent(), editor.get()) << "slot " << i;

    click (*p.processor.slotButtons[7]);
    EXPECT_EQ (p.takeLog(), (Log { "hide 3", "show 7" }));
}

// The real chain, page by page through the slot buttons: the pictures are kept for review.
TEST (Editor, RendersEveryPageOfTheRealChain)
{
    QuorvaneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    // The unique_ptr owns the returned editor until deleteEditor resets it.
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditorIfNeeded());
    auto* editor = dynamic_cast<QuorvaneAudioProcessorEditor*> (created.get());
    ASSERT_NE (editor, nullptr);

    for (int slot = 0; slot < QuorvaneAudioProcessor::numSlots; ++slot)
    {
        click (*processor.slotButtons[slot]);
        ASSERT_EQ (processor.currentSlot, slot);
        pumpMessageLoop (20); // the page's controls report their values back

        const auto image = testing_support::paintComponent (*editor);
        ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 860, 650));
        const auto file = testing_support::writePng (image, "pages/page-" + juce::String (slot) + ".png");
        EXPECT_GT (file.getSize(), 0) << file.getFullPathName();
    }

    deleteEditor (processor, created);
}

//==============================================================================
// JUCE's leak detector keeps one live-object count per class but shows it only at exit. The
// counter getter is private; naming it in an explicit instantiation is allowed (access is not
// checked there), which lets a test read the counts while it runs.
namespace
{
// Declares, for each Owner, a free function liveObjects that argument-dependent lookup finds
// through the tag; it has no body until a LiveCountReader for the same Owner is instantiated.
template <typename Owner>
struct LiveCountTag
{
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wnon-template-friend"
#endif
    friend int liveObjects (LiveCountTag);
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic pop
#endif
};

// counterGetter points at the private static getter; inside an explicit instantiation its access
// goes unchecked, and the friend defined here becomes the body of liveObjects for that Owner.
template <typename Owner, auto counterGetter>
struct LiveCountReader
{
    friend int liveObjects (LiveCountTag<Owner>) { return counterGetter().numObjects.get(); }
};

// One explicit instantiation per class whose count the tests read; repeating one for the same
// class would define liveObjects twice.
#define TARNWICK_COUNT_LIVE(Owner) \
    template struct LiveCountReader<Owner, &juce::LeakedObjectDetector<Owner>::getCounter>;

TARNWICK_COUNT_LIVE (QuorvaneAudioProcessor)
TARNWICK_COUNT_LIVE (QuorvaneAudioProcessorEditor)
TARNWICK_COUNT_LIVE (HoverButton)
TARNWICK_COUNT_LIVE (TotalSettingsControl)
TARNWICK_COUNT_LIVE (TotalSettingsControl::LevelMeter)
TARNWICK_COUNT_LIVE (AudioModule::defaultLookAndFeel)
TARNWICK_COUNT_LIVE (juce::Component)
TARNWICK_COUNT_LIVE (juce::LookAndFeel)
TARNWICK_COUNT_LIVE (juce::ComponentAnimator)
TARNWICK_COUNT_LIVE (juce::Drawable)

struct LiveObjects
{
    // Counts in a fixed order that the names in PrintTo follow; a new class must be added to both.
    static LiveObjects now()
    {
        return { { liveObjects (LiveCountTag<QuorvaneAudioProcessor>()),
                   liveObjects (LiveCountTag<QuorvaneAudioProcessorEditor>()),
                   liveObjects (LiveCountTag<HoverButton>()),
                   liveObjects (LiveCountTag<TotalSettingsControl>()),
                   liveObjects (LiveCountTag<TotalSettingsControl::LevelMeter>()),
                   liveObjects (LiveCountTag<AudioModule::defaultLookAndFeel>()),
                   liveObjects (LiveCountTag<juce::Component>()),
                   liveObjects (LiveCountTag<juce::LookAndFeel>()),
                   liveObjects (LiveCountTag<juce::ComponentAnimator>()),
                   liveObjects (LiveCountTag<juce::Drawable>()) } };
    }

    bool operator== (const LiveObjects& other) const { return counts == other.counts; }

    std::vector<int> counts;
};

// googletest finds this through argument-dependent lookup and uses it to print LiveObjects in
// failure messages.
void PrintTo (const LiveObjects& live, std::ostream* os)
{
    static const char* const names[] = { "processor", "editor", "HoverButton", "TotalSettingsControl", "LevelMeter",
                                         "defaultLookAndFeel", "Component", "LookAndFeel", "ComponentAnimator",
                                         "Drawable" };
    for (size_t i = 0; i < live.counts.size(); ++i)
        *os << names[i] << " " << live.counts[i] << ", ";
}

// One life of processor and editor as the standalone application runs it, then its "Reset to
// default state": delete the editor (the processor forgets it first), then the processor.
void runOneSession (int slotToVisit)
{
    // The processor is built through the plugin's factory function, as the standalone application
    // builds it.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    processor->setRateAndBufferSizeDetails (44100.0, 512);
    processor->prepareToPlay (44100.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    auto& ours = dynamic_cast<QuorvaneAudioProcessorEditor&> (*editor);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // Four blocks with rising left samples give the meters something to show.
    for (int i = 0; i < 4; ++i)
    {
        block.clear();
        block.setSample (0, 0, 0.1f * (float) (i + 1));
        block.setSample (1, 0, 0.2f);
        processor->processBlock (block, midi);
    }

    // Entering and leaving the panel around the click sets its hover-driven parts running before
    // teardown.
    ours.controlPanel.mouseEnter (testing_support::mouseEventFor (ours.controlPanel));
    click (*dynamic_cast<QuorvaneAudioProcessor&> (*processor).slotButtons[slotToVisit]);
    ours.controlPanel.mouseExit (testing_support::mouseEventFor (ours.controlPanel));
    pumpMessageLoop (120); // meters tick, fades run, the boxes report back

    // Editor first, then processor, in the order the reset uses.
    deleteEditor (*processor, editor);
    processor.reset();
    pumpMessageLoop (10);
}
} // namespace

TEST (Editor, TenResetsInARowLeaveNothingBehind)
{
#if ! JUCE_CHECK_MEMORY_LEAKS
    GTEST_SKIP() << "JUCE's leak detector is off in this build";
#endif
    runOneSession (0); // caches (images, fonts) fill on the first run
    const auto before = LiveObjects::now();

    for (int reset = 0; reset < 10; ++reset)
        runOneSession (reset % QuorvaneAudioProcessor::numSlots);

    // The whole set must match the baseline, and the four counts below must also be exactly zero.
    EXPECT_EQ (LiveObjects::now(), before);
    EXPECT_EQ (liveObjects (LiveCountTag<QuorvaneAudioProcessor>()), 0);
    EXPECT_EQ (liveObjects (LiveCountTag<QuorvaneAudioProcessorEditor>()), 0);
    EXPECT_EQ (liveObjects (LiveCountTag<HoverButton>()), 0);
    EXPECT_EQ (liveObjects (LiveCountTag<TotalSettingsControl::LevelMeter>()), 0);
}

TEST (Editor, LiveObjectCountsSeeAnEditorThatIsNotDeleted)
{
#if ! JUCE_CHECK_MEMORY_LEAKS
    GTEST_SKIP() << "JUCE's leak detector is off in this build";
#endif
    QuorvaneAudioProcessor processor;
    {
        QuorvaneAudioProcessorEditor first (processor); // JUCE's singletons come to life here
    }
    const auto before = LiveObjects::now();
    {
        QuorvaneAudioProcessorEditor editor (processor);
        EXPECT_EQ (liveObjects (LiveCountTag<QuorvaneAudioProcessorEditor>()), 1);
        // One editor brings exactly four level meters with it.
        EXPECT_EQ (liveObjects (LiveCountTag<TotalSettingsControl::LevelMeter>()), 4);
        EXPECT_FALSE (LiveObjects::now() == before);
    }
    EXPECT_EQ (LiveObjects::now(), before);
}
