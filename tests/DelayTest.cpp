/*
 * Tests the delay module in two halves: its signal path and its editor page. Signal tests push
 * numbered or impulse signals through process() in blocks of varying size and check where each
 * echo lands and how dry level and feedback scale it. They also check how prepare() sizes, clears
 * and re-sizes the ring buffer without allocating. Page tests attach the controls to a bare
 * component and replace the tap-tempo clock with a counter the test advances, then drive taps,
 * knobs and the message loop to check delay time, labels and the button's lit state. The last part
 * compares painted tap-button states with its embedded frame pictures.
 */
#include "controls/EmbeddedAssets.h"
#include "modules/Delay.h"
#include "support/AllocationCounter.h"
#include "support/CaptionInk.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Builds strings from UTF-8 bytes so the non-ASCII expected labels compare correctly.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Every sample of the signal is different, so a sample read from the wrong place shows.
std::vector<float> numberedSignal (int length)
{
    std::vector<float> signal ((size_t) length);
    for (int i = 0; i < length; ++i)
        signal[(size_t) i] = 1.0f + (float) (i % 4099) / 4099.0f;
    return signal;
}

std::vector<float> impulse (int length)
{
    std::vector<float> signal ((size_t) length, 0.0f);
    // A single 1.0 at sample 0 and zeros after, so each echo shows as one non-zero sample at its
    // delay.
    signal[0] = 1.0f;
    return signal;
}

// Runs one channel of the signal through the delay in blocks of the sizes given, cycling.
std::vector<float> runThrough (Delay& delay, const std::vector<float>& input, std::vector<int> blockSizes, int channels = 1)
{
    std::vector<float> output;
    size_t position = 0;
    size_t which = 0;
    juce::AudioBuffer<float> block;

    while (position < input.size())
    {
        // The list of sizes is cycled and the last block is cut to what remains; a size of 0
        // produces an empty block that still goes through process() while the loop moves on to the
        // next size.
        const int n = (int) juce::jmin ((size_t) blockSizes[which++ % blockSizes.size()], input.size() - position);
        // With avoidReallocating true, the block reuses its storage as sizes change.
        block.setSize (channels, n, false, false, true);
        for (int ch = 0; ch < channels; ++ch)
            block.copyFrom (ch, 0, input.data() + position, n);
        delay.process (block);
        output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + n);
        position += (size_t) n;
    }
    return output;
}

class DelayLine : public ::testing::Test
{
protected:
    // Only the echo, one of it, so the output is the input moved later.
    void SetUp() override
    {
        delay.dryLevel = 0.0f;
        delay.feedback = 0.0f;
        delay.prepare ({ 44100.0, 512, 1 });
    }

    Delay delay;
};
} // namespace

TEST (Delay, StartsAt200MillisecondsWithFeedbackAndDryLevelAt0_7)
{
    Delay delay;
    EXPECT_FALSE (delay.prepared);
    EXPECT_EQ (delay.delayMs.load(), 200.0f);
    EXPECT_EQ (delay.feedback.load(), 0.7f);
    EXPECT_EQ (delay.dryLevel.load(), 0.7f);
}

TEST (Delay, RingLengthComesFromRateAndBlockSize)
{
    struct Case { double rate; juce::uint32 block; int length; };
    // Each expected length equals twice the whole-hertz rate plus twice the block size: 2 × 44100
    // + 2 × 512 = 89224, and 44100.9 Hz counts as 44100, giving 88200 + 128 = 88328.
    for (auto c : { Case { 44100.0, 512, 89224 }, Case { 48000.0, 480, 96960 }, Case { 44100.9, 64, 88328 } })
    {
        Delay delay;
        delay.prepare ({ c.rate, c.block, 2 });
        // The rate is kept as an int, so 44100.9 becomes 44100.
        EXPECT_EQ (delay.sampleRate, (int) c.rate);
        EXPECT_EQ (delay.delayBuffer.getNumSamples(), c.length) << c.rate << " Hz, " << c.block;
        EXPECT_EQ (Delay::ringLengthFor ((int) c.rate, (int) c.block), c.length);
    }
}

TEST (Delay, ABlockBeforeAnyPreparationPassesUnchanged)
{
    Delay delay;
    const auto input = numberedSignal (300);
    EXPECT_EQ (runThrough (delay, input, { 300 }), input);
}

TEST_F (DelayLine, EchoComesTheDelayTimeLaterAcrossEveryKindOfBlock)
{
    // 200 ms at 44100 Hz is 8820 samples. Blocks of uneven sizes run the write and read
    // positions round the ring several times, across its end and onto it exactly.
    const auto input = numberedSignal (4 * 89224);
    const auto output = runThrough (delay, input, { 512, 1, 333, 512, 97, 0, 500 });

    ASSERT_EQ (output.size(), input.size());
    for (size_t i = 0; i < output.size(); ++i)
    {
        // Before sample 8820 the read position lands on ring slots not yet written since
        // prepare(), which must be silent.
        const float expected = i < 8820 ? 0.0f : input[i - 8820];
        ASSERT_EQ (output[i], expected) << "sample " << i;
    }
}

TEST_F (DelayLine, ABlockEndingAtTheRingsEndLeavesTheWritePositionAtZero)
{
    const int length = delay.delayBuffer.getNumSamples();
    // Zeros fill all but the last 100 ring slots, leaving the write position 100 short of the end.
    runThrough (delay, std::vector<float> ((size_t) (length - 100), 0.0f), { 512 });
    ASSERT_EQ (delay.writePos, length - 100);

    // Exactly 100 more samples end the block on the ring's last slot, so the position must wrap to
    // 0 rather than stay at the length.
    runThrough (delay, std::vector<float> (100, 0.5f), { 100 });
    EXPECT_EQ (delay.writePos, 0);
    // With feedback 0 the ring holds the plain input 0.5 in its last slot, and slot 0 still holds
    // the earlier zero.
    EXPECT_EQ (delay.delayBuffer.getSample (0, length - 1), 0.5f);
    EXPECT_EQ (delay.delayBuffer.getSample (0, 0), 0.0f);
}

TEST_F (DelayLine, TheEchoFollowsTheTimeInWholeSamples)
{
    struct Case { float ms; size_t samples; };
    // The cases expect the sample count rounded up: 123.456 ms × 44.1 is 5444.41 samples, echoed
    // at 5445; 249.9 ms gives 11020.59 → 11021; 50 ms is exactly 2205.
    for (auto c : { Case { 50.0f, 2205 }, Case { 2000.0f, 88200 }, Case { 249.9f, 11021 }, Case { 123.456f, 5445 } })
    {
        delay.delayMs = c.ms;
        // Re-preparing after each change also empties the ring, so the previous case's impulse
        // cannot show up.
        delay.prepare ({ 44100.0, 512, 1 });
        const auto output = runThrough (delay, impulse (90000), { 512 });
        // The first 1.0 in the output is the echo, since dry level 0 removes the impulse itself.
        const auto echo = (size_t) std::distance (output.begin(), std::find (output.begin(), output.end(), 1.0f));
        EXPECT_EQ (echo, c.samples) << c.ms << " ms";
    }
}

TEST_F (DelayLine, MixSetsHowMuchOfTheInputAndTheEchoIsHeard)
{
    struct Case { float dry; float atInput; float atEcho; };
    // The echo is scaled by 1 − dry: dry 0.7 gives 0.7 at the input and 0.3 at sample 8820.
    for (auto c : { Case { 1.0f, 1.0f, 0.0f }, Case { 0.0f, 0.0f, 1.0f }, Case { 0.7f, 0.7f, 1.0f - 0.7f } })
    {
        delay.dryLevel = c.dry;
        delay.prepare ({ 44100.0, 512, 1 });
        const auto output = runThrough (delay, impulse (9000), { 512 });
        EXPECT_EQ (output[0], c.atInput) << "dry " << c.dry;
        EXPECT_EQ (output[8820], c.atEcho) << "dry " << c.dry;
        // Only those two samples may be non-zero; a level of zero takes its sample out of the
        // count.
        EXPECT_EQ (std::count_if (output.begin(), output.end(), [] (float s) { return s != 0.0f; }),
                   (c.atInput != 0.0f) + (c.atEcho != 0.0f));
    }
}

TEST_F (DelayLine, FeedbackRepeatsEveryEchoScaledByIt)
{
    for (float gain : { 0.0f, 0.5f, 0.9f })
    {
        delay.feedback = gain;
        delay.prepare ({ 44100.0, 512, 1 });
        // Length 5 × 8820 + 1 includes the fifth echo at sample 44100.
        const auto output = runThrough (delay, impulse (5 * 8820 + 1), { 512 });

        float expected = 1.0f;
        // Sample 0 is skipped: with dry level 0 it is silent and is not an echo.
        for (size_t i = 1; i < output.size(); ++i)
        {
            if (i % 8820 == 0)
            {
                EXPECT_FLOAT_EQ (output[i], expected) << "feedback " << gain << ", echo " << i / 8820;
                // Echo n carries gain to the power n − 1, the first at full level: for 0.5 that is
                // 1, 0.5, 0.25, 0.125, 0.0625.
                expected *= gain;
            }
            else
            {
                // Any non-zero sample between echo positions stops the case at once, keeping the
                // failure output short.
                ASSERT_EQ (output[i], 0.0f) << "feedback " << gain << ", sample " << i;
            }
        }
    }
}

TEST_F (DelayLine, EveryChannelHasItsOwnRowAndTheSameTiming)
{
    delay.prepare ({ 44100.0, 512, 2 });
    juce::AudioBuffer<float> whole (2, 18 * 512);
    whole.clear();
    whole.setSample (0, 0, 1.0f);
    whole.setSample (1, 3, -1.0f);
    for (int start = 0; start < whole.getNumSamples(); start += 512)
    {
        // This buffer points into whole's channels at offset start, so process() writes its result
        // back into whole.
        juce::AudioBuffer<float> block (whole.getArrayOfWritePointers(), 2, start, 512);
        delay.process (block);
    }

    EXPECT_EQ (whole.getSample (0, 8820), 1.0f);
    EXPECT_EQ (whole.getSample (1, 8823), -1.0f);
    int nonZero = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < whole.getNumSamples(); ++i)
            nonZero += whole.getSample (ch, i) != 0.0f;
    // Exactly two non-zero samples: both inputs are gone at dry 0 and neither channel's echo
    // reached the other.
    EXPECT_EQ (nonZero, 2);
}

TEST_F (DelayLine, APreparationSilencesTheStoredEchoes)
{
    runThrough (delay, numberedSignal (4000), { 512 });
    delay.prepare ({ 44100.0, 512, 1 }); // nothing changed, still emptied
    const auto output = runThrough (delay, std::vector<float> (10000, 0.0f), { 512 });
    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float s) { return s == 0.0f; }));
}

TEST_F (DelayLine, ALongerBlockThanPreparedForGoesThroughInPieces)
{
    delay.feedback = 0.6f;
    delay.dryLevel = 0.3f;
    delay.prepare ({ 44100.0, 512, 1 });
    Delay reference;
    reference.feedback = 0.6f;
    reference.dryLevel = 0.3f;
    reference.prepare ({ 44100.0, 512, 1 });

    const auto input = numberedSignal (40000);
    // Blocks of 4096 exceed the prepared 512, yet the output must equal the same input run in
    // 512-sample blocks, bit for bit.
    EXPECT_EQ (runThrough (delay, input, { 4096, 512, 4096 }), runThrough (reference, input, { 512 }));
}

TEST_F (DelayLine, AShorterRingBringsTheWritePositionInside)
{
    delay.prepare ({ 96000.0, 2048, 1 });
    runThrough (delay, std::vector<float> (150000, 0.0f), { 2048 });
    // At 96000 Hz and 2048 samples the ring is far longer; 150000 samples leave the write position
    // beyond the end of a 22050 Hz, 64-sample ring.
    ASSERT_GT (delay.writePos, Delay::ringLengthFor (22050, 64));

    delay.prepare ({ 22050.0, 64, 1 });
    // Re-preparing must bring the position into the new, shorter ring.
    EXPECT_LT (delay.writePos, delay.delayBuffer.getNumSamples());
    EXPECT_GE (delay.writePos, 0);
    const auto output = runThrough (delay, impulse (5000), { 64 });
    // 4410 is 0.2 × 22050.
    EXPECT_EQ (output[4410], 1.0f) << "200 ms at 22050 Hz";
}

TEST_F (DelayLine, ATimeOutsideTheKnobRangeStaysInsideTheRing)
{
    struct Case { float ms; size_t echo; };
    // The cases expect times clamped to 50..2000 ms: 1e9 ms echoes at 88200 (2000 ms), and −5 ms
    // and NaN both at 2205 (50 ms).
    for (auto c : { Case { 1.0e9f, 88200 }, Case { -5.0f, 2205 }, Case { std::numeric_limits<float>::quiet_NaN(), 2205 } })
    {
        delay.delayMs = c.ms;
        delay.prepare ({ 44100.0, 512, 1 });
        const auto output = runThrough (delay, impulse (90000), { 512 });
        EXPECT_EQ (output[c.echo], 1.0f) << c.ms;
    }
}

TEST (Delay, ProcessingAllocatesNothingAlsoAcrossAChannelSwitch)
{
    // The message thread prepares for the chain's default of one selected input channel.
    Delay delay;
    delay.prepare ({ 44100.0, 512, 1 });
    juce::AudioBuffer<float> stereo (2, 512), mono (1, 512);
    stereo.clear();
    mono.clear();

    // The counter also spans the prepare() calls, so the storage for two channels must already
    // exist after the one-channel prepare() above.
    testing_support::ScopedAllocationCounter counter;
    delay.process (mono);
    delay.prepare ({ 44100.0, 512, 2 }); // the audio thread's, after a switch to all channels
    delay.process (stereo);
    delay.prepare ({ 44100.0, 512, 1 });
    delay.process (mono);
    EXPECT_EQ (counter.count(), 0u);
}

//==============================================================================
namespace
{
// The delay's page in an editor-sized parent, with a clock the test moves by hand.
class DelayPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setSize (860, 650);
        // The tap tempo reads this fixture's now instead of the system clock, so intervals are
        // exact and no real waiting is needed.
        delay.tapTempo.clock = [this] { return now; };
        delay.showControls (editor);
        // Lets pending asynchronous work from showing the controls finish before the test starts.
        testing_support::pumpMessageLoop (10);
    }

    void TearDown() override { delay.hideControls (editor); }

    // A tap as the button reports it, then the message loop until the knob's asynchronous
    // report of a changed value has reached the module.
    void tapAfter (double milliseconds)
    {
        // The clock moves before the click, so the tap is timed that many milliseconds after the
        // previous one; calling buttonClicked directly skips the button's own click path.
        now += milliseconds;
        delay.buttonClicked (&delay.tapButton);
        ASSERT_TRUE (testing_support::pumpUntil ([this] { return delay.timeSlider.getValue() == (double) delay.delayMs.load(); }, 5000));
    }

    double now = 1000.0;
    juce::Component editor;
    Delay delay;
};
} // namespace

TEST_F (DelayPage, TapsSetTheMeanIntervalInWholeMilliseconds)
{
    struct Case { std::vector<double> intervals; float delayMs; const char* label; };
    // Expected times are the mean interval truncated to whole milliseconds and kept to at least
    // 50: 700.9 and 300.9 average 500.9 → 500, and a single 30 ms interval gives 50.
    const Case cases[] = {
        { { 500.0 }, 500.0f, "500 мс" },
        { { 400.0, 600.0 }, 500.0f, "500 мс" },
        { { 30.0 }, 50.0f, "50 мс" },
        { { 700.9, 300.9 }, 500.0f, "500 мс" },
        { { 1999.0 }, 1999.0f, "1999 мс" },
        { { 400.0, 601.0, 600.0 }, 533.0f, "533 мс" }, // 533.67 truncated, not rounded
    };

    for (const auto& c : cases)
    {
        // Field and knob are both reset, so tapAfter's wait compares the knob against this case's
        // new value.
        delay.delayMs = 200.0f;
        delay.timeSlider.setValue (200.0, juce::sendNotificationSync);
        // Five seconds exceed the two-second timeout, so the next tap is a first tap again.
        now += 5000.0; // the previous sequence is over
        // The first tap only starts the sequence; each later tap adds an interval.
        tapAfter (0.0);
        for (auto interval : c.intervals)
            tapAfter (interval);

        EXPECT_TRUE (delay.tapButton.lit);
        EXPECT_EQ (delay.delayMs.load(), c.delayMs) << c.intervals.size() << " intervals, first " << c.intervals[0];
        EXPECT_EQ (delay.timeLabel.getText(), utf8 (c.label));
    }
}

TEST_F (DelayPage, TwoSecondsWithoutATapEndTheSequence)
{
    delay.tapButton.triggerClick(); // the page listens to the button
    // triggerClick reaches the page asynchronously through the button's listener, hence the wait.
    ASSERT_TRUE (testing_support::pumpUntil ([this] { return delay.tapButton.lit; }, 5000));
    EXPECT_TRUE (delay.isTimerRunning());

    // 1999 ms after the tap the sequence is still alive; at 2000 ms the timer ends it and turns
    // the light off.
    now += 1999.0;
    testing_support::pumpMessageLoop (20);
    EXPECT_TRUE (delay.tapButton.lit) << "one millisecond short";

    now += 1.0;
    EXPECT_TRUE (testing_support::pumpUntil ([this] { return ! delay.tapButton.lit; }, 2000));
    EXPECT_FALSE (delay.isTimerRunning());

    // The next tap only starts a new sequence.
    tapAfter (300.0);
    EXPECT_EQ (delay.delayMs.load(), 200.0f);
    EXPECT_TRUE (delay.tapButton.lit);
    tapAfter (300.0);
    EXPECT_EQ (delay.delayMs.load(), 300.0f);
}

TEST_F (DelayPage, ATapAfterTheTimeOutStartsAfreshEvenBeforeTheTimerNoticed)
{
    tapAfter (0.0);
    // With the timer stopped, only the tap's own check of the 2500 ms gap can end the old
    // sequence.
    delay.stopTimer(); // as if the timer were late
    tapAfter (2500.0);
    EXPECT_EQ (delay.delayMs.load(), 200.0f);
    tapAfter (400.0);
    EXPECT_EQ (delay.delayMs.load(), 400.0f);
}

TEST_F (DelayPage, LeavingThePageLetsTheSequenceRunOn)
{
    tapAfter (0.0);
    // Hiding the controls must neither stop the timer nor forget the first tap, so the next tap
    // still measures 600 ms.
    delay.hideControls (editor);
    tapAfter (600.0);
    EXPECT_EQ (delay.delayMs.load(), 600.0f);
    EXPECT_TRUE (delay.isTimerRunning());
}

TEST (Delay, TapTempoMeasuresWithJucesHighResolutionClock)
{
    TapTempo tempo (2000);
    const double before = juce::Time::getMillisecondCounterHiRes();
    // Without a replaced clock, the reading must lie between two readings of JUCE's
    // high-resolution millisecond counter.
    const double read = tempo.clock();
    EXPECT_GE (read, before);
    EXPECT_LE (read, juce::Time::getMillisecondCounterHiRes());
}

TEST_F (DelayPage, KnobsWriteTheFieldsAndTheLabelShowsWholeMilliseconds)
{
    // The label drops the fraction, 249.9 showing as 249, while the field keeps 249.9.
    delay.timeSlider.setValue (249.9, juce::sendNotificationSync);
    EXPECT_EQ (delay.delayMs.load(), 249.9f);
    EXPECT_EQ (delay.timeLabel.getText(), utf8 ("249 мс"));

    delay.mixSlider.setValue (0.25, juce::sendNotificationSync);
    // The mix knob sets dry level to 1 − mix: 0.25 gives 0.75.
    EXPECT_EQ (delay.dryLevel.load(), 0.75f);
    delay.feedbackSlider.setValue (0.45, juce::sendNotificationSync);
    EXPECT_EQ (delay.feedback.load(), 0.45f);
}

TEST_F (DelayPage, ShowingTakesTheCurrentSettingsIntoTheKnobsAndTheLabel)
{
    // As a state load leaves them: the knobs, the label and the pictures follow at the showing.
    delay.hideControls (editor);
    delay.delayMs = 750.0f;
    delay.dryLevel = 0.25f;
    delay.feedback = 0.5f;
    delay.bypassed = false;
    delay.showControls (editor);
    testing_support::pumpMessageLoop (20);

    EXPECT_EQ (delay.timeSlider.getValue(), 750.0);
    // Dry level 0.25 shows as mix 0.75, the reverse of the knob's mapping.
    EXPECT_EQ (delay.mixSlider.getValue(), 0.75);
    EXPECT_EQ (delay.feedbackSlider.getValue(), 0.5);
    EXPECT_EQ (delay.timeLabel.getText(), utf8 ("750 мс"));
    EXPECT_EQ (delay.timeLabel.getFont().getHeight(), 27.0f);
    EXPECT_EQ (delay.timeLabel.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (delay.timeLabel.getJustificationType(), juce::Justification::centredTop);
    EXPECT_EQ (delay.tapButton.getButtonText(), utf8 ("тык"));
    // Not bypassed shows as foot switch and lamp on.
    EXPECT_TRUE (delay.footSwitch.state);
    EXPECT_TRUE (delay.lamp.state);
}

//==============================================================================
namespace
{
// Loads an embedded picture through the image cache.
juce::Image frame (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

// Draws the picture scaled to the painted size into a fresh transparent image, then requires every
// pixel to be equal, returning false at the first difference.
bool drawsPicture (const juce::Image& painted, const juce::Image& picture)
{
    juce::Image expected (juce::Image::ARGB, painted.getWidth(), painted.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.drawImage (picture, 0, 0, painted.getWidth(), painted.getHeight(), 0, 0, picture.getWidth(), picture.getHeight());
    }
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
            if (painted.getPixelAt (x, y) != expected.getPixelAt (x, y))
                return false;
    return true;
}

// Counts pixels within area that testing_support judges dark at threshold 0.15.
int darkPixels (const juce::Image& image, juce::Rectangle<int> area) { return testing_support::darkPixels (image, area, 0.15f); }

using testing_support::mouseEventFor;
} // namespace

TEST (DelayPictures, TapButtonShowsItsFrameForEachState)
{
    Delay::TapButton button;
    button.setSize (100, 100);
    const auto plain = frame (Assets::buttonFrameImage, Assets::buttonFrameImageSize);
    const auto hover = frame (Assets::buttonFrameHoverImage, Assets::buttonFrameHoverImageSize);
    const auto lit = frame (Assets::buttonFrameLitImage, Assets::buttonFrameLitImageSize);

    EXPECT_TRUE (drawsPicture (testing_support::paintComponent (button), plain));
    // mouseEnter and mouseExit are called directly with a synthetic event, so no real mouse is
    // needed.
    button.mouseEnter (mouseEventFor (button));
    EXPECT_TRUE (button.hovered);
    EXPECT_TRUE (drawsPicture (testing_support::paintComponent (button), hover));
    button.lit = true;
    EXPECT_TRUE (drawsPicture (testing_support::paintComponent (button), lit)) << "lit wins over hovered";
    button.mouseExit (mouseEventFor (button));
    EXPECT_FALSE (button.hovered);
    // Leaving keeps the lit picture, since lit does not depend on hover.
    EXPECT_TRUE (drawsPicture (testing_support::paintComponent (button), lit));
    button.lit = false;
    EXPECT_TRUE (drawsPicture (testing_support::paintComponent (button), plain));

    // The text in black, at height 20, inside the 4-pixel margin.
    button.setButtonText (utf8 ("тык"));
    const auto picture = testing_support::paintComponent (button);
    // With text the picture can no longer equal the bare frame.
    EXPECT_FALSE (drawsPicture (picture, plain));
    EXPECT_GT (darkPixels (picture, { 4, 4, 92, 92 }), 20);
    testing_support::writePngIfFailed (picture, "tap button");
}
