#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The processor's saved state: one packed little-endian record (raw int32, float32 and one-byte
// flags, no alignment, no checksum), the processor's fields first and then module settings slot
// by slot. A user impulse path, present only while such a file is selected, shifts what follows.
//
// Reading never fails: it starts from the values held (the caller fills the block from the live
// fields), and a block that ends early leaves every field it does not cover as it was.
struct StateBlock
{
    static constexpr std::int32_t tag = 228;
    static constexpr int preAmpRecordSize = 36;

    struct Processor
    {
        float inputGain = 1.0f;
        float outputGain = 1.0f;
        std::int32_t currentSlot = 0;
        std::int32_t inputChannel = 1;
        std::int32_t outputChannel = -1;
    };

    struct NoiseGate
    {
        float threshold = 0.0006f;
        bool bypassed = false;
        float holdSeconds = 0.1f;
    };

    struct Overdrive
    {
        float drive = 0.2f;
        float tone = 25.0f;
        bool bypassed = false;
    };

    struct PowerAmp
    {
        std::int32_t irLengthSamples = 1024;
        std::int32_t selectedCab = 0;
        juce::String userIrPath; // written only while selectedCab is -1
        bool filtersOn = false;
        float lowCutHz = 300.0f;
        float highCutHz = 6000.0f;
        bool bypassed = false;
    };

    struct Reverb
    {
        bool bypassed = true;
        float roomSize = 0.5f;
        float wetLevel = 0.33f;
    };

    struct Delay
    {
        bool bypassed = true;
        float delayMs = 200.0f;
        float feedback = 0.7f;
        float dryLevel = 0.7f;
    };

    using PreAmpRecord = std::array<std::uint8_t, preAmpRecordSize>;

    // The preamplifier's record as a new preamplifier holds it.
    static PreAmpRecord defaultPreAmpRecord();

    // Appends the block to whatever dest already holds.
    void write (juce::MemoryBlock& dest) const;

    // Reads a block over these fields. Returns false, changing nothing, for data of 4 bytes or
    // fewer or whose first word is not the tag.
    bool read (const void* data, size_t sizeInBytes);

    Processor processor;
    NoiseGate noiseGate;
    Overdrive overdrive;
    PreAmpRecord preAmp = defaultPreAmpRecord();
    PowerAmp powerAmp;
    Reverb reverb;
    Delay delay;
};
