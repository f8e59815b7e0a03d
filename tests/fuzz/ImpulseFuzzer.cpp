// libFuzzer target over a user's impulse file: whatever bytes a file named like a WAV holds,
// taking it as the impulse (from a saved state at start-up, from a drop, or from the load button
// while the chain plays) and playing blocks never crashes, never hangs, stays within bounded
// memory and gives finite output that the processor never had to silence.
//
// Input: one byte, then the file's bytes. The byte's low three bits choose the device (sample
// rate and block size), bits 3 and 4 the way in (state, drop, button), bit 5 hands the chain
// blocks twice the prepared size, bit 6 makes the chain work on both channels, bit 7 asks for the
// whole response (length 0) instead of 1024 taps.
#include "FuzzHarness.h"
#include "core/StateBlock.h"
#include "modules/DrevanPowerAmp.h"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
using fuzzing::Device;

constexpr Device devices[] = { { 44100.0, 512 }, { 48000.0, 256 }, { 8000.0, 64 }, { 16000.0, 128 },
                               { 22050.0, 441 }, { 96000.0, 1024 }, { 44100.0, 32 }, { 192000.0, 33 } };

constexpr const char* fuzzerName = "impulse";

enum class WayIn
{
    savedState,
    drop,
    loadButton
};

juce::File impulseFile()
{
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("tarnwick-impulse-fuzz-" + juce::String (getpid()))
                                 .getChildFile ("impulse.wav");
    return file;
}

// Finite output is not enough: the safety net must never have had to silence a block.
void play (fuzzing::GuitarPlayer& guitar, const QuorvaneAudioProcessor& processor, int blockSize, int numBlocks)
{
    guitar.play (blockSize, numBlocks);
    if (processor.silencedBlocks.load() != 0)
        fuzzing::fault (fuzzerName, "the chain made a sample that is not finite and had to be silenced");
}
} // namespace

// libFuzzer's entry points, declared as its own header would.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzing::initialiseJuce();
    impulseFile().getParentDirectory().createDirectory();
    std::atexit ([] { impulseFile().getParentDirectory().deleteRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    const auto choice = data[0];
    const auto device = devices[choice & 7];
    const auto wayIn = (WayIn) juce::jmin (2, (choice >> 3) & 3);
    const int chainBlock = (choice & 32) != 0 ? device.blockSize * 2 : device.blockSize;
    const bool allChannels = (choice & 64) != 0;
    const int length = (choice & 128) != 0 ? 0 : 1024;

    const auto file = impulseFile();
    if (! file.replaceWithData (data + 1, size - 1))
        file.create(); // no bytes at all: an empty file

    QuorvaneAudioProcessor processor;
    auto& amp = *dynamic_cast<DrevanPowerAmp*> (processor.getModule (4));
    StateBlock state;
    state.processor.inputChannel = allChannels ? -1 : 1;
    state.powerAmp.irLengthSamples = length;
    if (wayIn == WayIn::savedState)
    {
        state.powerAmp.selectedCab = -1;
        state.powerAmp.userIrPath = file.getFullPathName();
    }
    juce::MemoryBlock block;
    state.write (block);
    processor.setStateInformation (block.getData(), (int) block.getSize());
    processor.prepareToPlay (device.sampleRate, device.blockSize);

    // About 2048 samples in each half, never more than 32 blocks.
    const int numBlocks = juce::jlimit (2, 32, 2048 / chainBlock);
    fuzzing::GuitarPlayer guitar (fuzzerName, processor, device.sampleRate);
    play (guitar, processor, chainBlock, numBlocks);

    if (wayIn == WayIn::drop)
    {
        amp.dropZone.filesDropped ({ file.getFullPathName() }, 10, 10);
    }
    else if (wayIn == WayIn::loadButton)
    {
        amp.chooseImpulseFile = [file] { return file; };
        amp.buttonClicked (&amp.loadButton);
    }

    // The page's request is handed over by the next block; a preparation then waits for JUCE's
    // loader, so the response chosen is the one heard.
    play (guitar, processor, chainBlock, 2);
    processor.prepareToPlay (device.sampleRate, device.blockSize);
    play (guitar, processor, chainBlock, numBlocks);
    return 0;
}
