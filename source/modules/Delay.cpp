#include "modules/Delay.h"

#include "controls/EmbeddedAssets.h"

namespace
{
// Calls fn (ring index, offset in the piece, count) for the one or two spans that n samples
// from `position` on take in a ring of `length`, wrapping at its end.
template <typename Fn>
void forEachRingSpan (int position, int numSamples, int length, Fn&& fn)
{
    const int first = juce::jmin (numSamples, length - position);
    fn (position, 0, first);
    if (first < numSamples)
        fn (0, first, numSamples - first);
}

// Holds a time to the knob's range; a value that is not a number takes the shortest time.
float usableDelayMs (float ms) noexcept
{
    if (! (ms >= (float) Delay::delayMsMin))
        return (float) Delay::delayMsMin;
    return juce::jmin (ms, (float) Delay::delayMsMax);
}
} // namespace

Delay::Delay()
    : footSwitch (Assets::footSwitchOnImage, Assets::footSwitchOffImage, Assets::footSwitchOnImageSize,
                  Assets::footSwitchOffImageSize),
      lamp (Assets::ledOnImage, Assets::ledOffImage, Assets::ledOnImageSize, Assets::ledOffImageSize)
{
    makeIcon (Assets::pedalIconImage, Assets::pedalIconImageSize);
    bypassed = true;
}

Delay::~Delay()
{
    stopTimer();
}

int Delay::ringLengthFor (int rate, int blockSize) noexcept
{
    return (int) ((float) (rate + blockSize) * lengthFactor);
}

void Delay::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (int) spec.sampleRate;
    maxBlockSize = (int) spec.maximumBlockSize;
    const int length = juce::jmax (1, ringLengthFor (sampleRate, maxBlockSize));

    // At least two rows, so that the re-prepare the processor runs on the audio thread after a
    // switch between one channel and all channels finds the memory it needs already there.
    const int rows = juce::jmax (2, (int) spec.numChannels);
    delayBuffer.setSize (rows, length, false, false, true);
    delayBuffer.clear(); // every preparation silences the stored echoes
    dryScratch.setSize (rows, juce::jmax (1, maxBlockSize), false, false, true);

    // A shorter ring than before must not leave the write position past its end.
    writePos %= length;
    prepared = true;
}

void Delay::process (juce::AudioBuffer<float>& buffer)
{
    if (! prepared)
        return;

    // Channels beyond the ring's rows (which the processor never sends) pass unchanged.
    const int numChannels = juce::jmin (buffer.getNumChannels(), delayBuffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();
    const float delay = usableDelayMs (delayMs.load (std::memory_order_relaxed));
    const float feedbackGain = feedback.load (std::memory_order_relaxed);
    const float dry = dryLevel.load (std::memory_order_relaxed);

    // A block longer than prepared for goes through in pieces that fit the scratch and keep
    // the read position inside the ring.
    const int pieceLength = dryScratch.getNumSamples();
    for (int start = 0; start < numSamples; start += pieceLength)
        processPiece (buffer, numChannels, start, juce::jmin (pieceLength, numSamples - start), delay, feedbackGain, dry);
}

void Delay::processPiece (juce::AudioBuffer<float>& buffer, int numChannels, int start, int numSamples, float delay,
                          float feedbackGain, float dry) noexcept
{
    const int length = delayBuffer.getNumSamples();

    for (int c = 0; c < numChannels; ++c)
        dryScratch.copyFrom (c, 0, buffer, c, start, numSamples);

    // Single precision in this order (product, quotient, difference), truncated, then wrapped:
    // the same read position for every channel.
    const int readPos = (int) ((float) (writePos + length) - (float) sampleRate * delay / 1000.0f) % length;
    const float wet = 1.0f - dry;

    for (int c = 0; c < numChannels; ++c)
    {
        float* ring = delayBuffer.getWritePointer (c);
        float* samples = buffer.getWritePointer (c, start);
        const float* drySamples = dryScratch.getReadPointer (c);

        // Write first, so a delay shorter than the piece reads the newest part from this piece.
        forEachRingSpan (writePos, numSamples, length, [&] (int at, int offset, int count) {
            juce::FloatVectorOperations::copy (ring + at, samples + offset, count);
        });

        forEachRingSpan (readPos, numSamples, length, [&] (int at, int offset, int count) {
            juce::FloatVectorOperations::copy (samples + offset, ring + at, count);
        });

        forEachRingSpan (writePos, numSamples, length, [&] (int at, int offset, int count) {
            juce::FloatVectorOperations::addWithMultiply (ring + at, samples + offset, feedbackGain, count);
        });

        for (int k = 0; k < numSamples; ++k)
        {
            const float delayed = wet * samples[k];
            samples[k] = drySamples[k] * dry + delayed;
        }
    }

    writePos = (writePos + numSamples) % length;
}

void Delay::reset() {}

void Delay::clearProcessingMemory() { delayBuffer.clear(); }

void Delay::setParameter (int, float) {}
