#include "controls/EmbeddedAssets.h"
#include "modules/VelmoraHiGainPreAmp.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
namespace circuit = DiodeClipperCircuit;

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// What one sample of the clipping section must become, straight from the free solver.
float clipAsDefined (float x, float gain, bool secondStage)
{
    const auto solve = [] (double input) {
        return solveDiodeClipper (input, circuit::seriesOhms, circuit::loadOhms, circuit::saturationAmps,
                                  circuit::thermalVolts, circuit::idealityFactor, circuit::precision);
    };

    float y = (float) solve ((double) (gain * 63.0f * x));

    if (secondStage)
        y = (float) solve ((double) ((gain - 5.0f) * 63.0f * y));

    return y;
}

// A plucked-string-like test tone: two partials with a decay, at guitar levels.
juce::AudioBuffer<float> makeTone (int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            const double t = i / sampleRate;
            const double envelope = 0.4 * std::exp (-3.0 * t);
            buffer.setSample (ch, i,
                              (float) (envelope * (std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t + ch)
                                                   + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t))));
        }

    return buffer;
}

class PreAmp : public ::testing::Test
{
protected:
    void prepare (double rate, juce::uint32 channels = 1, juce::uint32 blockSize = 512)
    {
        preAmp.prepare ({ rate, blockSize, channels });
    }

    // Drives a knob the way a user does: press on its centre (which starts a drag without moving
    // it), turn it to a value, release.
    void pressKnob (juce::Slider& knob) { knob.mouseDown (mouseEventOn (knob)); }
    void releaseKnob (juce::Slider& knob) { knob.mouseUp (mouseEventOn (knob)); }

    void dragKnobTo (juce::Slider& knob, double value)
    {
        pressKnob (knob);
        knob.setValue (value, juce::sendNotificationSync); // the value a drag delivers, synchronously
        releaseKnob (knob);
    }

    juce::Colour labelColour() const { return preAmp.preEqLabel.findColour (juce::Label::textColourId); }

    static juce::MouseEvent mouseEventOn (juce::Slider& knob)
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 centre,
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &knob,
                 &knob,
                 now,
                 centre,
                 now,
                 1,
                 false };
    }

    VelmoraHiGainPreAmp preAmp;
    juce::Component editor; // stands in for the 860 x 650 editor the page attaches to
};
} // namespace

//==============================================================================
TEST_F (PreAmp, StartsWithItsNameIconAndInitialValues)
{
    EXPECT_EQ (preAmp.name, "preAmp");
    ASSERT_NE (preAmp.icon, nullptr);
    EXPECT_EQ (preAmp.icon->getName(), "temp");
    EXPECT_NE (preAmp.icon->getNormalImage(), nullptr);
    EXPECT_FALSE (preAmp.bypassed.load());
    EXPECT_FALSE (preAmp.ready.load());
    EXPECT_TRUE (preAmp.secondStage.load());
    EXPECT_TRUE (preAmp.powerSwitch.state);
    EXPECT_TRUE (preAmp.secondStageSwitch.state);
    EXPECT_TRUE (preAmp.secondStageLamp.state);
    EXPECT_EQ (preAmp.midPeakQ, 0.61111f);
}

TEST_F (PreAmp, StateRecordCarriesTheTenSavedValuesInOrder)
{
    const auto initial = preAmp.getPreAmpState();
    unsigned char bytes[sizeof (PreAmpState)];
    std::memcpy (bytes, &initial, sizeof (bytes));

    const float expected[] = { 0.5f, 1250.0f, 600.0f, 0.77f, 0.325f, 0.7f, 0.85f, 1.0f };
    for (size_t i = 0; i < 8; ++i)
    {
        float value = 0.0f;
        std::memcpy (&value, bytes + 4 * i, 4);
        EXPECT_EQ (value, expected[i]) << "field " << i;
    }
    EXPECT_EQ (bytes[32], 0) << "bypassed";
    EXPECT_EQ (bytes[33], 1) << "secondStage";

    PreAmpState loaded;
    loaded.gain = 0.9f;
    loaded.preLpfHz = 1800.0f;
    loaded.preHpfHz = 300.0f;
    loaded.bassGain = 1.1f;
    loaded.midGain = 0.2f;
    loaded.clarityGain = 1.5f;
    loaded.crackleGain = 0.3f;
    loaded.master = 1.7f;
    loaded.bypassed = 7; // any non-zero byte from a file means on
    loaded.secondStage = 0;
    preAmp.setPreAmpState (loaded);

    EXPECT_TRUE (preAmp.bypassed.load());
    EXPECT_FALSE (preAmp.secondStage.load());
    const auto back = preAmp.getPreAmpState();
    EXPECT_EQ (back.gain, 0.9f);
    EXPECT_EQ (back.preLpfHz, 1800.0f);
    EXPECT_EQ (back.preHpfHz, 300.0f);
    EXPECT_EQ (back.bassGain, 1.1f);
    EXPECT_EQ (back.midGain, 0.2f);
    EXPECT_EQ (back.clarityGain, 1.5f);
    EXPECT_EQ (back.crackleGain, 0.3f);
    EXPECT_EQ (back.master, 1.7f);
    EXPECT_EQ (back.bypassed, 1);
    EXPECT_EQ (back.secondStage, 0);
}

TEST_F (PreAmp, SetParameterIndexZeroSetsGainOnly)
{
    preAmp.setParameter (0, 0.8f);
    EXPECT_EQ (preAmp.gain.load(), 0.8f);

    const auto before = preAmp.getPreAmpState();
    preAmp.setParameter (1, 0.1f);
    preAmp.setParameter (-1, 0.1f);
    const auto after = preAmp.getPreAmpState();
    EXPECT_EQ (std::memcmp (&before, &after, sizeof (PreAmpState)), 0);
}

//==============================================================================
TEST_F (PreAmp, ClippingInvertsThePolarityOnlyWithTheSecondStage)
{
    for (bool second : { true, false })
    {
        preAmp.secondStage = second;
        float samples[] = { 0.0005f, 0.01f, 0.1f, 0.5f, 1.0f, -0.0005f, -0.1f, -1.0f };
        const float inputs[] = { 0.0005f, 0.01f, 0.1f, 0.5f, 1.0f, -0.0005f, -0.1f, -1.0f };
        preAmp.clipChannel (samples, 8);

        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ (samples[i] > 0, (inputs[i] > 0) != second) << "input " << inputs[i] << " second " << second;
            EXPECT_LE (std::abs (samples[i]), 1.0f);
        }
    }
}

TEST_F (PreAmp, ClippingGivesTheSolversValuesSampleBySample)
{
    // An odd length, so both the interleaved part and the leftover samples are covered.
    auto tone = makeTone (1, 1031, 44100.0);

    for (float g : { 0.0f, 0.5f, 1.0f })
        for (bool second : { true, false })
        {
            preAmp.gain = g;
            preAmp.secondStage = second;
            juce::AudioBuffer<float> clipped (tone);
            preAmp.clipChannel (clipped.getWritePointer (0), clipped.getNumSamples());

            for (int i = 0; i < tone.getNumSamples(); ++i)
                ASSERT_EQ (clipped.getSample (0, i), clipAsDefined (tone.getSample (0, i), g, second))
                    << "sample " << i << " gain " << g << " second " << second;
        }
}

TEST_F (PreAmp, RepeatedInputsGiveTheSolversValuesToo)
{
    // Runs of exact zeros (a closed gate), of -0 and of a constant, between ordinary samples.
    std::vector<float> input;
    for (float value : { 0.0f, -0.0f, 0.0f, 0.2f, 0.2f, -0.0f, 0.01f })
        input.insert (input.end(), 13, value);
    input.push_back (0.3f);

    for (float g : { 0.5f, 0.0f, 0.5f })
    {
        preAmp.gain = g;
        auto clipped = input;
        preAmp.clipChannel (clipped.data(), (int) clipped.size());

        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ (clipped[i], clipAsDefined (input[i], g, true)) << "sample " << i << " gain " << g;
    }
}

TEST_F (PreAmp, GainZeroGivesNearSilenceWhateverTheInput)
{
    for (bool second : { true, false })
    {
        preAmp.gain = 0.0f;
        preAmp.secondStage = second;
        prepare (44100.0, 2);
        auto block = makeTone (2, 512, 44100.0);
        block.applyGain (2.5f); // far hotter than a guitar

        for (int i = 0; i < 40; ++i)
        {
            auto copy = block;
            preAmp.process (copy);
            EXPECT_LT (copy.getMagnitude (0, 512), 1e-3f) << "block " << i << " second " << second; // below -60 dBFS
        }
    }
}

TEST_F (PreAmp, ProcessAllocatesNothing)
{
    for (juce::uint32 channels : { 1u, 2u })
    {
        prepare (48000.0, channels);
        auto block = makeTone ((int) channels, 512, 48000.0);
        preAmp.process (block);

        testing_support::ScopedAllocationCounter counter;
        for (int i = 0; i < 10; ++i)
        {
            preAmp.midGain = 0.1f + 0.04f * (float) i; // a redesign at every block
            preAmp.process (block);
        }
        EXPECT_EQ (counter.count(), 0u) << channels << " channels";
    }
}

TEST_F (PreAmp, MasterScalesTheWholeOutput)
{
    prepare (44100.0, 1);
    auto reference = makeTone (1, 512, 44100.0);
    auto louder = reference;
    preAmp.process (reference);

    preAmp.master = 2.0f;
    prepare (44100.0, 1);
    preAmp.process (louder);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (louder.getSample (0, i), reference.getSample (0, i) * 2.0f) << i;
}

//==============================================================================
class PreAmpFilterDesign : public PreAmp, public ::testing::WithParamInterface<double>
{
protected:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Parameters = juce::dsp::StateVariableFilter::Parameters<float>;

    static void expectSameCoefficients (const Coefficients& actual, const Coefficients::Ptr& expected,
                                        const char* filter)
    {
        ASSERT_EQ (actual.coefficients.size(), expected->coefficients.size()) << filter;
        EXPECT_EQ (std::memcmp (actual.coefficients.begin(), expected->coefficients.begin(),
                                sizeof (float) * (size_t) actual.coefficients.size()),
                   0)
            << filter;
    }

    static void expectSameDesign (const Parameters& actual, juce::dsp::StateVariableFilter::StateVariableFilterType type,
                                  double rate, float frequency, const char* filter)
    {
        Parameters expected;
        expected.type = type;
        expected.setCutOffFrequency (rate, frequency);
        EXPECT_EQ (actual.type, type) << filter;
        EXPECT_EQ (std::memcmp (&actual.g, &expected.g, sizeof (float)), 0) << filter;
        EXPECT_EQ (std::memcmp (&actual.R2, &expected.R2, sizeof (float)), 0) << filter;
        EXPECT_EQ (std::memcmp (&actual.h, &expected.h, sizeof (float)), 0) << filter;
    }

    void expectEveryDesignAsJuceMakesIt (double rate)
    {
        using Type = juce::dsp::StateVariableFilter::StateVariableFilterType;
        const auto peak = [rate] (float hz, float q, float g) {
            return Coefficients::makePeakFilter (rate, hz + 1e-5f, q + 1e-5f, g + 1e-5f);
        };

        expectSameDesign (*preAmp.preLowPass.state, Type::lowPass, rate, preAmp.preLpfHz, "preLowPass");
        expectSameDesign (*preAmp.preHighPass.state, Type::highPass, rate, preAmp.preHpfHz, "preHighPass");
        expectSameCoefficients (*preAmp.midPeak.state, peak (preAmp.midPeakHz, preAmp.midPeakQ, preAmp.midGain), "mid");
        expectSameCoefficients (*preAmp.bassPeak.state, peak (preAmp.bassPeakHz, preAmp.bassPeakQ, preAmp.bassGain),
                                "bass");
        expectSameCoefficients (*preAmp.cracklePeak.state,
                                peak (preAmp.cracklePeakHz, preAmp.cracklePeakQ, preAmp.crackleGain), "crackle");
        expectSameCoefficients (*preAmp.clarityPeak.state,
                                peak (preAmp.clarityPeakHz, preAmp.clarityPeakQ, preAmp.clarityGain), "clarity");
        expectSameDesign (*preAmp.postLowPass.state, Type::lowPass, rate, preAmp.postLpfHz, "postLowPass");
    }
};

TEST_P (PreAmpFilterDesign, EveryBlockDesignsWhatJucesFactoriesWouldBitForBit)
{
    const double rate = GetParam();
    prepare (rate, 2);
    expectEveryDesignAsJuceMakesIt (rate);

    // New knob values take effect from the next block, in place of the filters' old designs.
    preAmp.preLpfHz = 1999.3f;
    preAmp.preHpfHz = 251.7f;
    preAmp.midGain = 0.05f;
    preAmp.bassGain = 1.5f;
    preAmp.crackleGain = 0.1f;
    preAmp.clarityGain = 1.99f;
    auto block = makeTone (2, 256, rate);
    preAmp.process (block);
    expectEveryDesignAsJuceMakesIt (rate);
}

TEST_P (PreAmpFilterDesign, ProcessingMatchesJucesOwnFiltersSampleForSample)
{
    // Each channel through JUCE's own filter classes, each run over the whole block before the
    // next, with the clipping in between: the chain as the sound was made.
    const double rate = GetParam();
    constexpr int channels = 2, blockSize = 512, blocks = 12;
    const juce::dsp::ProcessSpec monoSpec { rate, (juce::uint32) blockSize, 1 };
    prepare (rate, channels, blockSize);

    using Type = juce::dsp::StateVariableFilter::StateVariableFilterType;
    using JuceStateVariable = juce::dsp::StateVariableFilter::Filter<float>;
    using JucePeak = juce::dsp::IIR::Filter<float>;

    struct JuceChain
    {
        std::unique_ptr<JuceStateVariable> lowPass, highPass, post;
        std::unique_ptr<JucePeak> mid, bass, crackle, clarity;
    };

    auto stateVariable = [&] (Type type, float hz) {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        std::unique_ptr<JuceStateVariable> filter (new JuceStateVariable());
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        filter->parameters->type = type;
        filter->parameters->setCutOffFrequency (rate, hz);
        filter->prepare (monoSpec);
        return filter;
    };
    auto peak = [&] (float hz, float q, float g) {
        auto filter = std::make_unique<JucePeak> (
            juce::dsp::IIR::Coefficients<float>::makePeakFilter (rate, hz + 1e-5f, q + 1e-5f, g + 1e-5f));
        filter->prepare (monoSpec);
        return filter;
    };

    JuceChain chains[channels];
    for (auto& chain : chains)
        chain = { stateVariable (Type::lowPass, 1250.0f), stateVariable (Type::highPass, 600.0f),
                  stateVariable (Type::lowPass, 8000.0f), peak (825.0f, 0.61111f, 0.325f),
                  peak (120.0f, 1.2f, 0.77f),           peak (7000.0f, 1.75f, 0.85f),
                  peak (3750.0f, 1.5f, 0.7f) };

    // The tone, then silence: the histories fade below JUCE's snap-to-zero threshold.
    auto expected = makeTone (channels, blockSize * blocks, rate);
    expected.clear (blockSize * 3, blockSize * (blocks - 3));
    auto actual = expected;

    for (int start = 0; start < blockSize * blocks; start += blockSize)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            auto& chain = chains[ch];
            float* channelData[] = { expected.getWritePointer (ch, start) };
            juce::dsp::AudioBlock<float> block (channelData, 1, (size_t) blockSize);
            juce::dsp::ProcessContextReplacing<float> context (block);

            chain.lowPass->process (context);
            chain.highPass->process (context);
            for (int i = 0; i < blockSize; ++i)
                channelData[0][i] = clipAsDefined (channelData[0][i], 0.5f, true);
            chain.mid->process (context);
            chain.bass->process (context);
            chain.crackle->process (context);
            chain.clarity->process (context);
            chain.post->process (context);
        }

        juce::AudioBuffer<float> view (actual.getArrayOfWritePointers(), channels, start, blockSize);
        preAmp.process (view);
    }

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < blockSize * blocks; ++i)
            ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P (PreAmp, PreAmpFilterDesign, ::testing::Values (44100.0, 48000.0),
                          [] (const auto& rate) { return std::to_string ((int) rate.param) + "Hz"; });

TEST_F (PreAmp, CornersAtOrAboveNyquistArePulledJustBelowIt)
{
    // At 8 kHz the fixed 8 kHz low-pass and the 7 kHz peak sit above Nyquist; the chain must stay
    // finite rather than blow up.
    prepare (8000.0, 1);
    auto block = makeTone (1, 512, 8000.0);

    for (int i = 0; i < 50; ++i)
    {
        auto copy = block;
        preAmp.process (copy);
        for (int s = 0; s < 512; ++s)
            ASSERT_TRUE (std::isfinite (copy.getSample (0, s))) << "block " << i << " sample " << s;
        ASSERT_LT (copy.getMagnitude (0, 512), 10.0f);
    }

    EXPECT_LT (preAmp.postLowPass.state->g, 1e3f);
}

//==============================================================================
TEST_F (PreAmp, ShowControlsPlacesEveryControlAndHideControlsTakesThemAway)
{
    struct Placement
    {
        juce::Component* control;
        juce::Rectangle<int> bounds;
    };

    const Placement placements[] = {
        { &preAmp.preLpfSlider, { 220, 591, 50, 50 } },   { &preAmp.preHpfSlider, { 160, 591, 50, 50 } },
        { &preAmp.gainSlider, { 90, 586, 60, 60 } },      { &preAmp.bassSlider, { 360, 586, 60, 60 } },
        { &preAmp.midSlider, { 430, 586, 60, 60 } },      { &preAmp.crackleSlider, { 570, 586, 60, 60 } },
        { &preAmp.claritySlider, { 500, 586, 60, 60 } },  { &preAmp.masterSlider, { 650, 586, 60, 60 } },
        { &preAmp.powerSwitch, { 727, 565, 38, 80 } },    { &preAmp.secondStageSwitch, { 315, 585, 35, 59 } },
        { &preAmp.secondStageLamp, { 285, 600, 35, 59 } }, { &preAmp.preEqLabel, { 155, 564, 110, 26 } },
    };

    editor.setSize (860, 650);
    juce::Component below;
    editor.addAndMakeVisible (below, 0);

    for (int round = 0; round < 2; ++round) // a second showing configures everything anew
    {
        preAmp.showControls (editor);

        for (const auto& p : placements)
        {
            EXPECT_EQ (p.control->getParentComponent(), &editor) << p.control->getName();
            EXPECT_TRUE (p.control->isVisible());
            EXPECT_EQ (p.control->getBounds(), p.bounds);
            EXPECT_GT (editor.getIndexOfChildComponent (p.control), editor.getIndexOfChildComponent (&below))
                << "z-order 100 lies above the editor's own children";
        }

        EXPECT_EQ (editor.getNumChildComponents(), 13);
        EXPECT_EQ (preAmp.preEqLabel.getText(), utf8 ("предвар. eq"));
        EXPECT_EQ (preAmp.preEqLabel.getFont().getHeight(), 23.0f);
        EXPECT_EQ (preAmp.preEqLabel.getJustificationType(), juce::Justification::centredTop);

        preAmp.hideControls (editor);
        for (const auto& p : placements)
            EXPECT_EQ (p.control->getParentComponent(), nullptr);
        EXPECT_EQ (editor.getNumChildComponents(), 1);
    }
}

TEST_F (PreAmp, KnobsGetTheirRangesValuesAndLook)
{
    struct KnobCase
    {
        juce::Slider* knob;
        double minimum, maximum, value;
    };

    preAmp.gain = 0.25f;
    const KnobCase knobs[] = {
        { &preAmp.preLpfSlider, 400.0, 2000.0, 1250.0 }, { &preAmp.preHpfSlider, 250.0, 950.0, 600.0 },
        { &preAmp.gainSlider, 0.0, 1.0, 0.25 },         { &preAmp.bassSlider, 0.1, 1.5, 0.77f },
        { &preAmp.midSlider, 0.05, 0.6, 0.325f },       { &preAmp.crackleSlider, 0.1, 2.0, 0.85f },
        { &preAmp.claritySlider, 0.05, 2.0, 0.7f },     { &preAmp.masterSlider, 0.1, 2.0, 1.0 },
    };

    preAmp.showControls (editor);

    for (const auto& k : knobs)
    {
        EXPECT_EQ (k.knob->getMinimum(), k.minimum);
        EXPECT_EQ (k.knob->getMaximum(), k.maximum);
        EXPECT_EQ (k.knob->getInterval(), 0.0);
        EXPECT_EQ (k.knob->getValue(), k.value);
        EXPECT_EQ (k.knob->getSliderStyle(), juce::Slider::Rotary);
        EXPECT_EQ (k.knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&k.knob->getLookAndFeel(), &preAmp.lookAndFeel);
    }

    preAmp.hideControls (editor);
}

TEST_F (PreAmp, AStateLoadReachesTheKnobAndComesBackClampedAfterShowControls)
{
    preAmp.showControls (editor); // the master knob stands at 1
    testing_support::pumpMessageLoop (20);
    preAmp.hideControls (editor);

    PreAmpState loaded = preAmp.getPreAmpState();
    loaded.master = 3.0f;
    preAmp.setPreAmpState (loaded);
    EXPECT_EQ (preAmp.master.load(), 3.0f) << "a state load touches no control";

    preAmp.showControls (editor);
    EXPECT_EQ (preAmp.masterSlider.getValue(), 2.0);
    EXPECT_EQ (preAmp.master.load(), 3.0f) << "the knob reports back asynchronously";

    EXPECT_TRUE (testing_support::pumpUntil ([this] { return preAmp.master.load() == 2.0f; }, 1000));

    // With the knob already at 2 nothing moves, so nothing comes back.
    preAmp.hideControls (editor);
    loaded.master = 3.0f;
    preAmp.setPreAmpState (loaded);
    preAmp.showControls (editor);
    testing_support::pumpMessageLoop (50);
    EXPECT_EQ (preAmp.master.load(), 3.0f);
    preAmp.hideControls (editor);
}

TEST_F (PreAmp, PreEqReadoutFollowsADragAndTheTitleKeepsItsLastColour)
{
    editor.setSize (860, 650);
    preAmp.showControls (editor);
    testing_support::pumpMessageLoop (20);
    const auto title = utf8 ("предвар. eq");

    pressKnob (preAmp.preLpfSlider);
    EXPECT_TRUE (preAmp.preEqDragging);
    EXPECT_EQ (preAmp.preEqLabel.getText(), title) << "nothing shows before the knob moves";

    preAmp.preLpfSlider.setValue (1300.0, juce::sendNotificationSync);
    EXPECT_EQ (preAmp.preEqLabel.getText(), "600 - 1300 Hz");
    EXPECT_EQ (labelColour(), juce::Colours::black);
    releaseKnob (preAmp.preLpfSlider);
    EXPECT_FALSE (preAmp.preEqDragging);
    EXPECT_EQ (preAmp.preEqLabel.getText(), title);

    // Not dragging: the value is stored, the caption stays.
    preAmp.preLpfSlider.setValue (800.0, juce::sendNotificationSync);
    EXPECT_EQ (preAmp.preLpfHz.load(), 800.0f);
    EXPECT_EQ (preAmp.preEqLabel.getText(), title);

    // Equal edges count as an empty band.
    pressKnob (preAmp.preHpfSlider);
    preAmp.preHpfSlider.setValue (800.0, juce::sendNotificationSync);
    EXPECT_EQ (preAmp.preEqLabel.getText(), "800 - 800 Hz");
    EXPECT_EQ (labelColour(), juce::Colours::red);
    releaseKnob (preAmp.preHpfSlider);
    EXPECT_EQ (preAmp.preEqLabel.getText(), title);
    EXPECT_EQ (labelColour(), juce::Colours::red) << "the title comes back in the readout's colour";

    // The next readout with the band in order turns it black again; edges truncate.
    dragKnobTo (preAmp.preHpfSlider, 599.9);
    EXPECT_EQ (labelColour(), juce::Colours::black);
    pressKnob (preAmp.preHpfSlider);
    preAmp.preHpfSlider.setValue (599.9, juce::sendNotificationSync);
    preAmp.preLpfSlider.setValue (1999.99, juce::sendNotificationSync); // either knob refreshes the readout
    EXPECT_EQ (preAmp.preEqLabel.getText(), "599 - 1999 Hz");
    releaseKnob (preAmp.preHpfSlider);

    // A red title stays red until showControls paints it black (without clearing the flag).
    dragKnobTo (preAmp.preHpfSlider, 950.0);
    dragKnobTo (preAmp.preLpfSlider, 900.0);
    EXPECT_EQ (labelColour(), juce::Colours::red);
    preAmp.hideControls (editor);
    preAmp.showControls (editor);
    EXPECT_EQ (labelColour(), juce::Colours::black);
    EXPECT_TRUE (preAmp.preEqRangeRed);

    preAmp.hideControls (editor);
}

TEST_F (PreAmp, ARealDragOnAPreEqKnobShowsTheBandItSets)
{
    editor.setSize (860, 650);
    preAmp.showControls (editor);
    auto& knob = preAmp.preLpfSlider;

    knob.mouseDown (mouseEventOn (knob));
    auto drag = mouseEventOn (knob);
    const auto top = drag.position.withY (2.0f); // straight up: the middle of the knob's travel
    knob.mouseDrag (drag.withNewPosition (top));

    EXPECT_NEAR (knob.getValue(), 1200.0, 1.0);
    EXPECT_EQ (preAmp.preLpfHz.load(), (float) knob.getValue());
    EXPECT_EQ (preAmp.preEqLabel.getText(), "600 - " + juce::String ((int) (float) knob.getValue()) + " Hz");

    knob.mouseUp (drag.withNewPosition (top));
    EXPECT_EQ (preAmp.preEqLabel.getText(), utf8 ("предвар. eq"));
    preAmp.hideControls (editor);
}

TEST_F (PreAmp, SwitchClicksFlipTheirFieldsAndPictures)
{
    preAmp.showControls (editor);

    preAmp.secondStageSwitch.triggerClick();
    testing_support::pumpMessageLoop (20);
    EXPECT_FALSE (preAmp.secondStage.load());
    EXPECT_FALSE (preAmp.secondStageSwitch.state);
    EXPECT_FALSE (preAmp.secondStageLamp.state);

    preAmp.powerSwitch.triggerClick();
    testing_support::pumpMessageLoop (20);
    EXPECT_TRUE (preAmp.bypassed.load());
    EXPECT_FALSE (preAmp.powerSwitch.state);

    preAmp.secondStageLamp.triggerClick(); // the lamp has no listener
    testing_support::pumpMessageLoop (20);
    EXPECT_FALSE (preAmp.secondStage.load());
    EXPECT_FALSE (preAmp.secondStageLamp.state);

    // A state load is shown by the next showControls.
    preAmp.hideControls (editor);
    auto loaded = preAmp.getPreAmpState();
    loaded.bypassed = 0;
    loaded.secondStage = 1;
    preAmp.setPreAmpState (loaded);
    preAmp.showControls (editor);
    EXPECT_TRUE (preAmp.powerSwitch.state);
    EXPECT_TRUE (preAmp.secondStageSwitch.state);
    EXPECT_TRUE (preAmp.secondStageLamp.state);
    preAmp.hideControls (editor);
}

TEST_F (PreAmp, PageDrawsTheImageThenTheCaptionsInTheContextsColour)
{
    const juce::Rectangle<int> captionAreas[] = { { 644, 565, 70, 30 }, { 564, 565, 70, 60 }, { 495, 565, 68, 60 },
                                                  { 424, 565, 70, 60 }, { 354, 565, 70, 60 }, { 270, 565, 95, 60 },
                                                  { 80, 565, 80, 60 } };

    juce::Image captionsOnly (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (captionsOnly);
        g.setColour (juce::Colours::black);
        preAmp.paintPage (true, g);
    }
    testing_support::writePngIfFailed (captionsOnly, "captions");

    juce::RectangleList<int> captions;
    for (const auto& area : captionAreas)
        captions.add (area);

    for (const auto& area : captionAreas)
    {
        int inked = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                inked += captionsOnly.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_GT (inked, 20) << area.toString();
    }

    int strayInk = 0;
    for (int y = 0; y < 650; ++y)
        for (int x = 0; x < 860; ++x)
            if (! captions.containsPoint ({ x, y }) && captionsOnly.getPixelAt (x, y).getAlpha() > 0)
                ++strayInk;
    EXPECT_EQ (strayInk, 0);

    const auto page = juce::ImageCache::getFromMemory (Assets::preAmpPageImage, Assets::preAmpPageImageSize);
    juce::Image full (juce::Image::ARGB, 860, 650, true);
    {
        juce::Graphics g (full);
        preAmp.paintPage (false, g);
    }
    testing_support::writePngIfFailed (full, "page");
    EXPECT_EQ (full.getPixelAt (10, 10), page.getPixelAt (10, 10));
    EXPECT_EQ (full.getPixelAt (430, 300), page.getPixelAt (430, 300));
}
