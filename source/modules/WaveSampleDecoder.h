#pragma once

#include "modules/WaveFileLayout.h"

// Turns interleaved WAV sample bytes into float channels with exactly the values JUCE's own WAV
// reader gives: integers scaled by 1 / 2^31 after being widened to 32 bits (8-bit samples are
// unsigned), 32-bit floats as stored, 64-bit floats rounded to the nearest float.
class WaveSampleDecoder
{
public:
    explicit WaveSampleDecoder (const WaveFileLayout& layout) noexcept;

    // Decodes `numFrames` frames into the first `numDestinations` channels (at most the file's)
    // starting at `destinationOffset`. Returns false if any sample of any channel, kept or not,
    // is not a finite number once it is a float.
    bool decode (const unsigned char* frames, int numFrames, float* const* destinations, int numDestinations,
                 int destinationOffset) const noexcept;

private:
    WaveFileLayout::Encoding encoding;
    int numChannels;
    int bytesPerSample;
};
