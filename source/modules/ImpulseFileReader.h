#pragma once

#include "modules/WaveFileLayout.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Reads a user's impulse-response file once, with every size bounded, before anything of JUCE's
// sees it: a regular file only (a pipe or a device named x.wav is never opened for reading, so
// nothing waits for a writer), a WAV or RF64 file whose chunks lie inside it, the data chunk
// excepted (WaveFileLayout walks them in bounded time whatever the file's size), a rate in
// the accepted range, at most as many frames as the convolution would keep, and every sample a
// finite number. What comes out is the samples the convolution takes: at most two channels, as
// JUCE itself would have read them from the file (frames a cut-short data chunk declares but the
// file does not hold come out as silence, as JUCE read them).
class ImpulseFileReader
{
public:
    enum class Refusal
    {
        none,
        notARegularFile,   // missing, a folder, a pipe, a device, an empty path
        accessDenied,      // its permissions, or its folder's, forbid the program to read it
        unreadable,        // cannot be opened otherwise, or read to the end of what it declares
        notAUsableWave,    // see layoutRefusal
        rateOutOfRange,
        nonFiniteSample
    };

    struct Limits
    {
        double minFileRate, maxFileRate;
        int maxTaps;       // the longest response the convolution plays, at the device's rate
        double deviceRate; // rounded down: reading a little more than needed is harmless
    };

    struct Result
    {
        bool isUsable() const noexcept { return refusal == Refusal::none; }

        Refusal refusal = Refusal::none;
        WaveFileLayout::Refusal layoutRefusal = WaveFileLayout::Refusal::none;
        juce::AudioBuffer<float> samples; // one or two channels, at the file's own rate
        double sampleRate = 0.0;
    };

    static Result read (const juce::File& file, const Limits& limits);

    // How many frames at `fileRate` make maxTaps taps once resampled to `deviceRate`.
    static juce::int64 framesForTaps (int maxTaps, double fileRate, double deviceRate) noexcept;
};
