/*
 * Drives a DrevanPowerAmp page the way a user would: clicking cabinet buttons and the load button,
 * turning knobs, dropping files and answering a stubbed file dialog. After each action it checks
 * the button marks, the module's atomic settings and what the convolution plays, by feeding blocks
 * through process. The helpers wait on the audio path until the wanted response length appears,
 * then compare the output for a single impulse with a normalised reference response. Picture tests
 * paint components into images and compare pixels with embedded assets. A parameterised suite
 * replays state loads through the processor, sometimes from another thread, and checks the grid
 * and refusal line on a buffered screen.
 */
#include "controls/EmbeddedAssets.h"
#include "core/QuorvaneAudioProcessor.h"
#include "core/StateBlock.h"
#include "modules/DrevanPowerAmp.h"
#include "support/CaptionInk.h"
#include "support/ImpulseFiles.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// String::fromUTF8 decodes the bytes as UTF-8, which the Cyrillic literals in this file need in
// order to compare equal to the module's texts.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// The expected button names in grid order. Sizing the array by numCabinets makes any extra entry a
// compile error. Some names hold embedded newlines and spaces, so every comparison is verbatim.
const char* const cabinetTexts[DrevanPowerAmp::numCabinets] = {
    "Вий", "Бес", "Мара", "Лихо одноглазое", "Чернобогъ", "Горыныч",
    "Леший", "Навь", "Злостная нечисть", "Болотный \n черт", "Вселенская тьма", "Без\nназвания",
};

// The text a marked button carries: its name, a line with the selection word, and the length in
// parentheses. For example, cabinet 7 at 1000 gives the name, a newline, the selection line, a
// newline and "(1000)", the same layout markSelected produces in the picture test.
juce::String markedText (int cabinet, int length)
{
    return utf8 (cabinetTexts[cabinet]) + "\n" + utf8 ("(выбрано)") + "\n(" + juce::String (length) + ")";
}

void click (juce::Button& button)
{
    // JUCE's triggerClick posts the click as a message, so the listeners run only once the loop is
    // pumped; the checks after click depend on that.
    button.triggerClick();
    testing_support::pumpMessageLoop (20);
}

// Plays silence until the convolution holds a response of the given length, then past the
// cross-fade, so a click afterwards hears only the new response.
bool processUntilResponseSize (DrevanPowerAmp& amp, int size)
{
    // Blocks are stereo and 512 frames, matching the block size given to prepare in the fixture.
    juce::AudioBuffer<float> block (2, 512);
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    int blocksAfter = 0;
    // blocksAfter counts blocks whose reported size matches, and a non-matching block does not
    // reset it. Success therefore needs 12 matching blocks (12 × 512 = 6144 frames), enough to run
    // past the cross-fade.
    while (blocksAfter < 12)
    {
        // Gives up after ten seconds, so a load that never arrives fails the ASSERT instead of
        // hanging the test.
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        block.clear();
        amp.process (block);
        if (amp.getCurrentIRSize() == size)
            ++blocksAfter;
        else
            juce::Thread::sleep (1);
    }
    return true;
}

// The first samples the module makes of a click, against the normalised response.
::testing::AssertionResult playsResponse (DrevanPowerAmp& amp, const juce::AudioBuffer<float>& response)
{
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    // A unit impulse at frame 0 of both channels, so the output block is the first 512 frames of
    // the response that is playing.
    block.setSample (0, 0, 1.0f);
    block.setSample (1, 0, 1.0f);
    amp.process (block);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < juce::jmin (512, response.getNumSamples()); ++i)
            if (std::abs (block.getSample (ch, i) - response.getSample (juce::jmin (ch, response.getNumChannels() - 1), i)) > 2.0e-5f)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i;
    return ::testing::AssertionSuccess();
}

juce::AudioBuffer<float> cabinetResponse (const DrevanPowerAmp& amp, int cabinet, int size)
{
    // Takes the cabinet's embedded bytes straight from the module's table, so the reference comes
    // from the same data the module loads.
    const auto& entry = amp.cabinetImpulses[(size_t) cabinet];
    return testing_support::readNormalisedResponse (entry.data, entry.size, size);
}

// Each test gets an 860×650 editor and a module prepared at 44.1 kHz, with 512-frame blocks and
// two channels, and shown on that editor. The file dialog is replaced by a lambda that returns
// dialogAnswer, so a test sets the answer before clicking the load button. An empty File plays the
// part of a cancelled dialog.
class PowerAmpPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setSize (860, 650);
        // The lambda reads dialogAnswer when the dialog is asked for, not at SetUp, so later
        // assignments in a test take effect.
        amp.chooseImpulseFile = [this] { return dialogAnswer; };
        amp.prepare ({ 44100.0, 512, 2 });
        amp.showControls (editor);
        // Pumps the loop so that work showControls posts, such as knob values, has run before any
        // test checks it.
        testing_support::pumpMessageLoop (10);
    }

    // The cabinet buttons' texts, for comparing marks at a glance.
    juce::StringArray buttonTexts()
    {
        juce::StringArray texts;
        for (auto& button : amp.cabButtons)
            texts.add (button.getButtonText());
        return texts;
    }

    // The default -1 matches no index, so every button shows its plain name; tests use this when a
    // user's file is playing. The default length 1024 is the module's starting length.
    juce::StringArray plainTexts (int markedCabinet = -1, int length = 1024)
    {
        juce::StringArray texts;
        for (int i = 0; i < DrevanPowerAmp::numCabinets; ++i)
            texts.add (i == markedCabinet ? markedText (i, length) : utf8 (cabinetTexts[i]));
        return texts;
    }

    void drop (const juce::StringArray& paths)
    {
        // Calls the drop target's callback directly, skipping isInterestedInFileDrag, so
        // filesDropped's own filtering is what gets tested.
        amp.dropZone.filesDropped (paths, 10, 10);
    }

    juce::File goodFile (const juce::String& name, int seed)
    {
        // Writes two-channel decaying noise, 3000 frames long. Different seeds give different
        // responses, so playsResponse can tell which file is playing.
        return testing_support::writeWav (folder.file (name), testing_support::makeDecayingNoise (2, 3000, seed));
    }

    testing_support::TemporaryFolder folder;
    juce::Component editor;
    DrevanPowerAmp amp;
    juce::File dialogAnswer;
};
} // namespace

//==============================================================================
TEST_F (PowerAmpPage, GridHoldsTwelveCabinetsWithCabinetZeroMarked)
{
    // Before any click, cabinet 0 is marked at the default length of 1024.
    EXPECT_EQ (buttonTexts(), plainTexts (0, 1024));

    for (int i = 0; i < DrevanPowerAmp::numCabinets; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (DrevanPowerAmp::cabinetName (i), utf8 (cabinetTexts[i]));
        EXPECT_EQ (amp.cabButtons[(size_t) i].getParentComponent(), &amp.cabGrid);
        // Buttons are 90 pixels on a 95-pixel pitch, three to a row. For example, i = 4 lands in
        // column 1, row 1, at (95, 95, 90, 90), and i = 11 lands at (190, 285).
        EXPECT_EQ (amp.cabButtons[(size_t) i].getBounds(), juce::Rectangle<int> (95 * (i % 3), 95 * (i / 3), 90, 90));
        EXPECT_TRUE (amp.cabButtons[(size_t) i].isVisible());
    }

    EXPECT_EQ (amp.cabGrid.getWidth(), 290);
    // The grid is 380 tall, taller than the 270-pixel viewport, so only the vertical scroll bar
    // should appear.
    EXPECT_EQ (amp.cabGrid.getHeight(), 380);
    EXPECT_EQ (amp.cabViewport.getViewedComponent(), &amp.cabGrid);
    EXPECT_EQ (amp.cabViewport.getBounds(), juce::Rectangle<int> (80, 380, 290, 270));
    EXPECT_TRUE (amp.cabViewport.getVerticalScrollBar().isVisible()) << "four rows do not fit in 270 pixels";
    EXPECT_FALSE (amp.cabViewport.getHorizontalScrollBar().isVisible());
    EXPECT_EQ (amp.lookAndFeel.findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xff451210));
    // The viewport uses the module's own look-and-feel, which is where the thumb colour checked
    // above comes from.
    EXPECT_EQ (&amp.cabViewport.getLookAndFeel(), &amp.lookAndFeel);
}

TEST_F (PowerAmpPage, CabinetClicksMoveTheMarkAndTheLengthAppliesAtTheNextLoad)
{
    // Every load in this test has a length of its own, so the wait below can tell them apart.
    amp.lengthSlider.setValue (1000.0, juce::sendNotificationSync);
    click (amp.cabButtons[7]);
    EXPECT_EQ (amp.selectedCab.load(), 7);
    EXPECT_EQ (buttonTexts(), plainTexts (7, 1000));
    ASSERT_TRUE (processUntilResponseSize (amp, 1000));
    EXPECT_TRUE (playsResponse (amp, cabinetResponse (amp, 7, 1000)));

    amp.lengthSlider.setValue (2048.0, juce::sendNotificationSync);
    // The knob stores its value at once and updates its label, but leaves the marked length alone.
    EXPECT_EQ (amp.irLengthSamples.load(), 2048);
    EXPECT_EQ (amp.lengthLabel.getText(), utf8 ("длина\n2048\nсэмплов"));
    EXPECT_EQ (buttonTexts(), plainTexts (7, 1000)) << "the mark shows what was loaded";
    // Twenty waits with 2 ms pauses between them check that the response stays at 1000 over time.
    // A reload would change the size, and the wait would time out.
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE (processUntilResponseSize (amp, 1000)) << "the knob alone reloads nothing";
        juce::Thread::sleep (2);
    }

    // Clicking the already selected cabinet loads it again, now at the knob's current length.
    click (amp.cabButtons[7]);
    EXPECT_EQ (buttonTexts(), plainTexts (7, 2048));
    ASSERT_TRUE (processUntilResponseSize (amp, 2048));
    EXPECT_TRUE (playsResponse (amp, cabinetResponse (amp, 7, 2048)));

    click (amp.cabButtons[5]);
    EXPECT_EQ (amp.selectedCab.load(), 5);
    EXPECT_EQ (buttonTexts(), plainTexts (5, 2048));
    // The mark shows the requested 2048, but the response is only 1024 frames long, because
    // cabinet 5 holds no more than that.
    ASSERT_TRUE (processUntilResponseSize (amp, 1024)) << "cabinet 5 is 1024 frames long";
    EXPECT_TRUE (playsResponse (amp, cabinetResponse (amp, 5, 1024)));
}

TEST_F (PowerAmpPage, ALoadTakesTheLengthTheMarkShows)
{
    // The knob moves before the audio thread has acted on the click: the click's length counts.
    amp.lengthSlider.setValue (1200.0, juce::sendNotificationSync);
    click (amp.cabButtons[3]);
    // Moving the knob straight after the click changes neither the mark nor the length that gets
    // loaded; both keep the 1200 captured when the click ran.
    amp.lengthSlider.setValue (3000.0, juce::sendNotificationSync);
    EXPECT_EQ (buttonTexts(), plainTexts (3, 1200));
    ASSERT_TRUE (processUntilResponseSize (amp, 1200));
    EXPECT_TRUE (playsResponse (amp, cabinetResponse (amp, 3, 1200)));
}

TEST_F (PowerAmpPage, DialogFileIsLoadedAndUnmarksEveryCabinet)
{
    const auto file = goodFile ("chosen.wav", 21);
    amp.lengthSlider.setValue (1500.0, juce::sendNotificationSync);

    dialogAnswer = file;
    click (amp.loadButton);
    // A user's file sets selectedCab to -1 and records its path, and every cabinet loses its mark.
    EXPECT_EQ (amp.selectedCab.load(), -1);
    EXPECT_EQ (amp.userIrPath, file);
    EXPECT_EQ (buttonTexts(), plainTexts());
    ASSERT_TRUE (processUntilResponseSize (amp, 1500));
    // The reference is read from the chosen file itself, cut to 1500 frames and normalised the
    // same way.
    EXPECT_TRUE (playsResponse (amp, testing_support::readNormalisedResponse (file, 1500)));

    // A cancelled dialog changes nothing.
    click (amp.cabButtons[2]);
    dialogAnswer = juce::File();
    click (amp.loadButton);
    // The cancelled dialog keeps cabinet 2 selected and leaves userIrPath untouched, even though a
    // cabinet is what plays.
    EXPECT_EQ (amp.selectedCab.load(), 2);
    EXPECT_EQ (amp.userIrPath, file);
    // Cabinet 2 was marked with the length current at its click, 1500.
    EXPECT_EQ (buttonTexts(), plainTexts (2, 1500));
}

TEST_F (PowerAmpPage, DropZoneWantsPathsHoldingLowerCaseWav)
{
    struct Case { juce::StringArray paths; bool wanted; };
    // The cases show a case-sensitive search for ".wav" anywhere in any listed path. A ".wav.bak"
    // name and a "set.wavs" folder both qualify, upper and mixed case do not, one match among
    // several paths is enough, and an empty list is never wanted.
    const Case cases[] = {
        { { "/music/cab.wav" }, true },
        { { "/music/cab.WAV" }, false },
        { { "/music/cab.Wav" }, false },
        { { "/music/cab.wav.bak" }, true },
        { { "/music/set.wavs/cab.mp3" }, true },
        { { "/music/cab.mp3", "/music/cab.wav" }, true },
        { { "/music/cab.mp3", "/music/cab.aiff" }, false },
        { {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (amp.dropZone.isInterestedInFileDrag (c.paths), c.wanted) << c.paths.joinIntoString (" | ");
}

TEST_F (PowerAmpPage, DropLoadsTheFirstWavInTheList)
{
    const auto first = goodFile ("first.wav", 1);
    const auto second = goodFile ("second.wav", 2);
    const auto mp3 = folder.file ("song.mp3");
    mp3.replaceWithText ("not audio");

    // The mp3 is skipped and the first path holding ".wav" is loaded, which unmarks the cabinet
    // that was playing.
    drop ({ mp3.getFullPathName(), second.getFullPathName() });
    EXPECT_EQ (amp.userIrPath, second);
    EXPECT_EQ (amp.selectedCab.load(), -1);
    EXPECT_EQ (buttonTexts(), plainTexts());

    drop ({ first.getFullPathName(), second.getFullPathName() });
    EXPECT_EQ (amp.userIrPath, first);

    amp.lengthSlider.setValue (1300.0, juce::sendNotificationSync);
    // Dropping the same file again reloads it, this time at the knob's new length of 1300.
    drop ({ first.getFullPathName() });
    ASSERT_TRUE (processUntilResponseSize (amp, 1300));
    EXPECT_TRUE (playsResponse (amp, testing_support::readNormalisedResponse (first, 1300)));

    // Upper case is not taken, whatever the file holds.
    const auto upper = goodFile ("LOUD.WAV", 3);
    // filesDropped applies the same case-sensitive rule as the interest test, so the upper-case
    // name is ignored and the earlier file stays.
    drop ({ upper.getFullPathName() });
    EXPECT_EQ (amp.userIrPath, first);
}

// Anything that is not a regular file is refused like a file that cannot be played: the
// previous impulse keeps playing and keeps its mark.
TEST_F (PowerAmpPage, DroppedFolderNamedLikeAWavIsRefusedAndThePreviousImpulseKeepsPlaying)
{
    // Cabinet 4 is loaded at the default 1024. The knob then moves to 900 before the refused drop.
    click (amp.cabButtons[4]);
    const auto folderNamedLikeAWav = folder.file ("x.wav");
    folderNamedLikeAWav.createDirectory();
    amp.lengthSlider.setValue (900.0, juce::sendNotificationSync);

    drop ({ folderNamedLikeAWav.getFullPathName() });
    EXPECT_EQ (amp.selectedCab.load(), 4);
    // After the refusal, cabinet 4 is marked again, now with the knob's current length of 900, and
    // 900 is also what then plays.
    EXPECT_EQ (buttonTexts(), plainTexts (4, 900));
    ASSERT_TRUE (processUntilResponseSize (amp, 900));
    EXPECT_TRUE (playsResponse (amp, cabinetResponse (amp, 4, 900)));

    // While a file of the user's plays, the same: that file stays, no cabinet is marked.
    const auto file = goodFile ("mine.wav", 8);
    drop ({ file.getFullPathName() });
    // The folder is refused while the user's file plays, so the user's file is reloaded instead of
    // falling back to a cabinet.
    drop ({ folderNamedLikeAWav.getFullPathName() });
    EXPECT_EQ (amp.selectedCab.load(), -1);
    EXPECT_EQ (amp.userIrPath, file);
    EXPECT_EQ (buttonTexts(), plainTexts());
    // The same length as before: the block that hands the file over, then time for JUCE's loader.
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    // Cabinet 4 already played at 900, so a bare wait for size 900 could pass on the old response.
    // This block and the sleep first let the reload of the user's file take its place.
    amp.process (silence);
    juce::Thread::sleep (100);
    ASSERT_TRUE (processUntilResponseSize (amp, 900));
    EXPECT_TRUE (playsResponse (amp, testing_support::readNormalisedResponse (file, 900)));
}

TEST_F (PowerAmpPage, UndecodableDropKeepsThePreviousCabinetPlayingAndMarked)
{
    click (amp.cabButtons[5]);
    const auto bad = folder.file ("broken.wav");
    bad.replaceWithText ("RIFF but not really");
    amp.lengthSlider.setValue (777.0, juce::sendNotificationSync);

    // Text starting with RIFF fails decoding. The module keeps cabinet 5 and re-marks it at the
    // knob's current 777.
    drop ({ bad.getFullPathName() });
    EXPECT_EQ (amp.selectedCab.load(), 5);
    EXPECT_EQ (buttonTexts(), plainTexts (5, 777));
    ASSERT_TRUE (processUntilResponseSize (amp, 777));
    EXPECT_TRUE (playsResponse (amp, cabinetResponse (amp, 5, 777)));

    // Through the dialog the same.
    dialogAnswer = bad;
    // The dialog's answer goes through the same refusal path as a drop.
    click (amp.loadButton);
    EXPECT_EQ (amp.selectedCab.load(), 5);
    EXPECT_EQ (buttonTexts(), plainTexts (5, 777));
}

TEST_F (PowerAmpPage, AfterAStateLoadTheNextShowingMarksWhatIsSelected)
{
    amp.hideControls (editor);

    // The state block writes the settings directly; nothing is marked on that path...
    amp.selectedCab = 3;
    amp.irLengthSamples = 2048;
    EXPECT_EQ (buttonTexts(), plainTexts (0, 1024));

    // ...until the page is shown again.
    amp.showControls (editor);
    EXPECT_EQ (buttonTexts(), plainTexts (3, 2048));
    testing_support::pumpMessageLoop (20);
    EXPECT_EQ (amp.lengthSlider.getValue(), 2048.0);

    const auto file = goodFile ("stored.wav", 5);
    amp.hideControls (editor);
    amp.selectedCab = -1;
    // With selectedCab at -1 and a stored path, showing the page marks nothing.
    amp.userIrPath = file;
    amp.showControls (editor);
    EXPECT_EQ (buttonTexts(), plainTexts());

    // A stored cabinet the table lacks shows what will play: cabinet 0.
    amp.hideControls (editor);
    // An index past the table is shown as cabinet 0, keeping the stored length of 2048.
    amp.selectedCab = 40;
    amp.showControls (editor);
    EXPECT_EQ (buttonTexts(), plainTexts (0, 2048));
}

TEST_F (PowerAmpPage, LabelsShowTheSettings)
{
    EXPECT_EQ (amp.lengthLabel.getText(), utf8 ("длина\n1024\nсэмплов"));
    EXPECT_EQ (amp.lowCutLabel.getText(), utf8 ("300 Гц"));
    EXPECT_EQ (amp.highCutLabel.getText(), utf8 ("6000 Гц"));

    amp.lowCutSlider.setValue (299.9, juce::sendNotificationSync);
    // The knob's double value is stored as a float, so 299.9 compares equal to 299.9f.
    EXPECT_EQ (amp.lowCutHz.load(), 299.9f);
    // The labels drop the fraction rather than round it: 299.9 shows as 299, and 12345.6 shows as
    // 12345.
    EXPECT_EQ (amp.lowCutLabel.getText(), utf8 ("299 Гц"));

    amp.highCutSlider.setValue (12345.6, juce::sendNotificationSync);
    EXPECT_EQ (amp.highCutLabel.getText(), utf8 ("12345 Гц"));

    amp.lengthSlider.setValue (100.9, juce::sendNotificationSync);
    // The length is stored as a whole number, with the fraction dropped: 100.9 becomes 100.
    EXPECT_EQ (amp.irLengthSamples.load(), 100);
    EXPECT_EQ (amp.lengthLabel.getText(), utf8 ("длина\n100\nсэмплов"));
}

TEST_F (PowerAmpPage, CutKnobsRecomputeBothFiltersAtTheNextBlock)
{
    amp.highCutSlider.setValue (10000.0, juce::sendNotificationSync);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    // The new cut-off takes effect only at the next processed block, which recomputes both
    // filters.
    amp.process (block);
    // The coefficient is the pre-warped tan(pi·fc/fs), computed in double and then cast, so exact
    // equality holds only if the module computes it in the same order.
    EXPECT_EQ (amp.highCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 10000.0 / 44100.0));
    // The low cut at its default 300 Hz is recomputed in the same block, even though only the high
    // cut's knob moved.
    EXPECT_EQ (amp.lowCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 300.0 / 44100.0));
}

TEST_F (PowerAmpPage, FilterSwitchTurnsTheFiltersAndTheLampOn)
{
    EXPECT_FALSE (amp.filterSwitch.state);
    EXPECT_FALSE (amp.filterLamp.state);

    // One click sets filtersOn and updates both the switch's state and the lamp's state.
    click (amp.filterSwitch);
    EXPECT_TRUE (amp.filtersOn.load());
    EXPECT_TRUE (amp.filterSwitch.state);
    EXPECT_TRUE (amp.filterLamp.state);

    click (amp.filterSwitch);
    EXPECT_FALSE (amp.filtersOn.load());
    EXPECT_FALSE (amp.filterSwitch.state);
    EXPECT_FALSE (amp.filterLamp.state);
}

TEST_F (PowerAmpPage, HidingAndShowingRestoresEveryControlWithTheCurrentSettings)
{
    // The controls listed in the same order as the expected bounds below. For example, the length
    // knob sits at (730, 430, 60, 60) and the drop zone at (620, 430, 100, 100).
    std::vector<juce::Component*> controls { &amp.lengthSlider, &amp.loadButton, &amp.cabViewport, &amp.dropZone,
                                             &amp.lengthLabel, &amp.infoLink, &amp.filterLamp, &amp.filterSwitch,
                                             &amp.lowCutLabel, &amp.highCutLabel, &amp.lowCutSlider, &amp.highCutSlider };
    const std::vector<juce::Rectangle<int>> bounds {
        { 730, 430, 60, 60 }, { 510, 430, 100, 100 }, { 80, 380, 290, 270 }, { 620, 430, 100, 100 },
        { 720, 480, 80, 60 }, { 510, 620, 270, 30 },  { 746, 535, 35, 35 },  { 742, 564, 35, 59 },
        { 510, 600, 70, 20 }, { 627, 600, 70, 20 },   { 570, 565, 60, 60 },  { 687, 565, 60, 60 },
    };

    amp.hideControls (editor);
    // Hiding removes every control from the editor, not just making them invisible.
    for (auto* control : controls)
        EXPECT_EQ (control->getParentComponent(), nullptr);

    // Settings changed while hidden must reach the knobs, labels, switch and lamp when the page is
    // shown again.
    amp.filtersOn = true;
    amp.lowCutHz = 450.0f;
    amp.highCutHz = 7000.0f;
    amp.irLengthSamples = 3000;
    amp.showControls (editor);
    testing_support::pumpMessageLoop (20);

    // Exactly twelve children means showControls adds nothing beyond these controls.
    EXPECT_EQ (editor.getNumChildComponents(), (int) controls.size());
    for (size_t i = 0; i < controls.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (controls[i]->getParentComponent(), &editor);
        EXPECT_TRUE (controls[i]->isVisible());
        EXPECT_EQ (controls[i]->getBounds(), bounds[i]);
    }

    struct Knob { juce::Slider& slider; double minimum, maximum, value; };
    // The expected ranges: length 8 to 4096 frames, low cut 1 to 1000 Hz, high cut 4000 to 16000
    // Hz.
    for (const auto& knob : { Knob { amp.lengthSlider, 8.0, 4096.0, 3000.0 }, Knob { amp.lowCutSlider, 1.0, 1000.0, 450.0 },
                              Knob { amp.highCutSlider, 4000.0, 16000.0, 7000.0 } })
    {
        EXPECT_EQ (knob.slider.getMinimum(), knob.minimum);
        EXPECT_EQ (knob.slider.getMaximum(), knob.maximum);
        EXPECT_EQ (knob.slider.getValue(), knob.value);
        EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::Rotary);
        EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&knob.slider.getLookAndFeel(), &amp.lookAndFeel);
    }

    EXPECT_TRUE (amp.filterSwitch.state);
    EXPECT_TRUE (amp.filterLamp.state);
    EXPECT_EQ (amp.lengthLabel.getText(), utf8 ("длина\n3000\nсэмплов"));
    EXPECT_EQ (amp.lowCutLabel.getText(), utf8 ("450 Гц"));
    EXPECT_EQ (amp.highCutLabel.getText(), utf8 ("7000 Гц"));
    EXPECT_EQ (amp.lengthLabel.findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (amp.lengthLabel.getJustificationType(), juce::Justification::centredTop);
    EXPECT_EQ (amp.loadButton.getButtonText(), utf8 ("нажмите чтобы загрузить импульс"));
    EXPECT_EQ (amp.infoLink.getButtonText(), utf8 ("получить информацию об импульсах"));
    // The link is the site address constant plus a fixed query and fragment.
    EXPECT_EQ (amp.infoLink.getURL().toString (false), juce::String (DrevanPowerAmp::makerSiteAddress) + "/?lang=RUS#p_links");

    // A second showing registers each listener once: one click, one toggle.
    amp.hideControls (editor);
    amp.showControls (editor);
    // filtersOn was true, so a single click must leave it false. A listener registered twice would
    // toggle it twice and leave it true.
    click (amp.filterSwitch);
    EXPECT_FALSE (amp.filtersOn.load());
}

TEST_F (PowerAmpPage, KnobMovedByAStateLoadClampsToItsRange)
{
    amp.hideControls (editor);
    amp.irLengthSamples = 0; // the whole response: the knob cannot show it and stores its minimum
    amp.showControls (editor);
    testing_support::pumpMessageLoop (20);
    // The knob clamps 0 up to its minimum of 8, and its callback writes that 8 back into
    // irLengthSamples once the loop has run.
    EXPECT_EQ (amp.irLengthSamples.load(), 8);
}

//==============================================================================
// Pictures: what the buttons, the drop zone and the page draw.
namespace
{
juce::Image frameImage (bool hover)
{
    // Both frame pictures come through JUCE's ImageCache, which decodes the embedded bytes once
    // and reuses the image afterwards.
    return hover ? juce::ImageCache::getFromMemory (Assets::buttonFrameHoverImage, Assets::buttonFrameHoverImageSize)
                 : juce::ImageCache::getFromMemory (Assets::buttonFrameImage, Assets::buttonFrameImageSize);
}

// Walks a's size and compares exact ARGB values, so b must be at least as large as a.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++count;
    return count;
}

// Passes the shared helper a fixed darkness threshold of 0.2, counting pixels within the given
// area only.
int darkPixels (const juce::Image& image, juce::Rectangle<int> area) { return testing_support::darkPixels (image, area, 0.2f); }

using testing_support::mouseEventFor;
} // namespace

TEST (DrevanPowerAmpPictures, CabinetButtonDrawsItsFrameAndLightsItWhileHovered)
{
    DrevanPowerAmp::CabButton button;
    button.setSize (90, 90);
    const auto frame = frameImage (false);
    ASSERT_EQ (frame.getWidth(), 90);

    auto picture = testing_support::paintComponent (button);
    // With no text, the unhovered button is exactly its frame picture, down to every pixel.
    EXPECT_EQ (differingPixels (picture, frame), 0);

    // Entering sets the hovered flag, and the next paint swaps in the lit frame.
    button.mouseEnter (mouseEventFor (button));
    EXPECT_TRUE (button.hovered);
    picture = testing_support::paintComponent (button);
    EXPECT_EQ (differingPixels (picture, frameImage (true)), 0);
    testing_support::writePngIfFailed (picture, "hovered");

    button.mouseExit (mouseEventFor (button));
    EXPECT_FALSE (button.hovered);
    EXPECT_EQ (differingPixels (testing_support::paintComponent (button), frame), 0);

    // The text goes on top, in black, inside the frame's 4-pixel margin.
    button.setButtonText (utf8 ("Вий"));
    picture = testing_support::paintComponent (button);
    // More than 20 dark pixels inside the 4-pixel margin shows the text was drawn over the frame.
    EXPECT_GT (darkPixels (picture, { 4, 4, 82, 82 }), 20);
    testing_support::writePngIfFailed (picture, "with text");
}

TEST (DrevanPowerAmpPictures, MarkAddsTwoLinesAndClearingPutsTheNameBack)
{
    DrevanPowerAmp::CabButton button;
    button.setButtonText (utf8 ("Навь"));
    button.markSelected (4096);
    EXPECT_EQ (button.getButtonText(), utf8 ("Навь\n(выбрано)\n(4096)"));
    // Marking again at the same length leaves the text unchanged, and a new length replaces the
    // old line instead of adding one.
    button.markSelected (4096);
    EXPECT_EQ (button.getButtonText(), utf8 ("Навь\n(выбрано)\n(4096)"));
    button.markSelected (16);
    EXPECT_EQ (button.getButtonText(), utf8 ("Навь\n(выбрано)\n(16)"));
    button.clearMark();
    EXPECT_EQ (button.getButtonText(), utf8 ("Навь"));
    // Clearing twice is harmless: the plain name stays.
    button.clearMark();
    EXPECT_EQ (button.getButtonText(), utf8 ("Навь"));
}

TEST (DrevanPowerAmpPictures, PageDrawsItsPictureAndCaptions)
{
    DrevanPowerAmp amp;
    const auto background = juce::ImageCache::getFromMemory (Assets::powerAmpPageImage, Assets::powerAmpPageImageSize);

    juce::Image page (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (page);
        // paintPage with false draws the background picture as well as the captions.
        amp.paintPage (false, g);
    }
    // Away from the captions the page is its picture.
    for (auto point : { juce::Point<int> (10, 10), juce::Point<int> (430, 300), juce::Point<int> (850, 640) })
        EXPECT_EQ (page.getPixelAt (point.x, point.y), background.getPixelAt (point.x, point.y));

    juce::Image captionsOnly (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (captionsOnly);
        amp.paintPage (true, g);
    }
    // paintPage with true draws only the captions onto a transparent image, so this point away
    // from them stays fully transparent.
    EXPECT_EQ (captionsOnly.getPixelAt (430, 300).getAlpha(), 0);
    for (auto area : { juce::Rectangle<int> (495, 390, 290, 30), juce::Rectangle<int> (80, 340, 290, 30),
                       juce::Rectangle<int> (510, 535, 270, 30), juce::Rectangle<int> (510, 550, 70, 60),
                       juce::Rectangle<int> (627, 550, 70, 60) })
        EXPECT_GT (darkPixels (captionsOnly, area), 20) << area.toString();

    // Nothing is drawn outside the five caption boxes.
    const juce::Rectangle<int> boxes[] = { { 495, 390, 290, 30 }, { 80, 340, 290, 30 }, { 510, 535, 270, 30 },
                                           { 510, 550, 70, 60 }, { 627, 550, 70, 60 } };
    int strayPixels = 0;
    for (int y = 0; y < 650; ++y)
        for (int x = 0; x < 860; ++x)
            if (captionsOnly.getPixelAt (x, y).getAlpha() != 0
                && std::none_of (std::begin (boxes), std::end (boxes), [x, y] (auto box) { return box.expanded (2).contains (x, y); }))
                ++strayPixels;
    EXPECT_EQ (strayPixels, 0);
    testing_support::writePngIfFailed (captionsOnly, "captions");
}

TEST (DrevanPowerAmpPictures, DropZoneDrawsTheFrameAndItsInvitation)
{
    DrevanPowerAmp amp;
    amp.dropZone.setSize (100, 100);
    const auto picture = testing_support::paintComponent (amp.dropZone);
    // The invitation text must leave dark pixels inside the 4-pixel margin.
    EXPECT_GT (darkPixels (picture, { 4, 4, 92, 92 }), 20);

    int framePixels = 0;
    for (int i = 0; i < 100; ++i)
        if (picture.getPixelAt (i, 1).getAlpha() > 0 || picture.getPixelAt (1, i).getAlpha() > 0)
            ++framePixels;
    EXPECT_GT (framePixels, 0) << "the frame runs along the edges";
    testing_support::writePngIfFailed (picture, "drop zone");
}

// Each kind of refusal gives its own reason: a file the program may not read is not "not a file",
// a file that fails to read is not a damaged one, and a rate is not an encoding. (The reader's
// tests say which files meet which refusal; this one needs no file the tests may not read.)
TEST (DrevanPowerAmpRefusalLine, EachKindOfRefusalGivesItsOwnReason)
{
    using Refusal = ImpulseFileReader::Refusal;
    using LayoutRefusal = WaveFileLayout::Refusal;
    testing_support::TemporaryFolder folder;
    const auto existing = testing_support::writeWav (folder.file ("cab.wav"), testing_support::makeDecayingNoise (1, 100, 3));

    // Eight pairs of refusal and layout refusal. The three notAUsableWave entries differ only in
    // their layout refusal, so the notice must use that detail too.
    const std::pair<Refusal, LayoutRefusal> kinds[] = {
        { Refusal::notARegularFile, LayoutRefusal::none },     { Refusal::accessDenied, LayoutRefusal::none },
        { Refusal::unreadable, LayoutRefusal::readFailed },     { Refusal::notAUsableWave, LayoutRefusal::notRiffWave },
        { Refusal::notAUsableWave, LayoutRefusal::chunkPastEnd }, { Refusal::notAUsableWave, LayoutRefusal::unsupportedEncoding },
        { Refusal::rateOutOfRange, LayoutRefusal::none },      { Refusal::nonFiniteSample, LayoutRefusal::none },
    };

    juce::StringArray lines;
    for (const auto& [refusal, layoutRefusal] : kinds)
    {
        ImpulseFileReader::Result refused;
        refused.refusal = refusal;
        refused.layoutRefusal = layoutRefusal;
        // Each refusal is built by hand and checked against an existing file, so no test file
        // needs to be unreadable.
        const auto line = DrevanPowerAmp::refusalNoticeFor (refused, existing);
        EXPECT_TRUE (line.startsWith (utf8 ("Файл не загружен: "))) << line;
        // Each line is compared with all earlier ones, so any two kinds sharing a text fail.
        EXPECT_FALSE (lines.contains (line)) << line << " says two kinds of refusal";
        lines.add (line);
    }
}

TEST (DrevanPowerAmpPictures, WholePageWithItsControls)
{
    // A picture of the page as the editor shows it, for a person to look at.
    struct PageHolder : juce::Component
    {
        explicit PageHolder (DrevanPowerAmp& a) : amp (a) {}
        void paint (juce::Graphics& g) override { amp.paintPage (false, g); }
        DrevanPowerAmp& amp;
    };

    DrevanPowerAmp amp;
    PageHolder editor (amp);
    editor.setSize (860, 650);
    amp.showControls (editor);
    testing_support::pumpMessageLoop (20);
    // Hovering cabinet 4 puts the lit frame into the picture as well.
    amp.cabButtons[4].mouseEnter (mouseEventFor (amp.cabButtons[4]));

    // With the longest line a refused file leaves.
    amp.readImpulseFile = [] (const juce::File&, const ImpulseFileReader::Limits&) {
        ImpulseFileReader::Result refused;
        refused.refusal = ImpulseFileReader::Refusal::rateOutOfRange;
        return refused;
    };
    amp.dropZone.filesDropped ({ "/nowhere/odd.wav" }, 10, 10);
    ASSERT_EQ (amp.getRefusalNotice(), utf8 ("Файл не загружен: неподдерживаемая частота дискретизации"));

    const auto picture = testing_support::paintComponent (editor);
    // The picture is always written out, pass or fail, for a person to look at.
    testing_support::writePng (picture, "power-amp-page.png");
    EXPECT_GT (darkPixels (picture, { 80, 380, 290, 270 }), 100) << "the cabinet grid shows through its viewport";
    // Hides the controls before editor and amp go out of scope.
    amp.hideControls (editor);
}

//==============================================================================
// What the guitarist sees after loads: the cabinet that plays marked, and a line saying why a file
// was not taken, each drawn as soon as it changes.
namespace
{
// The page as a window shows it: painted by the editor beneath the controls, and kept in an
// image that is painted again only where something asks for a repaint, as a screen is.
class CachedWindow : public juce::Component
{
public:
    explicit CachedWindow (DrevanPowerAmp& module) : page (module)
    {
        setSize (860, 650);
        page.setBounds (getLocalBounds());
        addAndMakeVisible (page);
        // Buffering makes the page keep its last rendering and redraw only the regions given a
        // repaint, so missing repaint calls show up as stale pixels.
        page.setBufferedToImage (true);
        module.showControls (page);
        testing_support::pumpMessageLoop (20);
        // The first paint fills the cache, and later screens start from it.
        screen();
    }

    // Runs before the members are destroyed, so the page still exists while the controls are
    // removed from it.
    ~CachedWindow() override { page.amp.hideControls (page); }

    juce::Image screen() { return testing_support::paintComponent (*this); }
    // The page painted whole and afresh: what the screen shows when every change asked for the
    // repaint of what it changed.
    juce::Image freshPage() { return testing_support::paintComponent (page); }

private:
    struct Page : juce::Component
    {
        explicit Page (DrevanPowerAmp& module) : amp (module) {}
        void paint (juce::Graphics& g) override { amp.paintPage (false, g); }
        DrevanPowerAmp& amp;
    };

    Page page;
};

// The same rectangle the viewport occupies on the page.
const juce::Rectangle<int> cabinetGridArea { 80, 380, 290, 270 };

StateBlock stateNaming (int cabinet, const juce::File& file, int length)
{
    StateBlock state;
    state.powerAmp.selectedCab = cabinet;
    // A path is stored only when no cabinet is selected, as a user's file.
    state.powerAmp.userIrPath = cabinet == -1 ? file.getFullPathName() : juce::String();
    state.powerAmp.irLengthSamples = length;
    return state;
}

struct LoadSequence
{
    const char* name;
    // Builds the states to load, writing any files it needs into the given folder.
    std::vector<StateBlock> (*loads) (const juce::File& folder);
    bool fromAnotherThread;
    int markedCabinet; // -1: a user's file plays
    int markedLength;
    const char* reason;
};

// gtest calls this to print a parameter, showing its name instead of raw bytes.
void PrintTo (const LoadSequence& s, std::ostream* os) { *os << s.name; }

juce::File goodFileIn (const juce::File& folder)
{
    const auto file = folder.getChildFile ("good.wav");
    // Written only once per folder, so every state naming good.wav in a sequence points to the
    // same file.
    if (! file.existsAsFile())
        testing_support::writeWav (file, testing_support::makeDecayingNoise (2, 3000, 61));
    return file;
}

juce::File textFileIn (const juce::File& folder)
{
    const auto file = folder.getChildFile ("notes.wav");
    // Rewritten on each call with text that cannot decode as audio.
    file.replaceWithText ("not a sound");
    return file;
}

// Each sequence ends in a refused load. The expected mark is the impulse that still plays, at the
// length of the refused state: for example, cabinet 4 loaded at 2000 followed by a refused text
// file at 1500 leaves cabinet 4 marked at 1500. When the refusal follows a user's file, no cabinet
// is marked.
const LoadSequence loadSequences[] = {
    { "CabinetThenAMissingFile", [] (const juce::File& f) {
          return std::vector<StateBlock> { stateNaming (3, {}, 1000), stateNaming (-1, f.getChildFile ("gone.wav"), 1000) };
      }, false, 3, 1000, "он не найден" },
    { "FileThenCabinetThenTextAtAnotherLength", [] (const juce::File& f) {
          return std::vector<StateBlock> { stateNaming (-1, goodFileIn (f), 1000), stateNaming (4, {}, 2000),
                                           stateNaming (-1, textFileIn (f), 1500) };
      }, false, 4, 1500, "это не WAV" },
    { "CabinetThenFileThenAFolder", [] (const juce::File& f) {
          const auto folder = f.getChildFile ("x.wav");
          folder.createDirectory();
          return std::vector<StateBlock> { stateNaming (5, {}, 1024), stateNaming (-1, goodFileIn (f), 1024),
                                           stateNaming (-1, folder, 1024) };
      }, false, -1, 1024, "это не файл" },
    { "FileThenCabinetThenTextFromAnotherThread", [] (const juce::File& f) {
          return std::vector<StateBlock> { stateNaming (-1, goodFileIn (f), 1000), stateNaming (1, {}, 2000),
                                           stateNaming (-1, textFileIn (f), 1500) };
      }, true, 1, 1500, "это не WAV" },
};

class LoadsOnScreen : public ::testing::TestWithParam<LoadSequence>
{
protected:
    // The grid as a module shows it right after a click on the cabinet (or a file), at the length.
    juce::Image expectedGrid (int cabinet, int length)
    {
        DrevanPowerAmp reference;
        reference.irLengthSamples = length;
        if (cabinet >= 0)
        {
            // buttonClicked loads the cabinet and marks it at the stored length, as a real click
            // would.
            reference.buttonClicked (&reference.cabButtons[(size_t) cabinet]);
        }
        else
        {
            reference.selectedCab = -1;
            // The folder's own path; goodFileIn places good.wav inside it, the same file the
            // sequences use.
            reference.userIrPath = goodFileIn (folder.file ({}));
            reference.loadImpulse();
        }
        CachedWindow window (reference);
        // Only the grid area is compared, since the reference module shows no refusal line.
        return window.screen().getClippedImage (cabinetGridArea);
    }

    testing_support::TemporaryFolder folder;
};
} // namespace

TEST_P (LoadsOnScreen, TheCabinetThatPlaysIsMarkedAndTheRefusalSaidAtOnce)
{
    const auto& sequence = GetParam();
    QuorvaneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    // The processor's fifth module must be the power amp; the cast is dereferenced without a
    // check.
    auto& amp = *dynamic_cast<DrevanPowerAmp*> (processor.getModule (4));
    CachedWindow window (amp);
    const auto noticeArea = DrevanPowerAmp::refusalNoticeArea();
    // Taken before any load, so it shows the notice strip with no line in it.
    const auto blankNotice = window.screen().getClippedImage (noticeArea);

    // The init-capture builds the states, and writes their files, on the test thread when the
    // lambda is made, before any load runs.
    auto loadAll = [&, loads = sequence.loads (folder.file ({}))] {
        for (const auto& state : loads)
        {
            juce::MemoryBlock block;
            state.write (block);
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }
    };
    if (sequence.fromAnotherThread)
    {
        // Handed to the message thread whole: the page's fields and marks are its own.
        std::thread (loadAll).join();
        // Straight after the join, with the loop not yet pumped, the module must still show its
        // defaults: the loads have to be posted to the message thread, not applied on the worker.
        EXPECT_EQ (amp.irLengthSamples.load(), 1024) << "loaded on the wrong thread";
        EXPECT_TRUE (amp.cabButtons[0].selected) << "marked on the wrong thread";
    }
    else
    {
        loadAll();
    }
    // Lets the posted loads, the marks and the repaint requests run.
    testing_support::pumpMessageLoop (30);

    // Exactly one cabinet, or none when a user's file plays, carries the selected flag.
    for (int i = 0; i < DrevanPowerAmp::numCabinets; ++i)
        EXPECT_EQ (amp.cabButtons[(size_t) i].selected, i == sequence.markedCabinet) << "cabinet " << i;
    if (sequence.markedCabinet >= 0)
    {
        EXPECT_EQ (amp.cabButtons[(size_t) sequence.markedCabinet].getButtonText(),
                   markedText (sequence.markedCabinet, sequence.markedLength));
    }
    EXPECT_EQ (amp.getRefusalNotice(), utf8 ("Файл не загружен: ") + utf8 (sequence.reason));

    const auto screen = window.screen();
    // The grid must match the grid a module shows straight after loading the impulse that plays.
    EXPECT_EQ (differingPixels (screen.getClippedImage (cabinetGridArea), expectedGrid (sequence.markedCabinet, sequence.markedLength)), 0)
        << "the grid on screen is not the grid of what plays";
    // On screen only if its strip was asked to repaint: a whole-page paint would draw it anyway.
    const auto noticeOnScreen = screen.getClippedImage (noticeArea);
    // More than 40 changed pixels means the line reached the screen.
    EXPECT_GT (differingPixels (noticeOnScreen, blankNotice), 40) << "the line is not on screen";
    // Matching a fresh full paint shows the strip held no stale pixels.
    EXPECT_EQ (differingPixels (noticeOnScreen, window.freshPage().getClippedImage (noticeArea)), 0);
    testing_support::writePngIfFailed (screen, sequence.name);

    // The next cabinet chosen takes the line off the screen.
    click (amp.cabButtons[2]);
    // Choosing a cabinet clears the notice and repaints its strip, so the cached screen is back to
    // blank.
    EXPECT_EQ (differingPixels (window.screen().getClippedImage (noticeArea), blankNotice), 0) << "the line stayed on screen";
}

// Each instance is named after its sequence's name field.
INSTANTIATE_TEST_SUITE_P (PowerAmpPage, LoadsOnScreen, ::testing::ValuesIn (loadSequences),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });
