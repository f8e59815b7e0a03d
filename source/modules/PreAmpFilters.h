#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// The preamplifier's two kinds of filter, with JUCE's arithmetic operation for operation: the
// original state-variable filter (TPT structure, JUCE 7 deprecates its class) and the
// second-order IIR. Each keeps JUCE's shared design object as `state`, so the designs are JUCE's
// own, and one history per channel, snapped to zero at the end of every block as JUCE does.
//
// Why not JUCE's classes: JUCE runs each filter over the whole block before the next one, so
// each filter's one-sample feedback loop waits on the last. The preamplifier advances a chain of
// filters sample by sample together (see the tick functions), and the independent loops overlap
// in the core. The results are identical; only the order in time differs.
namespace PreAmpFilters
{
// The most channels the processor's buses carry.
constexpr size_t busChannels = 2;

template <typename State, typename History>
struct FilterChannels
{
    // Written by the filter design (prepare, and every block on the audio thread).
    typename State::Ptr state { new State() };
    std::vector<History> histories;

    // Room for the bus's two channels is made at every preparation (the first one runs on the
    // message thread), so a switch between one and all channels, prepared again on the audio
    // thread, allocates nothing.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        histories.reserve (juce::jmax ((size_t) spec.numChannels, busChannels));
        histories.assign (spec.numChannels, History {});
    }
    void reset() noexcept { std::fill (histories.begin(), histories.end(), History {}); }
};

//==============================================================================
struct StateVariableHistory
{
    float s1 = 0.0f, s2 = 0.0f;
};

using StateVariableFilter = FilterChannels<juce::dsp::StateVariableFilter::Parameters<float>, StateVariableHistory>;

// One state-variable filter on one channel for the length of one block: load, process each
// sample, store.
struct StateVariableTick
{
    using Type = juce::dsp::StateVariableFilter::StateVariableFilterType;

    void load (const StateVariableFilter& filter, int channel) noexcept
    {
        g = filter.state->g;
        R2 = filter.state->R2;
        h = filter.state->h;
        s1 = filter.histories[(size_t) channel].s1;
        s2 = filter.histories[(size_t) channel].s2;
    }

    // JUCE's processLoop: y2 high-pass, y1 band-pass, y0 low-pass.
    template <Type type>
    float process (float sample) noexcept
    {
        const float y2 = (sample - s1 * R2 - s1 * g - s2) * h;
        const float y1 = y2 * g + s1;
        s1 = y2 * g + y1;
        const float y0 = y1 * g + s2;
        s2 = y1 * g + y0;

        if constexpr (type == Type::lowPass)
            return y0;
        else if constexpr (type == Type::bandPass)
            return y1;
        else
            return y2;
    }

    void storeInto (StateVariableFilter& filter, int channel) noexcept
    {
        juce::dsp::util::snapToZero (s1);
        juce::dsp::util::snapToZero (s2);
        filter.histories[(size_t) channel] = { s1, s2 };
    }

    float g = 0, R2 = 0, h = 0, s1 = 0, s2 = 0;
};

//==============================================================================
struct BiquadHistory
{
    float lv1 = 0.0f, lv2 = 0.0f;
};

using PeakFilter = FilterChannels<juce::dsp::IIR::Coefficients<float>, BiquadHistory>;

// One second-order IIR on one channel for the length of one block: load, process, store.
struct BiquadTick
{
    void load (const PeakFilter& filter, int channel) noexcept
    {
        jassert (filter.state->getFilterOrder() == 2);
        const float* c = filter.state->getRawCoefficients();
        b0 = c[0];
        b1 = c[1];
        b2 = c[2];
        a1 = c[3];
        a2 = c[4];
        lv1 = filter.histories[(size_t) channel].lv1;
        lv2 = filter.histories[(size_t) channel].lv2;
    }

    // JUCE's IIR::Filter, order 2 (a0 already normalised away).
    float process (float input) noexcept
    {
        const float output = (input * b0) + lv1;
        lv1 = (input * b1) - (output * a1) + lv2;
        lv2 = (input * b2) - (output * a2);
        return output;
    }

    void storeInto (PeakFilter& filter, int channel) noexcept
    {
        juce::dsp::util::snapToZero (lv1);
        juce::dsp::util::snapToZero (lv2);
        filter.histories[(size_t) channel] = { lv1, lv2 };
    }

    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, lv1 = 0, lv2 = 0;
};
} // namespace PreAmpFilters
