/*
 * Creates a heap tuner prepared for one channel and feeds it a signal function block by block, the
 * way an audio device would.
 */
#include "support/TunerPlayback.h"

namespace testing_support
{
std::unique_ptr<Tuner> preparedTuner (double sampleRate, int blockSize)
{
    auto tuner = std::make_unique<Tuner>();
    // The spec gives the sample rate, the largest block size and one channel.
    tuner->prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
    return tuner;
}

void playThroughTuner (Tuner& tuner, int count, const TunerSignal& signal, int first, int blockSize, int channels)
{
    juce::AudioBuffer<float> block (channels, blockSize);
    for (int done = 0; done < count; done += block.getNumSamples())
    {
        const auto n = juce::jmin (blockSize, count - done);
        // The last block shrinks to what is left, so 1000 samples in blocks of 512 give 512 then
        // 488. Keeping the memory avoids reallocating.
        block.setSize (channels, n, false, false, true);
        for (int i = 0; i < n; ++i)
        {
            const auto value = signal (first + done + i);
            for (int ch = 0; ch < channels; ++ch)
                block.setSample (ch, i, value);
        }
        tuner.process (block);
    }
}
} // namespace testing_support
