// Reading a user's impulse file of 1000 stereo 24-bit frames, as it is and with what files in the
// wild carry after (or around) the sound: an 8 MB zero-filled tail and a 2 GB sparse one (a
// recorder that pre-allocated), 838,860 two-byte JUNK chunks after the data, and a data chunk
// declaring 4 GB in a file cut short. The plain file is the baseline, measured in the same run:
// what the rest costs beyond it is what the file's size and shape add.
#include "modules/ImpulseFileReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{
enum class Shape
{
    plain,
    zeroTail8MB,
    sparseTail2GB,
    tinyChunksAfterData,
    cutShortDeclaring4GB
};

void put32 (std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + (std::size_t) i] = (unsigned char) (value >> (8 * i));
}

std::vector<unsigned char> plainWav()
{
    constexpr int frames = 1000, channels = 2, bytesPerFrame = channels * 3;
    std::vector<unsigned char> bytes (44 + (std::size_t) frames * bytesPerFrame, 0);
    std::copy_n ("RIFF\0\0\0\0WAVEfmt ", 16, bytes.begin());
    put32 (bytes, 16, 16);
    put32 (bytes, 20, 1 | (channels << 16));
    put32 (bytes, 24, 44100);
    put32 (bytes, 28, 44100 * bytesPerFrame);
    put32 (bytes, 32, bytesPerFrame | (24 << 16));
    std::copy_n ("data", 4, bytes.begin() + 36);
    put32 (bytes, 40, (std::uint32_t) (frames * bytesPerFrame));
    for (int i = 0; i < frames * channels; ++i)
    {
        const auto value = (std::int32_t) (8000000.0 * std::sin (0.3 * i) * std::exp (-0.003 * i));
        for (int b = 0; b < 3; ++b)
            bytes[44 + (std::size_t) (3 * i + b)] = (unsigned char) (value >> (8 * b));
    }
    return bytes;
}

// Writes the file; a tail of zeros is left as a hole (a sparse file) rather than written.
juce::File writeFile (Shape shape)
{
    auto bytes = plainWav();
    std::uint64_t zeroTail = 0;
    switch (shape)
    {
        case Shape::plain: break;
        case Shape::zeroTail8MB: zeroTail = 8u << 20; break;
        case Shape::sparseTail2GB: zeroTail = 2000000000u; break;
        case Shape::tinyChunksAfterData:
            for (int i = 0; i < 838860; ++i)
                bytes.insert (bytes.end(), { 'J', 'U', 'N', 'K', 2, 0, 0, 0, 0, 0 });
            break;
        case Shape::cutShortDeclaring4GB:
            put32 (bytes, 40, 0xfffffff0u);
            bytes.resize (bytes.size() - 1000);
            break;
    }
    put32 (bytes, 4, (std::uint32_t) std::min<std::uint64_t> (0xffffffffu, bytes.size() + zeroTail - 8));

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("tarnwick-reader-bench-" + juce::String ((int) shape) + ".wav");
    file.replaceWithData (bytes.data(), bytes.size());
    if (zeroTail > 0)
    {
        const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY);
        if (descriptor < 0 || ::ftruncate (descriptor, (off_t) (bytes.size() + zeroTail)) != 0)
            file.deleteFile();
        if (descriptor >= 0)
            ::close (descriptor);
    }
    return file;
}

void ImpulseFileRead (benchmark::State& state)
{
    const auto file = writeFile ((Shape) state.range (0));
    const ImpulseFileReader::Limits limits { 8000.0, 768000.0, 65536, 44100.0 };
    for (auto _ : state)
    {
        auto read = ImpulseFileReader::read (file, limits);
        if (! read.isUsable())
            state.SkipWithError ("refused");
        benchmark::DoNotOptimize (read.samples.getReadPointer (0));
    }
    file.deleteFile();
}
} // namespace

BENCHMARK (ImpulseFileRead)
    ->ArgName ("shape")
    ->Arg ((int) Shape::plain)
    ->Arg ((int) Shape::zeroTail8MB)
    ->Arg ((int) Shape::sparseTail2GB)
    ->Arg ((int) Shape::tinyChunksAfterData)
    ->Arg ((int) Shape::cutShortDeclaring4GB)
    ->Unit (benchmark::kMicrosecond);
