/*
 * Returns what getStateInformation writes into a fresh, empty memory block.
 */
#include "support/SavedState.h"

namespace testing_support
{
juce::MemoryBlock saved (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace testing_support
