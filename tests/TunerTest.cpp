/*
 * Tests the tuner module from outside and from inside. They feed it generated signals through the
 * playback helpers and check the FIFO fields and the `fftBlockReady` flag it shares with its
 * timer. They check the pitch in `detectedHz`, the text the readout builds, the timer and readout
 * that follow page visibility, allocation-free audio and analysis paths, the painted page and
 * readout, and where the default chain places the module. Analysis runs only when `timerCallback`
 * finds a handed-over block, so each test feeds at least `fftSize + 1` samples before expecting a
 * result.
 */
#include "controls/EmbeddedAssets.h"
#include "core/DefaultChain.h"
#include "modules/InfoCenter.h"
#include "modules/Tuner.h"
#include "modules/TunerPitchEstimator.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "support/TunerPlayback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using testing_support::pumpMessageLoop;
using testing_support::playThroughTuner;
using testing_support::preparedTuner;
using testing_support::pumpUntil;

namespace
{
constexpr int fftSize = Tuner::fftSize;
constexpr double twoPi = juce::MathConstants<double>::twoPi;
const float notANumber = std::numeric_limits<float>::quiet_NaN();

using Signal = testing_support::TunerSignal;

// Lets the Cyrillic readout labels be written as UTF-8 literals.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Six equal harmonics of a fundamental that sits exactly on an analysis bin.
Signal harmonicsOnBin (int bin)
{
    // Sample n of harmonic k is sin(2π·k·bin·n/fftSize), so every harmonic falls exactly on bin
    // k·bin and the spectrum does not leak. Each harmonic is scaled by 0.1, so the sum stays
    // within ±0.6.
    return [bin] (int n)
    {
        double sum = 0.0;
        for (int k = 1; k <= 6; ++k)
            sum += std::sin (twoPi * k * bin * n / fftSize);
        return (float) (0.1 * sum);
    };
}

// A plucked string: eight harmonics falling as 1/k, each decaying, with a little noise.
Signal pluckedString (double fundamentalHz, double sampleRate)
{
    return [fundamentalHz, sampleRate] (int n)
    {
        const auto t = n / sampleRate;
        double sum = 0.0;
        for (int k = 1; k <= 8; ++k)
            sum += std::exp (-t * (0.6 + 0.2 * k)) / k * std::sin (twoPi * k * fundamentalHz * t + 0.7 * k);
        // A fixed integer hash of n, scaled to about ±0.5, gives noise that is the same on every
        // run.
        const auto noise = (double) (((juce::uint32) n * 1103515245u + 12345u) >> 9 & 0xffff) / 65536.0 - 0.5;
        return (float) (0.3 * sum + 0.001 * noise);
    };
}

// Feeds zeros; the tuner then reports 0 Hz and dashes in every readout line.
const Signal silence = [] (int) { return 0.0f; };

// Hands one block over (65536 samples and the one that ends the FIFO) and analyses it.
void analyse (Tuner& tuner, const Signal& signal)
{
    // The first fftSize samples fill the FIFO; only the extra sample finds it full and triggers
    // the hand-over.
    playThroughTuner (tuner, fftSize + 1, signal);
    ASSERT_TRUE (tuner.fftBlockReady.load());
    // Runs the analysis synchronously instead of waiting for the timer. Clearing the flag shows
    // the block was consumed.
    tuner.timerCallback();
    ASSERT_FALSE (tuner.fftBlockReady.load());
}

juce::StringArray readoutLines (const Tuner& tuner)
{
    // Splits the readout text into frequency, note and deviation rows, each preceded by its label.
    return juce::StringArray::fromLines (Tuner::TunerDataVizualization::textFor (tuner.readout.frequencyHz));
}

juce::StringArray lines (const char* frequency, const char* note, const char* deviation)
{
    // A dash stands alone; any other value gets the hertz unit appended, as the readout shows it.
    const auto withUnit = [] (const char* value) { return juce::String (value) == "-" ? juce::String ("-") : value + utf8 (" Гц"); };
    return { utf8 ("Частота"), withUnit (frequency), utf8 ("Нота"), utf8 (note), utf8 ("Ошибка"), withUnit (deviation) };
}
} // namespace

TEST (Tuner, LeavesEveryChannelAsItCame)
{
    // Forty blocks of 4096 samples make 163840 samples. That is enough for one hand-over at sample
    // 65537 and a dropped FIFO at sample 131073.
    for (int channels : { 1, 2, 3 })
    {
        auto tuner = preparedTuner (44100.0);
        juce::Random random (channels);
        juce::AudioBuffer<float> block (channels, 4096), original (channels, 4096);

        // Enough blocks to hand a FIFO over and drop the next one.
        for (int b = 0; b < 40; ++b)
        {
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
            // Keeps a bitwise copy, so memcmp below catches even sign or rounding changes the
            // tuner might make to the audio.
            original.makeCopyOf (block);

            tuner->process (block);

            for (int ch = 0; ch < channels; ++ch)
                ASSERT_EQ (std::memcmp (block.getReadPointer (ch), original.getReadPointer (ch), sizeof (float) * 4096), 0)
                    << channels << " channels, block " << b << ", channel " << ch;
        }
    }
}

TEST (Tuner, ObservesTheSecondChannelWhenThereIsOne)
{
    struct Case
    {
        int channels;
        int observed;
    };

    // Each sample holds ch * 10000 + i, so the FIFO contents show which channel was read. Mono
    // reads channel 0; two or more channels read channel 1.
    for (const auto& c : { Case { 1, 0 }, Case { 2, 1 }, Case { 4, 1 } })
    {
        auto tuner = preparedTuner (44100.0);
        juce::AudioBuffer<float> block (c.channels, 1000);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, (float) (ch * 10000 + i));

        tuner->process (block);

        ASSERT_EQ (tuner->fifoIndex, 1000);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (tuner->fifo[(size_t) i], (float) (c.observed * 10000 + i)) << c.channels << " channels, sample " << i;
    }
}

TEST (Tuner, HandsAFullFifoOverWhenTheNextSampleArrivesAndDropsOneThatFillsWhileABlockWaits)
{
    auto tuner = preparedTuner (44100.0);
    // The check below expects the upper half of fftData to be zero, so this fill proves the
    // hand-over clears it.
    std::fill (tuner->fftData.begin(), tuner->fftData.end(), 7.0f); // stale contents must not survive
    const Signal ramp = [] (int n) { return (float) n; };

    playThroughTuner (*tuner, fftSize, ramp);
    EXPECT_FALSE (tuner->fftBlockReady.load());
    EXPECT_EQ (tuner->fifoIndex, fftSize);

    // The offset argument continues the ramp, so the sample that triggers the hand-over has the
    // value fftSize and becomes fifo[0].
    playThroughTuner (*tuner, 1, ramp, fftSize);
    ASSERT_TRUE (tuner->fftBlockReady.load());
    EXPECT_EQ (tuner->fifoIndex, 1);
    EXPECT_EQ (tuner->fifo[0], (float) fftSize);

    // A hand-over copies the FIFO into the first fftSize entries of fftData and zeros the
    // remaining fftSize.
    const auto expectFirstBlockWaits = [&tuner] (const char* when)
    {
        for (int i = 0; i < 2 * fftSize; ++i)
            ASSERT_EQ (tuner->fftData[(size_t) i], i < fftSize ? (float) i : 0.0f) << when << ", index " << i;
    };
    expectFirstBlockWaits ("handed over");

    // The second FIFO fills while the first block waits: it is dropped whole, filling starts anew.
    playThroughTuner (*tuner, fftSize, ramp, fftSize + 1);
    // The dropped FIFO held fifo[0] plus fftSize - 1 new samples. The last ramp sample, 2 *
    // fftSize, found it full again and restarted filling at index 0.
    EXPECT_TRUE (tuner->fftBlockReady.load());
    EXPECT_EQ (tuner->fifoIndex, 1);
    EXPECT_EQ (tuner->fifo[0], (float) (2 * fftSize));
    expectFirstBlockWaits ("second FIFO dropped");

    // A preparation keeps the FIFO and the waiting block.
    tuner->prepare ({ 48000.0, 256, 2 });
    EXPECT_TRUE (tuner->fftBlockReady.load());
    EXPECT_EQ (tuner->fifoIndex, 1);
}

TEST (Tuner, ReadsTheBinWithTheStrongestHarmonicProduct)
{
    struct Case
    {
        double sampleRate;
        int bin; // -1: silence
        float hz;
        juce::StringArray readout;
    };

    // Readout values match MIDI note numbers with A at 440 Hz. For example, bin 640 at 44.1 kHz is
    // 430.664 Hz and 430.664 - 440 = -9.336. At 48 kHz, bin 1024 is 750 Hz, 10.01 Hz above F# at
    // 739.99.
    const Case cases[] = {
        { 44100.0, 640, 430.6640625f, lines ("430.664", "A", "-9.33594") },
        { 48000.0, 1024, 750.0f, lines ("750", "F#", "10.0112") },
        { 44100.0, -1, 0.0f, lines ("-", "-", "-") },
    };

    for (const auto& c : cases)
    {
        auto tuner = preparedTuner (c.sampleRate);
        // Because the six harmonics sit on bins, the harmonic product peaks exactly at the
        // fundamental bin and detectedHz compares exactly.
        analyse (*tuner, c.bin < 0 ? silence : harmonicsOnBin (c.bin));

        EXPECT_EQ (tuner->detectedHz, c.hz) << c.sampleRate << " Hz, bin " << c.bin;
        EXPECT_EQ (tuner->readout.frequencyHz, c.hz);
        EXPECT_EQ (readoutLines (*tuner), c.readout) << c.sampleRate << " Hz, bin " << c.bin;
    }
}

TEST (Tuner, NamesThePlayedStringOfAGuitar)
{
    struct Case
    {
        double hz;
        const char* note;
    };

    // The six open strings of a guitar in standard tuning, at two device rates.
    const Case strings[] = { { 82.41, "E" }, { 110.0, "A" }, { 146.83, "D" }, { 196.0, "G" }, { 246.94, "B" }, { 329.63, "E" } };

    for (double sampleRate : { 44100.0, 48000.0 })
    {
        for (const auto& string : strings)
        {
            auto tuner = preparedTuner (sampleRate);
            analyse (*tuner, pluckedString (string.hz, sampleRate));

            // One bin of tolerance, about 0.67 Hz at 44.1 kHz and 0.73 Hz at 48 kHz. The decaying
            // harmonics and noise move the peak off the true frequency.
            const auto binSpacing = sampleRate / fftSize;
            EXPECT_NEAR (tuner->detectedHz, string.hz, binSpacing) << string.hz << " Hz at " << sampleRate;
            EXPECT_EQ (readoutLines (*tuner)[3], string.note) << string.hz << " Hz at " << sampleRate;
        }
    }
}

TEST (Tuner, ReadoutLinesAtTheEdgesOfTheNoteRange)
{
    struct Case
    {
        float hz;
        juce::StringArray readout;
    };

    // At 44.1 kHz, bin 11 lies below note 0 (no name) and bin 12 is note 0, "C".
    const auto bin = [] (int index) { return (44100.0f * (float) index) * (1.0f / 65536.0f); };
    // Bin 11 is 7.40204 Hz, 0.118 Hz above the unnamed note below 0. Bin 12 is 8.07495 Hz, 0.1008
    // Hz below C at about 8.176 Hz.
    const Case cases[] = {
        { 0.0f, lines ("-", "-", "-") },
        { bin (11), lines ("7.40204", "", "0.11823") },
        { bin (12), lines ("8.07495", "C", "-0.100848") },
        { 12543.85f, lines ("12543.8", "G", "-0.00434204") }, // note 127, the last with a name
    };

    for (const auto& c : cases)
        EXPECT_EQ (juce::StringArray::fromLines (Tuner::TunerDataVizualization::textFor (c.hz)), c.readout) << c.hz;
}

TEST (Tuner, StrongestBinIsTheFirstStrictMaximumAboveZero)
{
    struct Case
    {
        std::vector<float> values;
        int expected;
    };

    // Index 0 is the result when no value is above zero, as with all zeros or all negatives. A NaN
    // loses every comparison, so it cannot replace the current best.
    const Case cases[] = {
        { { 0.0f, 0.0f, 0.0f }, 0 },
        { { 0.0f, 3.0f, 1.0f, 3.0f }, 1 },  // equal peaks: the lower index
        { { 2.0f, 1.0f, 2.0f }, 0 },        // the direct-current product can win
        { { -1.0f, -5.0f }, 0 },
        { { notANumber, 1.0f, notANumber, 0.5f }, 1 },    // a NaN never wins
        { { 0.0f, 1e-30f, 0.0f }, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TunerPitchEstimator::strongestBin (c.values.data(), (int) c.values.size()), c.expected);
}

TEST (Tuner, AnalysesOnlyWhileItsPageIsShown)
{
    auto tuner = preparedTuner (44100.0);
    juce::Component page;
    page.setSize (860, 650);
    juce::Component other;
    page.addAndMakeVisible (other);

    // Showing starts the analysis timer and puts the readout in front of the page's existing
    // child.
    tuner->showControls (page);
    tuner->showControls (page); // a second show adds nothing
    EXPECT_TRUE (tuner->isTimerRunning());
    EXPECT_EQ (tuner->getTimerInterval(), 100);
    EXPECT_EQ (page.getNumChildComponents(), 2);
    EXPECT_EQ (page.getChildComponent (1), &tuner->readout) << "the readout lies in front";
    EXPECT_TRUE (tuner->readout.isVisible());
    EXPECT_EQ (tuner->readout.getBounds(), juce::Rectangle<int> (350, 400, 150, 190));

    playThroughTuner (*tuner, fftSize + 1, harmonicsOnBin (640));
    // Waits up to 5000 ms for the running timer to analyse the block on the message loop.
    ASSERT_TRUE (pumpUntil ([&tuner] { return ! tuner->fftBlockReady.load(); }, 5000));
    EXPECT_EQ (tuner->readout.frequencyHz, 430.6640625f);

    tuner->hideControls (page);
    EXPECT_FALSE (tuner->isTimerRunning());
    EXPECT_EQ (tuner->readout.getParentComponent(), nullptr);

    // Hidden: the FIFO keeps filling, the first block handed over waits, later ones are dropped.
    playThroughTuner (*tuner, 2 * fftSize, harmonicsOnBin (1024), fftSize + 1);
    // After 2 * fftSize more samples, one block waits, the next full FIFO was dropped, and its
    // triggering sample left fifoIndex at 1.
    EXPECT_TRUE (tuner->fftBlockReady.load());
    EXPECT_EQ (tuner->fifoIndex, 1);
    // Three timer periods pass on the message loop, yet the stopped timer leaves the waiting block
    // unanalysed.
    pumpMessageLoop (3 * Tuner::analysisPeriodMs);
    EXPECT_TRUE (tuner->fftBlockReady.load());
    EXPECT_EQ (tuner->readout.frequencyHz, 430.6640625f) << "the last result stays while hidden";

    tuner->showControls (page);
    ASSERT_TRUE (pumpUntil ([&tuner] { return ! tuner->fftBlockReady.load(); }, 5000));
    // The waiting block holds the bin-1024 signal: 44100 * 1024 / 65536 = 689.0625 Hz.
    EXPECT_EQ (tuner->readout.frequencyHz, (44100.0f * 1024.0f) * (1.0f / 65536.0f));
    tuner->hideControls (page);
}

TEST (Tuner, AudioThreadAllocatesNothing)
{
    auto tuner = preparedTuner (44100.0);
    juce::AudioBuffer<float> block (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            block.setSample (ch, i, std::sin (0.05f * (float) (i + ch)));

    testing_support::ScopedAllocationCounter allocations;
    // 385 blocks of 512 samples cover a hand-over and a dropped FIFO, all inside the counted
    // scope.
    for (int b = 0; b < 3 * fftSize / 512 + 1; ++b) // a hand-over and a dropped FIFO
        tuner->process (block);
    // A preparation inside the scope must not allocate either, and it keeps the waiting block.
    tuner->prepare ({ 48000.0, 512, 2 });

    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_TRUE (tuner->fftBlockReady.load());
}

TEST (Tuner, AnalysisAllocatesNothing)
{
    auto tuner = preparedTuner (44100.0);

    // Twice: the first transform of a plan may set things up that later ones reuse.
    for (int round = 0; round < 2; ++round)
    {
        // The offset continues the sample index across rounds, so the second round's signal
        // follows on from the first.
        playThroughTuner (*tuner, fftSize + 1, harmonicsOnBin (640), round * (fftSize + 1));
        ASSERT_TRUE (tuner->fftBlockReady.load());

        testing_support::ScopedAllocationCounter allocations;
        // Only the analysis itself is counted; feeding the samples happened before the counter was
        // created.
        tuner->timerCallback();

        EXPECT_EQ (allocations.count(), 0u) << "round " << round;
        EXPECT_FALSE (tuner->fftBlockReady.load());
        EXPECT_EQ (tuner->detectedHz, 430.6640625f);
    }
}

TEST (Tuner, PageIsTheParchmentAndTheReadoutDrawsBlackLines)
{
    auto tuner = preparedTuner (44100.0);

    juce::Image skipped (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (skipped);
        // With true the background is skipped, so the whole image must stay transparent.
        tuner->paintPage (true, g);
    }
    juce::Image page (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (page);
        tuner->paintPage (false, g);
    }
    const auto parchment = juce::ImageCache::getFromMemory (Assets::parchmentPageImage, Assets::parchmentPageImageSize);

    // Sampling every seventh pixel in both directions checks the page against the parchment asset
    // without comparing every pixel.
    for (int y = 0; y < 650; y += 7)
        for (int x = 0; x < 860; x += 7)
        {
            ASSERT_EQ (skipped.getPixelAt (x, y).getAlpha(), 0) << "skipping the background draws nothing, at " << x << "," << y;
            ASSERT_EQ (page.getPixelAt (x, y), parchment.getPixelAt (x, y)) << x << "," << y;
        }

    // The readout: black text, centred in its box, nothing else.
    tuner->readout.setBounds (350, 400, 150, 190);
    // Checks both the all-dash text and a real reading, because their line widths differ.
    for (float hz : { 0.0f, 430.6640625f })
    {
        tuner->readout.frequencyHz = hz;
        const auto image = testing_support::paintComponent (tuner->readout);
        juce::Rectangle<int> inked;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (pixel.getAlpha() == 0)
                    continue;
                ASSERT_EQ (pixel.getRed() | pixel.getGreen() | pixel.getBlue(), 0) << "not black at " << x << "," << y;
                // Grows a box around every inked pixel to measure the extent and centre of the
                // text.
                inked = inked.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : inked.getUnion ({ x, y, 1, 1 });
            }

        EXPECT_GT (inked.getHeight(), 130) << "six lines of height 27, at " << hz << " Hz";
        // The box is 150 by 190, so centred text has its centre near (75, 95).
        EXPECT_NEAR (inked.getCentreX(), 75, 4) << hz;
        EXPECT_NEAR (inked.getCentreY(), 95, 6) << hz;
        // A test-support helper named for the frequency; it receives every rendered image, whether
        // or not the checks above passed.
        testing_support::writePngIfFailed (image, juce::String (hz));
    }
}

TEST (Tuner, DefaultChainHoldsTheTunerAndTheCreditsPage)
{
    struct Case
    {
        int slot;
        std::function<bool (AudioModule*)> isExpectedClass;
    };

    // Each slot is matched by dynamic type, since createModuleForSlot returns only the AudioModule
    // base.
    const Case cases[] = {
        { 1, [] (AudioModule* m) { return dynamic_cast<Tuner*> (m) != nullptr; } },
        { 7, [] (AudioModule* m) { return dynamic_cast<InfoCenter*> (m) != nullptr; } },
    };

    for (const auto& c : cases)
    {
        const auto module = createModuleForSlot (c.slot);
        ASSERT_TRUE (c.isExpectedClass (module.get())) << "slot " << c.slot;
        EXPECT_EQ (module->name, "lol");
        EXPECT_FALSE (module->bypassed.load());
        // A freshly created module is neither bypassed nor ready.
        EXPECT_FALSE (module->ready.load()) << "the processor sets ready, not the module";
        ASSERT_NE (module->icon, nullptr);
        EXPECT_EQ (module->icon->getName(), "temp");
        EXPECT_EQ (module->icon->getStyle(), juce::DrawableButton::ImageFitted);
        EXPECT_NE (module->icon->getNormalImage(), nullptr);
    }
}
