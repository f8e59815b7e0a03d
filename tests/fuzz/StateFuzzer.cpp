// libFuzzer target over the processor's state block: whatever a settings file or a state file
// holds, loading it, preparing the device and playing a few blocks gives finite output, and the
// state saved after that load reads back into a new processor and saves as the very same bytes.
//
// Input: one byte choosing the device (sample rate and block size, low three bits) and whether the
// guitar sends one sample that is not a number (bit 3), then the state block.
#include "FuzzHarness.h"

#include <algorithm>
#include <cstdint>

namespace
{
using fuzzing::Device;

// Common rates, the low ones where cut-filter corners meet half the rate, and odd block sizes.
constexpr Device devices[] = { { 44100.0, 512 }, { 48000.0, 256 }, { 8000.0, 64 }, { 16000.0, 128 },
                               { 22050.0, 441 }, { 96000.0, 1024 }, { 44100.0, 1 }, { 192000.0, 33 } };
constexpr int numDevices = (int) (sizeof (devices) / sizeof (devices[0])); // a power of two

constexpr const char* fuzzerName = "state";
constexpr std::uint8_t sendsNaN = 8;
} // namespace

// libFuzzer's entry points, declared as its own header would.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzing::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    const auto device = devices[data[0] % numDevices];
    const bool withNaN = (data[0] & sendsNaN) != 0;
    const auto* block = data + 1;
    const auto blockSize = (int) std::min<std::size_t> (size - 1, 1 << 20);

    juce::MemoryBlock firstSave;
    {
        QuorvaneAudioProcessor processor;
        processor.setStateInformation (block, blockSize);
        processor.prepareToPlay (device.sampleRate, device.blockSize);

        // About 2048 samples, but never more than 64 blocks: tiny blocks cost as much as big ones.
        fuzzing::GuitarPlayer guitar (fuzzerName, processor, device.sampleRate);
        guitar.play (device.blockSize, juce::jlimit (4, 64, 2048 / device.blockSize), withNaN);

        processor.getStateInformation (firstSave);
    }

    // What one session saved, the next one loads and saves again unchanged.
    QuorvaneAudioProcessor reopened;
    reopened.setStateInformation (firstSave.getData(), (int) firstSave.getSize());
    juce::MemoryBlock secondSave;
    reopened.getStateInformation (secondSave);
    if (secondSave != firstSave)
        fuzzing::fault (fuzzerName, "a saved state, loaded and saved again, changed",
                        "first save:  " + firstSave.toBase64Encoding() + "\nsecond save: " + secondSave.toBase64Encoding());

    return 0;
}
