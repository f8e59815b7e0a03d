#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace testing_support
{
// The processor's state as the host would save it.
juce::MemoryBlock saved (juce::AudioProcessor& processor);
} // namespace testing_support
