#include "modules/Screamer.h"

#include "controls/EmbeddedAssets.h"
#include "modules/InPlaceFilterDesign.h"

namespace
{
// Samples whose clipper chains run side by side (see DiodeClipper::solveLanes): many at once
// while the block lasts, then four, then one at a time.
constexpr int clipperLanes = 16;
constexpr int clipperLanesForTheRest = 4;
} // namespace

Screamer::Screamer()
    : footSwitch (Assets::footSwitchOnImage, Assets::footSwitchOffImage, Assets::footSwitchOnImageSize,
                  Assets::footSwitchOffImageSize),
      lamp (Assets::ledOnImage, Assets::ledOffImage, Assets::ledOnImageSize, Assets::ledOffImageSize)
{
    // The first design gives the coefficient sets their storage here, on the message thread;
    // later designs, whichever thread makes them, write into it.
    updateFilters();
    makeIcon (Assets::pedalIconImage, Assets::pedalIconImageSize);
}

Screamer::~Screamer() = default;

//==============================================================================
void Screamer::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate.store ((int) spec.sampleRate); // 44100.9 Hz designs as 44100 Hz
    preparedChannels = (int) spec.numChannels;

    for (auto* filter : { &highPass, &lowPass, &postLowPass })
    {
        filter->prepare (spec);
        filter->reset();
    }

    for (auto* filter : { &midPeak, &bassPeak, &treblePeak })
    {
        filter->prepare (spec);
        filter->reset();
    }

    updateFilters();
}

void Screamer::updateFilters() noexcept
{
    using Type = juce::dsp::StateVariableFilter::StateVariableFilterType;
    designedRate = sampleRate.load (std::memory_order_relaxed);
    designedTone = tone.load (std::memory_order_relaxed);
    const auto rate = (double) designedRate;

    InPlaceFilterDesign::stateVariable (*postLowPass.state, Type::lowPass, rate, postLpfHz);
    InPlaceFilterDesign::stateVariable (*lowPass.state, Type::lowPass, rate, lpfBaseHz + designedTone);
    InPlaceFilterDesign::stateVariable (*highPass.state, Type::highPass, rate, hpfBaseHz + designedTone);

    InPlaceFilterDesign::nudgedPeak (*midPeak.state, rate, midPeakHz, midPeakQ, midPeakGain);
    InPlaceFilterDesign::nudgedPeak (*bassPeak.state, rate, bassPeakHz, bassPeakQ, bassPeakGain);
    InPlaceFilterDesign::nudgedPeak (*treblePeak.state, rate, treblePeakHz, treblePeakQ, treblePeakGain);
}

void Screamer::process (juce::AudioBuffer<float>& buffer)
{
    // A tone knob turned (or a tone loaded) since the last block redesigns the filters here,
    // on the audio thread, between blocks: no block sees a half-written design, and the
    // filters' memory carries on.
    if (tone.load (std::memory_order_relaxed) != designedTone
        || sampleRate.load (std::memory_order_relaxed) != designedRate)
        updateFilters();

    const float driveValue = drive.load (std::memory_order_relaxed);
    // Never more channels than were prepared.
    const int numChannels = juce::jmin (buffer.getNumChannels(), preparedChannels);

    int ch = 0;

    for (; ch + 1 < numChannels; ch += 2)
        processChannels<2> (buffer, ch, driveValue);

    for (; ch < numChannels; ++ch)
        processChannels<1> (buffer, ch, driveValue);
}

// Per channel: the high-pass then the low-pass, the clipping, then the mid, bass and treble
// peaks and the final low-pass. Every filter does, sample for sample, what JUCE's would do
// running over the whole block; the independent feedback loops simply run together.
template <int together>
void Screamer::processChannels (juce::AudioBuffer<float>& buffer, int firstChannel, float driveValue) noexcept
{
    using namespace PreAmpFilters;
    using Type = StateVariableTick::Type;

    constexpr auto n = (size_t) together;
    const int numSamples = buffer.getNumSamples();
    float* samples[n];

    {
        StateVariableTick high[n], low[n];

        for (int c = 0; c < together; ++c)
        {
            samples[c] = buffer.getWritePointer (firstChannel + c);
            high[c].load (highPass, firstChannel + c);
            low[c].load (lowPass, firstChannel + c);
        }

        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < together; ++c)
                samples[c][i] = low[c].template process<Type::lowPass> (
                    high[c].template process<Type::highPass> (samples[c][i]));

        for (int c = 0; c < together; ++c)
        {
            high[c].storeInto (highPass, firstChannel + c);
            low[c].storeInto (lowPass, firstChannel + c);
        }
    }

    for (int c = 0; c < together; ++c)
        clipChannel (samples[c], numSamples, driveValue);

    {
        BiquadTick mid[n], bass[n], treble[n];
        StateVariableTick post[n];

        for (int c = 0; c < together; ++c)
        {
            mid[c].load (midPeak, firstChannel + c);
            bass[c].load (bassPeak, firstChannel + c);
            treble[c].load (treblePeak, firstChannel + c);
            post[c].load (postLowPass, firstChannel + c);
        }

        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < together; ++c)
                samples[c][i] = post[c].template process<Type::lowPass> (
                    treble[c].process (bass[c].process (mid[c].process (samples[c][i]))));

        for (int c = 0; c < together; ++c)
        {
            mid[c].storeInto (midPeak, firstChannel + c);
            bass[c].storeInto (bassPeak, firstChannel + c);
            treble[c].storeInto (treblePeak, firstChannel + c);
            post[c].storeInto (postLowPass, firstChannel + c);
        }
    }
}

void Screamer::clipChannel (float* samples, int numSamples, float driveValue) noexcept
{
    // The drive factor is formed in single precision first (0.2 gives 12.600000381...), the
    // product with the sample too; the solver works in double and its answer is rounded back.
    const float factor = driveValue * 63.0f;
    int i = 0;

    for (; i + clipperLanes <= numSamples; i += clipperLanes)
        clipLanes<clipperLanes> (samples + i, factor);

    for (; i + clipperLanesForTheRest <= numSamples; i += clipperLanesForTheRest)
        clipLanes<clipperLanesForTheRest> (samples + i, factor);

    for (; i < numSamples; ++i)
        samples[i] = (float) clipper.solve ((double) (factor * samples[i]));
}

template <int lanes>
void Screamer::clipLanes (float* samples, float factor) noexcept
{
    double x[(std::size_t) lanes], y[(std::size_t) lanes];

    for (int lane = 0; lane < lanes; ++lane)
        x[lane] = (double) (factor * samples[lane]);

    clipper.solveLanes<lanes> (x, y, lastSolved);

    for (int lane = 0; lane < lanes; ++lane)
        samples[lane] = (float) y[lane];
}

void Screamer::reset() {}

void Screamer::clearProcessingMemory()
{
    for (auto* filter : { &highPass, &lowPass, &postLowPass })
        filter->reset();
    for (auto* filter : { &midPeak, &bassPeak, &treblePeak })
        filter->reset();
}

void Screamer::setParameter (int, float) {}
