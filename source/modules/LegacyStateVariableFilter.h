#pragma once

#include <juce_dsp/juce_dsp.h>

// JUCE's original state-variable filter, whose arithmetic is part of the preamplifier's sound.
// JUCE 7 marks its constructors deprecated; this one place builds it, so the warning stays out
// of every ProcessorDuplicator that holds it.
class LegacyStateVariableFilter : public juce::dsp::StateVariableFilter::Filter<float>
{
public:
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    explicit LegacyStateVariableFilter (ParametersPtr parametersToShare)
        : juce::dsp::StateVariableFilter::Filter<float> (std::move (parametersToShare))
    {
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
};
