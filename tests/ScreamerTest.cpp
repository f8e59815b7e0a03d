/*
 * Checks the Screamer overdrive against a reference chain built from JUCE's state-variable and IIR
 * peak filters, with solveDiodeClipper between them. The two must give identical floats sample for
 * sample across rates, channel counts and knob moves. Further tests pin how the drive factor is
 * rounded before the solver, and that a tone change redesigns all six filters only at the next
 * process call while keeping their memory. They also check that prepare clears that memory and
 * that process and re-prepare allocate nothing.
 */
#include "core/StateBlock.h"
#include "modules/Screamer.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
namespace circuit = DiodeClipperCircuit;

float solveAsDefined (double x)
{
    // Runs the solver with every DiodeClipperCircuit constant and rounds the double result to
    // float, the one definition both the module and the reference chain are held to.
    return (float) solveDiodeClipper (x, circuit::seriesOhms, circuit::loadOhms, circuit::saturationAmps,
                                      circuit::thermalVolts, circuit::idealityFactor, circuit::precision);
}

// Two partials with a decay and a different phase per channel, at guitar levels.
juce::AudioBuffer<float> makeTone (int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            const double t = i / sampleRate;
            const double w = 2.0 * juce::MathConstants<double>::pi;
            // The peak is at most 0.3 × 1.4 = 0.42. The 196 Hz partial is offset by ch radians so
            // channels differ, and exp(-2t) halves the level about every 0.35 s.
            buffer.setSample (ch, i, (float) (0.3 * std::exp (-2.0 * t)
                                              * (std::sin (w * 196.0 * t + ch) + 0.4 * std::sin (w * 784.0 * t))));
        }

    return buffer;
}

// The overdrive built from JUCE's own filter classes, each run over the whole block before the
// next, with the free solver in between: the chain as the sound was made.
class JuceOverdrive
{
public:
    // The design rate is truncated to whole hertz, so 44100.9 becomes 44100.0, while prepare below
    // receives the device rate as given.
    JuceOverdrive (double deviceRate, int channels) : rate ((double) (int) deviceRate)
    {
        // Each channel gets its own one-channel chain, so filter memory is never shared between
        // channels.
        const juce::dsp::ProcessSpec mono { deviceRate, 512, 1 };

        for (int ch = 0; ch < channels; ++ch)
        {
            auto& chain = chains.emplace_back();
            JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations") // JUCE 7 deprecates this filter
            for (auto* f : { &chain.highPass, &chain.lowPass, &chain.postLowPass })
                f->reset (new StateVariable());
            JUCE_END_IGNORE_WARNINGS_GCC_LIKE
            for (auto* f : { &chain.midPeak, &chain.bassPeak, &chain.treblePeak })
                f->reset (new Peak());
            for (auto* f : { &chain.highPass, &chain.lowPass, &chain.postLowPass })
                (*f)->prepare (mono);
            for (auto* f : { &chain.midPeak, &chain.bassPeak, &chain.treblePeak })
                (*f)->prepare (mono);
        }
    }

    // The six designs for a tone, written into the filters' states without touching their memory.
    void design (float tone)
    {
        using Type = juce::dsp::StateVariableFilter::StateVariableFilterType;
        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        const auto stateVariable = [this] (StateVariable& filter, Type type, float hz) {
            filter.parameters->type = type;
            filter.parameters->setCutOffFrequency (rate, hz);
        };

        for (auto& chain : chains)
        {
            stateVariable (*chain.postLowPass, Type::lowPass, 1500.0f);
            // Only the two state-variable cutoffs follow the tone: tone 25 puts the low pass at
            // 825 Hz and the high pass at 325 Hz. The post low pass stays at 1500 Hz, and the
            // three peaks are rebuilt with fixed values.
            stateVariable (*chain.lowPass, Type::lowPass, 800.0f + tone);
            stateVariable (*chain.highPass, Type::highPass, 300.0f + tone);
            *chain.midPeak->coefficients = *Coefficients::makePeakFilter (rate, 450.0f + 1e-5f, 0.8f + 1e-5f, 0.5f + 1e-5f);
            *chain.bassPeak->coefficients = *Coefficients::makePeakFilter (rate, 150.0f + 1e-5f, 0.8f + 1e-5f, 1.3f + 1e-5f);
            *chain.treblePeak->coefficients = *Coefficients::makePeakFilter (rate, 3600.0f + 1e-5f, 2.0f + 1e-5f, 0.5f + 1e-5f);
        }
    }

    // Each channel passes through the high pass, the low pass, the solver, the three peaks and the
    // post low pass, each stage over the whole block before the next. The buffer may have no more
    // channels than chains were built.
    void process (juce::AudioBuffer<float>& buffer, float drive)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            auto& chain = chains[(size_t) ch];
            float* channelData[] = { buffer.getWritePointer (ch) };
            // The block wraps the buffer's own channel pointer, so every stage works in place.
            juce::dsp::AudioBlock<float> block (channelData, 1, (size_t) buffer.getNumSamples());
            juce::dsp::ProcessContextReplacing<float> context (block);

            chain.highPass->process (context);
            chain.lowPass->process (context);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                channelData[0][i] = solveAsDefined ((double) (drive * 63.0f * channelData[0][i]));
            chain.midPeak->process (context);
            chain.bassPeak->process (context);
            chain.treblePeak->process (context);
            chain.postLowPass->process (context);
        }
    }

private:
    using StateVariable = juce::dsp::StateVariableFilter::Filter<float>;
    using Peak = juce::dsp::IIR::Filter<float>;

    struct Chain
    {
        std::unique_ptr<StateVariable> highPass, lowPass, postLowPass;
        std::unique_ptr<Peak> midPeak, bassPeak, treblePeak;
    };

    // The truncated design rate, shared by every chain.
    double rate;
    std::vector<Chain> chains;
};

struct Settings
{
    // drive goes to process, tone to design.
    float drive, tone;
};

struct SoundCase
{
    double rate;
    int channels;
    Settings first, second; // the knobs move to `second` halfway through
};

class ScreamerSound : public ::testing::TestWithParam<SoundCase>
{
};
} // namespace

TEST (Screamer, StartsWithTheDefaultBlocksValues)
{
    Screamer screamer;
    const StateBlock::Overdrive saved;
    // The module must start with whatever a default-constructed StateBlock::Overdrive holds, so
    // these checks follow that struct rather than fixed numbers.
    EXPECT_EQ (screamer.drive.load(), saved.drive);
    EXPECT_EQ (screamer.tone.load(), saved.tone);
    EXPECT_EQ (screamer.bypassed.load(), saved.bypassed);
}

// Knob moves reach the module through its own listeners, as a user's would.
TEST_P (ScreamerSound, MatchesJucesFiltersAndTheSolverSampleForSampleAcrossKnobMoves)
{
    const auto& c = GetParam();
    // Ten blocks of 480 samples; block 5 is the first processed with the second settings.
    constexpr int blockSize = 480, blocks = 10;

    Screamer screamer;
    juce::Component editor;
    // Showing the controls attaches the sliders' listeners, and sendNotificationSync delivers each
    // change before setValue returns.
    screamer.showControls (editor);
    screamer.driveSlider.setValue (c.first.drive, juce::sendNotificationSync);
    screamer.toneSlider.setValue (c.first.tone, juce::sendNotificationSync);
    screamer.prepare ({ c.rate, (juce::uint32) blockSize, (juce::uint32) c.channels });

    JuceOverdrive reference (c.rate, c.channels);
    reference.design (c.first.tone);

    auto expected = makeTone (c.channels, blockSize * blocks, c.rate);
    auto actual = expected;

    for (int b = 0; b < blocks; ++b)
    {
        Settings now = c.first;

        if (b == blocks / 2)
        {
            screamer.driveSlider.setValue (c.second.drive, juce::sendNotificationSync);
            screamer.toneSlider.setValue (c.second.tone, juce::sendNotificationSync);
            reference.design (c.second.tone);
        }
        if (b >= blocks / 2)
            now = c.second;

        // These buffers refer to samples from b*blockSize onward without copying, so processing
        // them fills expected and actual in place.
        juce::AudioBuffer<float> expectedBlock (expected.getArrayOfWritePointers(), c.channels, b * blockSize, blockSize);
        juce::AudioBuffer<float> actualBlock (actual.getArrayOfWritePointers(), c.channels, b * blockSize, blockSize);
        reference.process (expectedBlock, now.drive);
        screamer.process (actualBlock);
    }

    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = 0; i < blockSize * blocks; ++i)
            ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;

    screamer.hideControls (editor);
}

// Case1 designs at 44100 from 44100.9 and moves only the tone. Case3 moves only the drive, and
// cases 0 and 2 move both.
INSTANTIATE_TEST_SUITE_P (Screamer, ScreamerSound,
                          ::testing::Values (SoundCase { 44100.0, 2, { 0.2f, 25.0f }, { 0.9f, 110.0f } },
                                             SoundCase { 44100.9, 1, { 1.0f, 0.0f }, { 1.0f, 125.0f } },
                                             SoundCase { 48000.0, 2, { 0.55f, 125.0f }, { 0.05f, 3.5f } },
                                             SoundCase { 96000.0, 1, { 0.0f, 60.0f }, { 0.3f, 60.0f } }),
                          [] (const auto& caseInfo) { return "case" + std::to_string (caseInfo.index); });

TEST (Screamer, TheDriveFactorIsFormedInSinglePrecisionBeforeTheSample)
{
    struct DriveCase
    {
        float drive, sample;
        double solverInput;
    };

    // 0.2f * 63 is 12.600000381..., not 12.6. The product with the sample is rounded to single
    // precision too: 0.0252f gives 0.317520022..., where the product taken in double precision
    // (0.317520010...) comes out of the solver as a lower float.
    const DriveCase cases[] = { { 0.2f, 1.0f, 12.600000381469727 }, { 0.2f, -0.25f, -3.1500000953674316 },
                                { 1.0f, 0.5f, 31.5 }, { 0.0f, 0.7f, 0.0 }, { 0.2f, 0.0252f, 0.31752002239227295 } };

    Screamer screamer;
    for (const auto& c : cases)
    {
        float samples[5] = { c.sample, c.sample, c.sample, c.sample, c.sample }; // four lanes, then one alone
        // Every output must equal the solver's result for the float-formed input; drive 0 must
        // give the solver exactly 0.
        screamer.clipChannel (samples, 5, c.drive);

        for (float s : samples)
            EXPECT_EQ (s, solveAsDefined (c.solverInput)) << "drive " << c.drive << " sample " << c.sample;
    }
}

namespace
{
// Every design of the six filters, flattened: the state-variable filters' g, h and R2, then the
// peaks' coefficients.
std::vector<float> designsOf (const Screamer& screamer)
{
    // The order is high pass, low pass, post low pass, then the mid, bass and treble peaks, the
    // same as juceDesigns, so whole vectors compare equal.
    std::vector<float> designs;
    for (auto* f : { &screamer.highPass, &screamer.lowPass, &screamer.postLowPass })
        designs.insert (designs.end(), { f->state->g, f->state->h, f->state->R2 });
    for (auto* f : { &screamer.midPeak, &screamer.bassPeak, &screamer.treblePeak })
        designs.insert (designs.end(), f->state->coefficients.begin(), f->state->coefficients.end());
    return designs;
}

// The same, as JUCE's own factories make them for a rate and a tone.
std::vector<float> juceDesigns (double rate, float tone)
{
    std::vector<float> designs;
    // Cutoffs at 300+tone, 800+tone and 1500 Hz, in designsOf's order.
    for (float hz : { 300.0f + tone, 800.0f + tone, 1500.0f })
    {
        juce::dsp::StateVariableFilter::Parameters<float> p;
        p.setCutOffFrequency (rate, hz);
        designs.insert (designs.end(), { p.g, p.h, p.R2 });
    }
    for (auto [hz, q, gain] : { std::tuple (450.0f, 0.8f, 0.5f), { 150.0f, 0.8f, 1.3f }, { 3600.0f, 2.0f, 0.5f } })
    {
        // The same 1e-5f offsets on frequency, Q and gain as JuceOverdrive::design, so the
        // coefficients must agree bit for bit.
        const auto c = juce::dsp::IIR::Coefficients<float>::makePeakFilter (rate, hz + 1e-5f, q + 1e-5f, gain + 1e-5f);
        designs.insert (designs.end(), c->coefficients.begin(), c->coefficients.end());
    }
    return designs;
}
} // namespace

TEST (Screamer, DriveTouchesNoFilterWhileToneRedesignsAllSixAtTheNextBlockKeepingTheirMemory)
{
    Screamer screamer;
    juce::Component editor;
    screamer.showControls (editor);
    screamer.prepare ({ 44100.9, 512, 1 });
    // Prepared at 44100.9 Hz, the module must design at 44100 Hz with tone 25.
    EXPECT_EQ (designsOf (screamer), juceDesigns (44100.0, 25.0f));

    auto block = makeTone (1, 512, 44100.0);
    screamer.process (block);
    screamer.driveSlider.setValue (0.9, juce::sendNotificationSync);
    screamer.process (block);
    EXPECT_EQ (screamer.drive.load(), 0.9f);
    // A drive move must leave every design as it was.
    EXPECT_EQ (designsOf (screamer), juceDesigns (44100.0, 25.0f));

    screamer.toneSlider.setValue (100.0, juce::sendNotificationSync);
    EXPECT_EQ (designsOf (screamer), juceDesigns (44100.0, 25.0f)) << "the message thread writes no filter";
    const auto memory = screamer.highPass.histories[0].s1;
    // Two blocks of tone have left the high pass's memory non-zero, so its survival across the
    // redesign can be observed.
    ASSERT_NE (memory, 0.0f);

    juce::AudioBuffer<float> empty (1, 0);
    // A zero-sample block is enough to apply the pending tone.
    screamer.process (empty);
    EXPECT_EQ (designsOf (screamer), juceDesigns (44100.0, 100.0f));
    EXPECT_EQ (screamer.highPass.histories[0].s1, memory) << "a redesign clears no filter";
    screamer.hideControls (editor);
}

TEST (Screamer, ProcessAndReprepareForARoutingSwitchAllocateNothing)
{
    Screamer screamer;
    screamer.prepare ({ 44100.0, 512, 1 }); // as the message thread prepares first
    auto stereo = makeTone (2, 512, 44100.0);
    auto mono = makeTone (1, 512, 44100.0);

    testing_support::ScopedAllocationCounter counter;
    // The first prepare had one channel, yet re-preparing for two inside the counted scope must
    // allocate nothing. Storage for two channels must therefore exist before the counter starts.
    for (juce::uint32 channels : { 2u, 1u, 2u })
    {
        screamer.prepare ({ 48000.0, 512, channels });
        for (int i = 0; i < 4; ++i)
        {
            // Writing the atomic directly changes the tone at every block (0, 10, 20, 30), so each
            // process call redesigns.
            screamer.tone = 10.0f * (float) i; // a redesign at every block
            screamer.process (channels == 2 ? stereo : mono);
        }
    }
    EXPECT_EQ (counter.count(), 0u);
}

TEST (Screamer, PrepareClearsEveryFiltersMemory)
{
    Screamer screamer;
    screamer.prepare ({ 44100.0, 512, 2 });
    auto block = makeTone (2, 512, 44100.0);
    screamer.process (block);

    auto first = makeTone (2, 512, 44100.0);
    // After a block has filled the filters, prepare must clear them so the next block matches a
    // fresh module's first block exactly.
    screamer.prepare ({ 44100.0, 512, 2 });
    screamer.process (first);

    Screamer fresh;
    fresh.prepare ({ 44100.0, 512, 2 });
    auto second = makeTone (2, 512, 44100.0);
    fresh.process (second);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (first.getSample (ch, i), second.getSample (ch, i)) << ch << " " << i;
}
