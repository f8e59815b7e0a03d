#include "modules/ImpulseFileReader.h"

#include "modules/WaveSampleDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// An open file descriptor, closed with the object.
class OpenFile
{
public:
    explicit OpenFile (const juce::File& file)
    {
        // Non-blocking, so that a pipe swapped in after any earlier look is not waited on.
        if (file != juce::File())
            descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            openError = errno;
    }

    ~OpenFile()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    OpenFile (const OpenFile&) = delete;
    OpenFile& operator= (const OpenFile&) = delete;

    bool isOpen() const noexcept { return descriptor >= 0; }
    // Why it could not be opened: the errno of the attempt.
    int whyNotOpen() const noexcept { return openError; }

    // The file's size if it is a regular file, else -1.
    juce::int64 regularFileSize() const
    {
        struct stat info {};
        if (descriptor < 0 || ::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode))
            return -1;
        return (juce::int64) info.st_size;
    }

    bool readAt (std::uint64_t offset, void* destination, std::size_t size) const
    {
        auto* bytes = static_cast<char*> (destination);
        while (size > 0)
        {
            const auto got = ::pread (descriptor, bytes, size, (off_t) offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false; // an error, or the file shrank since it was measured
            bytes += got;
            offset += (std::uint64_t) got;
            size -= (std::size_t) got;
        }
        return true;
    }

private:
    int descriptor = -1;
    int openError = 0;
};

// Why a file that looked like a regular file could not be opened. One its permissions forbid to
// open is a file all the same; one gone since the look is missing.
ImpulseFileReader::Refusal refusalForOpenError (int error) noexcept
{
    using Refusal = ImpulseFileReader::Refusal;
    if (error == EACCES || error == EPERM)
        return Refusal::accessDenied;
    if (error == ENOENT || error == ENOTDIR)
        return Refusal::notARegularFile;
    return Refusal::unreadable;
}

// A float response whose loudest sample is enormous (a float file may hold up to 3.4e38) would
// overflow to infinity in the convolution's resampling and normalisation, which then make NaN of
// it. Scaled by a power of two into a safe range instead: the normalised response the
// convolution makes of it is the same to the bit, as every step scales exactly with it.
void bringIntoSafeRange (juce::AudioBuffer<float>& samples)
{
    constexpr float largestLeftAlone = 1099511627776.0f; // 2^40
    const float peak = samples.getMagnitude (0, samples.getNumSamples());
    if (! (peak > largestLeftAlone))
        return;

    int exponent = 0;
    std::frexp (peak, &exponent); // peak = m * 2^exponent, 0.5 <= m < 1
    samples.applyGain (std::ldexp (1.0f, 20 - exponent));
}
} // namespace

juce::int64 ImpulseFileReader::framesForTaps (int maxTaps, double fileRate, double deviceRate) noexcept
{
    return (juce::int64) juce::jmax (1.0, std::floor (maxTaps * fileRate / deviceRate));
}

ImpulseFileReader::Result ImpulseFileReader::read (const juce::File& file, const Limits& limits)
{
    Result result;
    auto refuse = [&result] (Refusal why) {
        result.refusal = why;
        result.samples.setSize (0, 0);
        return std::move (result);
    };

    // A look first, so a pipe is never even opened; the open file is checked again below. A
    // folder on the way that may not be searched hides what the path names: not a missing file.
    if (file == juce::File())
        return refuse (Refusal::notARegularFile);
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error);
    if (error == std::errc::permission_denied)
        return refuse (Refusal::accessDenied);
    if (! regular)
        return refuse (Refusal::notARegularFile);

    const OpenFile opened (file);
    if (! opened.isOpen())
        return refuse (refusalForOpenError (opened.whyNotOpen()));
    const auto fileSize = opened.regularFileSize();
    if (fileSize < 0)
        return refuse (Refusal::notARegularFile);

    const auto layout = WaveFileLayout::find ((std::uint64_t) fileSize, [&opened] (std::uint64_t offset, void* destination, std::size_t size) {
        return opened.readAt (offset, destination, size);
    });
    if (layout.refusal != WaveFileLayout::Refusal::none)
    {
        result.layoutRefusal = layout.refusal;
        return refuse (layout.refusal == WaveFileLayout::Refusal::readFailed ? Refusal::unreadable : Refusal::notAUsableWave);
    }

    if (! (layout.sampleRate >= limits.minFileRate && layout.sampleRate <= limits.maxFileRate))
        return refuse (Refusal::rateOutOfRange);

    // A device slower than any file the amp takes is not real; it must not make the read huge.
    const auto deviceRate = juce::jmax (limits.deviceRate, limits.minFileRate);
    const auto frames = (int) juce::jmin ((juce::int64) layout.numFrames, framesForTaps (limits.maxTaps, layout.sampleRate, deviceRate));

    result.sampleRate = layout.sampleRate;
    result.samples.setSize (juce::jmin (2, layout.numChannels), frames);

    // Read and decoded a stretch at a time: only the kept channels are held whole.
    const WaveSampleDecoder decoder (layout);
    constexpr int framesPerStretch = 4096;
    std::vector<unsigned char> stretch ((size_t) framesPerStretch * (size_t) layout.bytesPerFrame);

    for (int done = 0; done < frames;)
    {
        const int count = juce::jmin (framesPerStretch, frames - done);
        const auto start = (std::uint64_t) done * (std::uint64_t) layout.bytesPerFrame;
        const auto wanted = (std::uint64_t) count * (std::uint64_t) layout.bytesPerFrame;
        // Past what the file holds (a data chunk cut short) the bytes read as zeros, a last
        // partial frame included, exactly as JUCE's reader fills them.
        const auto held = start < layout.dataBytesInFile ? std::min (wanted, layout.dataBytesInFile - start) : 0;
        if (! opened.readAt (layout.dataOffset + start, stretch.data(), (size_t) held))
            return refuse (Refusal::unreadable);
        std::fill (stretch.begin() + (std::ptrdiff_t) held, stretch.begin() + (std::ptrdiff_t) wanted, (unsigned char) 0);
        if (! decoder.decode (stretch.data(), count, result.samples.getArrayOfWritePointers(), result.samples.getNumChannels(), done))
            return refuse (Refusal::nonFiniteSample);
        done += count;
    }

    bringIntoSafeRange (result.samples);
    return result;
}
