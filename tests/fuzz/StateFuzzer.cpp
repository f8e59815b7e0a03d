// libFuzzer target over the processor's state block: whatever a settings file or a state file
// holds, loading it, preparing the device and playing a few blocks gives finite output, and the
// state saved after that load reads back into a new processor and saves as the very same bytes.
//
// Input: one byte choosing the device (sample rate and block size, low three bits) and whether the
// guitar sends one sample that is not a number (bit 3), then the state block.
#include "FuzzedDevice.h"
#include "core/QuorvaneAudioProcessor.h"
#include "support/FiniteSamples.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
using fuzzing::Device;
using fuzzing::fillWithGuitar;

// Common rates, the low ones where cut-filter corners meet half the rate, and odd block sizes.
constexpr Device devices[] = { { 44100.0, 512 }, { 48000.0, 256 }, { 8000.0, 64 }, { 16000.0, 128 },
                               { 22050.0, 441 }, { 96000.0, 1024 }, { 44100.0, 1 }, { 192000.0, 33 } };
constexpr int numDevices = (int) (sizeof (devices) / sizeof (devices[0])); // a power of two

[[noreturn]] void fault (const char* what, const juce::MemoryBlock* first = nullptr, const juce::MemoryBlock* second = nullptr)
{
    std::fprintf (stderr, "state fuzzer: %s\n", what);
    if (first != nullptr && second != nullptr)
        std::fprintf (stderr, "first save:  %s\nsecond save: %s\n", first->toBase64Encoding().toRawUTF8(),
                      second->toBase64Encoding().toRawUTF8());
    std::abort();
}

constexpr std::uint8_t sendsNaN = 8;
} // namespace

// libFuzzer's entry points, declared as its own header would.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor's buttons and pages need JUCE's GUI support. Never shut down: at exit it
    // would outlive JUCE's own statics, which it uses while shutting down.
    static auto* juceGui = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceGui);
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

        juce::AudioBuffer<float> buffer (2, device.blockSize);
        juce::MidiBuffer midi;
        std::int64_t position = 0;
        // About 2048 samples, but never more than 64 blocks: tiny blocks cost as much as big ones.
        const int blocks = juce::jlimit (4, 64, 2048 / device.blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            fillWithGuitar (buffer, device.sampleRate, position);
            if (withNaN && b == 0)
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, 0, std::numeric_limits<float>::quiet_NaN());
            processor.processBlock (buffer, midi);
            if (! testing_support::allFinite (buffer))
                fault ("the output holds a sample that is not finite");
        }

        processor.getStateInformation (firstSave);
    }

    // What one session saved, the next one loads and saves again unchanged.
    QuorvaneAudioProcessor reopened;
    reopened.setStateInformation (firstSave.getData(), (int) firstSave.getSize());
    juce::MemoryBlock secondSave;
    reopened.getStateInformation (secondSave);
    if (secondSave != firstSave)
        fault ("a saved state, loaded and saved again, changed", &firstSave, &secondSave);

    return 0;
}
