#pragma once

#include "core/QuorvaneAudioProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// What both fuzzers share: JUCE's set-up, the way a fault is reported, and a guitar played into
// the processor with every block's output checked.
namespace fuzzing
{
// A device the processor is prepared for: its rate and block size.
struct Device
{
    double sampleRate;
    int blockSize;
};

// Starts JUCE's GUI support, which the processor's buttons and pages need, and never shuts it
// down: at exit it would outlive JUCE's own statics, which it uses while shutting down.
void initialiseJuce();

// Says what the named fuzzer found (and the details, when there are any) and aborts, so that
// libFuzzer keeps the input that did it.
[[noreturn]] void fault (const char* fuzzerName, const char* what, const juce::String& details = {});

// Plays a plucked low string, the same on every run, into a processor in blocks, and reports a
// fault as soon as a block's output holds a sample that is not finite.
class GuitarPlayer
{
public:
    GuitarPlayer (const char* fuzzerName, QuorvaneAudioProcessor& processor, double sampleRate) noexcept;

    // numBlocks blocks of blockSize samples, the string going on from where the last call left
    // it; with firstSampleNotANumber the guitar sends a NaN on every channel first.
    void play (int blockSize, int numBlocks, bool firstSampleNotANumber = false);

private:
    const char* fuzzerName;
    QuorvaneAudioProcessor& processor;
    double sampleRate;
    std::int64_t position = 0;
};
} // namespace fuzzing
