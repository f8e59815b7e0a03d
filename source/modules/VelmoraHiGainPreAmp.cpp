/*
 * Runs the preamp chain on each block. process redesigns every filter from the knob fields at the
 * stored rate, hands channels to processChannels in pairs and then singly, and scales all of them
 * by master last. processChannels takes each channel's filter histories into local tick objects,
 * runs the pre-EQ, the clipping and the post filters, and stores the histories back. Clipping
 * solves the diode clipper for 16 or 4 samples side by side where a block allows, then one at a
 * time. The rest copies the knob fields to and from a PreAmpState record and clamps such a record
 * into the knobs' ranges.
 */
#include "modules/VelmoraHiGainPreAmp.h"

#include "controls/EmbeddedAssets.h"
#include "modules/InPlaceFilterDesign.h"

namespace
{
// Samples whose clipper chains run side by side (see DiodeClipper::solveLanes): many at once
// keep the core busy; what is left of a block goes four at a time, then one by one.
constexpr int clipperLanes = 16;
constexpr int clipperLanesForTheRest = 4;

// Both stages form their drive in single precision (the factor first), widen it for the solver
// and round the solver's answer back to single precision.
double firstDrive (float g, float x) noexcept { return (double) (g * 63.0f * x); }
// With g in the knob's range of 0 to 1, g - 5 lies between -5 and -4, so the second stage drives
// the first stage's output inverted, by 252 to 315.
double secondDrive (float g, float y) noexcept { return (double) ((g - 5.0f) * 63.0f * y); }
} // namespace

VelmoraHiGainPreAmp::VelmoraHiGainPreAmp()
    : powerSwitch (Assets::rockerSwitchOnImage, Assets::rockerSwitchOffImage, Assets::rockerSwitchOnImageSize,
                   Assets::rockerSwitchOffImageSize),
      secondStageSwitch (Assets::toggleSwitchOnImage, Assets::toggleSwitchOffImage,
                         Assets::toggleSwitchOnImageSize, Assets::toggleSwitchOffImageSize),
      secondStageLamp (Assets::ledOnImage, Assets::ledOffImage, Assets::ledOnImageSize, Assets::ledOffImageSize)
{
    name = "preAmp";
    makeIcon (Assets::preAmpIconImage, Assets::preAmpIconImageSize);
}

VelmoraHiGainPreAmp::~VelmoraHiGainPreAmp() = default;

//==============================================================================
void VelmoraHiGainPreAmp::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Stored before updateFilters, which reads it to design the filters for the new rate.
    sampleRate.store ((float) spec.sampleRate);
    updateFilters();

    preLowPass.prepare (spec);
    preHighPass.prepare (spec);
    midPeak.prepare (spec);
    bassPeak.prepare (spec);
    postLowPass.prepare (spec);
    cracklePeak.prepare (spec);
    clarityPeak.prepare (spec);

    // Clears every history, so the first block after prepare starts from silence.
    preLowPass.reset();
    preHighPass.reset();
    midPeak.reset();
    bassPeak.reset();
    postLowPass.reset();
    cracklePeak.reset();
    clarityPeak.reset();
}

void VelmoraHiGainPreAmp::updateFilters() noexcept
{
    using Type = juce::dsp::StateVariableFilter::StateVariableFilterType;
    const auto rate = (double) sampleRate.load (std::memory_order_relaxed);

    InPlaceFilterDesign::stateVariable (*preLowPass.state, Type::lowPass, rate, preLpfHz.load (std::memory_order_relaxed));
    InPlaceFilterDesign::stateVariable (*preHighPass.state, Type::highPass, rate, preHpfHz.load (std::memory_order_relaxed));

    // Centres and Qs are constant fields, so only the gains follow the knobs.
    InPlaceFilterDesign::nudgedPeak (*midPeak.state, rate, midPeakHz, midPeakQ, midGain.load (std::memory_order_relaxed));
    InPlaceFilterDesign::nudgedPeak (*bassPeak.state, rate, bassPeakHz, bassPeakQ, bassGain.load (std::memory_order_relaxed));
    InPlaceFilterDesign::nudgedPeak (*cracklePeak.state, rate, cracklePeakHz, cracklePeakQ, crackleGain.load (std::memory_order_relaxed));
    InPlaceFilterDesign::nudgedPeak (*clarityPeak.state, rate, clarityPeakHz, clarityPeakQ, clarityGain.load (std::memory_order_relaxed));

    // The corner never changes, but it is still redesigned so that it follows a new sample rate.
    InPlaceFilterDesign::stateVariable (*postLowPass.state, Type::lowPass, rate, postLpfHz);
}

void VelmoraHiGainPreAmp::process (juce::AudioBuffer<float>& buffer)
{
    // Runs on every block, so a knob moved on the message thread reaches the filters at the next
    // block.
    updateFilters();

    const int numSamples = buffer.getNumSamples();
    // Never more channels than the filters were prepared for.
    const int numChannels = juce::jmin (buffer.getNumChannels(), (int) preLowPass.histories.size());

    int ch = 0;

    // Pairs first, then whatever is left: with 5 channels, 0-1 and 2-3 run as pairs and 4 runs
    // alone.
    for (; ch + 1 < numChannels; ch += 2)
        processChannels<2> (buffer, ch);

    for (; ch < numChannels; ++ch)
        processChannels<1> (buffer, ch);

    for (ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);

        // Master is read per sample, so a change takes effect mid-block. It scales the output
        // after all the filtering.
        for (int i = 0; i < numSamples; ++i)
            samples[i] *= master.load (std::memory_order_relaxed);
    }
}

// Per channel: the pre-EQ low-pass then high-pass, the clipping, then the mid, bass, crackle and
// clarity peaks and the final low-pass. Every filter does, sample for sample, what JUCE's would
// do running over the whole block; the chains of independent feedback loops simply run together.
template <int together>
void VelmoraHiGainPreAmp::processChannels (juce::AudioBuffer<float>& buffer, int firstChannel) noexcept
{
    using namespace PreAmpFilters;
    using Type = StateVariableTick::Type;

    constexpr auto n = (size_t) together;
    const int numSamples = buffer.getNumSamples();
    // Filled in the first section and still used by the clipping and the second section after that
    // scope closes.
    float* samples[n];

    {
        StateVariableTick lowPass[n], highPass[n];

        for (int c = 0; c < together; ++c)
        {
            samples[c] = buffer.getWritePointer (firstChannel + c);
            lowPass[c].load (preLowPass, firstChannel + c);
            highPass[c].load (preHighPass, firstChannel + c);
        }

        // Channels are the inner loop, so the independent feedback loops of each channel advance
        // in step.
        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < together; ++c)
                samples[c][i] = highPass[c].template process<Type::highPass> (
                    lowPass[c].template process<Type::lowPass> (samples[c][i]));

        // Without storing back, the next block would start the filters from their old histories
        // instead of where this block ended.
        for (int c = 0; c < together; ++c)
        {
            lowPass[c].storeInto (preLowPass, firstChannel + c);
            highPass[c].storeInto (preHighPass, firstChannel + c);
        }
    }

    // Clipping keeps no per-channel state here, so it runs channel by channel rather than
    // interleaved.
    for (int c = 0; c < together; ++c)
        clipChannel (samples[c], numSamples);

    {
        BiquadTick mid[n], bass[n], crackle[n], clarity[n];
        StateVariableTick post[n];

        for (int c = 0; c < together; ++c)
        {
            mid[c].load (midPeak, firstChannel + c);
            bass[c].load (bassPeak, firstChannel + c);
            crackle[c].load (cracklePeak, firstChannel + c);
            clarity[c].load (clarityPeak, firstChannel + c);
            post[c].load (postLowPass, firstChannel + c);
        }

        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < together; ++c)
                samples[c][i] = post[c].template process<Type::lowPass> (
                    clarity[c].process (crackle[c].process (bass[c].process (mid[c].process (samples[c][i])))));

        for (int c = 0; c < together; ++c)
        {
            mid[c].storeInto (midPeak, firstChannel + c);
            bass[c].storeInto (bassPeak, firstChannel + c);
            crackle[c].storeInto (cracklePeak, firstChannel + c);
            clarity[c].storeInto (clarityPeak, firstChannel + c);
            post[c].storeInto (postLowPass, firstChannel + c);
        }
    }
}

void VelmoraHiGainPreAmp::clipChannel (float* samples, int numSamples) noexcept
{
    // Shared by all three loops. With 37 samples, two groups of 16 cover 0-31, one group of 4
    // covers 32-35, and sample 36 is solved alone.
    int i = 0;

    for (; i + clipperLanes <= numSamples; i += clipperLanes)
        clipLanes<clipperLanes> (samples + i);

    for (; i + clipperLanesForTheRest <= numSamples; i += clipperLanesForTheRest)
        clipLanes<clipperLanesForTheRest> (samples + i);

    for (; i < numSamples; ++i)
    {
        // Gain and the switch are read per sample, so a change applies from the sample that sees
        // it.
        const float g = gain.load (std::memory_order_relaxed);
        // The answer is rounded to float before it feeds the second drive, the same as in
        // clipLanes.
        float y = (float) clipper.solve (firstDrive (g, samples[i]));

        if (secondStage.load (std::memory_order_relaxed))
            y = (float) clipper.solve (secondDrive (g, y));

        samples[i] = y;
    }
}

template <int lanes>
void VelmoraHiGainPreAmp::clipLanes (float* samples) noexcept
{
    constexpr auto n = (size_t) lanes;
    float g[n];
    bool second[n];
    // Stays true only if every lane read the switch as on.
    bool everyLaneHasSecond = true;
    double x[n], y[n];

    for (int lane = 0; lane < lanes; ++lane)
    {
        // Each lane keeps the values it read, so both stages of a sample use the same gain and
        // switch state.
        g[lane] = gain.load (std::memory_order_relaxed);
        second[lane] = secondStage.load (std::memory_order_relaxed);
        everyLaneHasSecond = everyLaneHasSecond && second[lane];
        x[lane] = firstDrive (g[lane], samples[lane]);
    }

    // Solves the first stage for all lanes at once, passing the first stage's own lastFirstStage.
    clipper.solveLanes<lanes> (x, y, lastFirstStage);

    for (int lane = 0; lane < lanes; ++lane)
    {
        samples[lane] = (float) y[lane];
        // Built from the float-rounded first stage output, which matches the one-sample path.
        x[lane] = secondDrive (g[lane], samples[lane]);
    }

    // When the switch is on in every lane, the lanes are solved together with the second stage's
    // own lastSecondStage. Otherwise each lane with the switch on is solved alone, and the others
    // keep their first-stage output.
    if (everyLaneHasSecond)
    {
        clipper.solveLanes<lanes> (x, y, lastSecondStage);

        for (int lane = 0; lane < lanes; ++lane)
            samples[lane] = (float) y[lane];
    }
    else
    {
        // The switch flipped within these few samples: only some lanes take the second stage.
        for (int lane = 0; lane < lanes; ++lane)
            if (second[lane])
                samples[lane] = (float) clipper.solve (x[lane]);
    }
}

// Does nothing: clearing the filter histories is done by clearProcessingMemory.
void VelmoraHiGainPreAmp::reset() {}

void VelmoraHiGainPreAmp::clearProcessingMemory()
{
    // Two loops, because an initializer list holds one type, and state-variable and peak filters
    // are different types.
    for (auto* filter : { &preLowPass, &preHighPass, &postLowPass })
        filter->reset();
    for (auto* filter : { &midPeak, &bassPeak, &cracklePeak, &clarityPeak })
        filter->reset();
}

void VelmoraHiGainPreAmp::setParameter (int index, float value)
{
    // Only index 0 reaches a field, and the gain is stored without clamping. Any other index is
    // ignored.
    if (index == 0)
        gain.store (value, std::memory_order_relaxed);
}

//==============================================================================
PreAmpState VelmoraHiGainPreAmp::getPreAmpState() const
{
    PreAmpState state;
    state.gain = gain.load();
    state.preLpfHz = preLpfHz.load();
    state.preHpfHz = preHpfHz.load();
    state.bassGain = bassGain.load();
    state.midGain = midGain.load();
    state.clarityGain = clarityGain.load();
    state.crackleGain = crackleGain.load();
    state.master = master.load();
    // The flags travel as 1 or 0.
    state.bypassed = bypassed.load() ? 1 : 0;
    state.secondStage = secondStage.load() ? 1 : 0;
    return state;
}

void VelmoraHiGainPreAmp::setPreAmpState (const PreAmpState& state)
{
    gain.store (state.gain);
    preLpfHz.store (state.preLpfHz);
    preHpfHz.store (state.preHpfHz);
    bassGain.store (state.bassGain);
    midGain.store (state.midGain);
    clarityGain.store (state.clarityGain);
    crackleGain.store (state.crackleGain);
    master.store (state.master);
    // Any non-zero value counts as on.
    bypassed.store (state.bypassed != 0);
    secondStage.store (state.secondStage != 0);
}

PreAmpState VelmoraHiGainPreAmp::withSettingsInRange (PreAmpState state)
{
    // Clamps in double, then narrows back to float. A gain of 3.7 becomes 1.0 and a master of 0
    // becomes 0.1. Each pre-EQ corner is clamped on its own, so a high-pass of 950 over a low-pass
    // of 400 remains possible.
    auto limit = [] (double minimum, double maximum, float& value) {
        value = (float) juce::jlimit (minimum, maximum, (double) value);
    };
    limit (gainMin, gainMax, state.gain);
    limit (masterMin, masterMax, state.master);
    limit (preLpfMinHz, preLpfMaxHz, state.preLpfHz);
    limit (preHpfMinHz, preHpfMaxHz, state.preHpfHz);
    limit (bassMin, bassMax, state.bassGain);
    limit (midMin, midMax, state.midGain);
    limit (crackleMin, crackleMax, state.crackleGain);
    limit (clarityMin, clarityMax, state.clarityGain);
    return state;
}
