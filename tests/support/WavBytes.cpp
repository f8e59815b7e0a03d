/*
 * Builds WAV file images byte by byte for reader tests. WavBytes::bytes writes a RIFF or RF64
 * header, the fmt chunk, any extra chunks and the data chunk. It patches the RIFF size once the
 * total is known and derives fields left at zero from the others. setSamples encodes a float
 * buffer according to formatTag, subFormat and bitsPerSample, so those must be set first. The free
 * functions build on these to make files whose headers and contents disagree: wrong or huge sizes,
 * truncation, trailing bytes, many tiny chunks and chosen float values.
 */
#include "support/WavBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace testing_support
{
// Least significant byte first, so 0x1234 over 2 bytes gives 0x34 then 0x12.
void appendLittleEndian (std::vector<unsigned char>& bytes, std::uint64_t value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        bytes.push_back ((unsigned char) (value >> (8 * i)));
}

std::vector<unsigned char> WavBytes::bytes() const
{
    std::vector<unsigned char> out;
    auto tag = [&out] (const char* id) { out.insert (out.end(), id, id + 4); };
    auto put = [&out] (std::uint64_t value, int numBytes) { appendLittleEndian (out, value, numBytes); };

    // Zero means derived, so 2 channels of 16 bits give 4 bytes per frame.
    const std::uint16_t align = blockAlign != 0 ? blockAlign : (std::uint16_t) (numChannels * bitsPerSample / 8);
    const bool extensible = formatTag == 0xfffe;

    tag (rf64 ? "RF64" : "RIFF");
    // For RF64 this field stays 0xffffffff, and only the 8-byte ds64 field is patched.
    put (rf64 ? 0xffffffffu : 0, 4); // patched below
    tag ("WAVE");
    if (rf64)
    {
        tag ("ds64");
        // The ds64 body holds 8-byte RIFF size, data size and sample count, then a 4-byte table
        // length.
        put (28, 4);
        put (0, 8); // RIFF size, patched below
        // A non-negative declaredDataSize replaces the real data length, so a header can claim
        // more or less than is written.
        put (declaredDataSize >= 0 ? (std::uint64_t) declaredDataSize : data.size(), 8);
        put (align != 0 ? data.size() / align : 0, 8);
        put (0, 4); // no table of other sizes
    }

    tag ("fmt ");
    // The fmt body is 16 bytes, or 40 with the extension that has cbSize 22.
    put (extensible ? 40 : 16, 4);
    put (formatTag, 2);
    put (numChannels, 2);
    put (sampleRate, 4);
    // Zero is derived as rate times block align, so 44100 times 4 gives 176400.
    put (bytesPerSecond != 0 ? bytesPerSecond : (std::uint64_t) sampleRate * align, 4);
    put (align, 2);
    put (bitsPerSample, 2);
    if (extensible)
    {
        put (22, 2);            // cbSize
        put (bitsPerSample, 2); // valid bits
        put (0, 4);             // channel mask
        put (subFormat, 4);
        const unsigned char rest[12] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        out.insert (out.end(), rest, rest + 12);
    }

    // Extra chunks sit between fmt and data with their true sizes, padded to even length.
    for (const auto& [id, body] : extraChunks)
    {
        tag (id.c_str());
        put (body.size(), 4);
        out.insert (out.end(), body.begin(), body.end());
        if (body.size() % 2 != 0)
            out.push_back (0);
    }

    tag ("data");
    // For RF64 the 32-bit data size is 0xffffffff and the real one is in ds64.
    put (rf64 ? 0xffffffffu : declaredDataSize >= 0 ? (std::uint64_t) declaredDataSize : data.size(), 4);
    out.insert (out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0)
        out.push_back (0);

    // The size excludes the first 8 bytes. It goes at offset 4, or for RF64 into ds64 at offset
    // 20.
    const auto riffSize = out.size() - 8;
    for (int i = 0; i < (rf64 ? 8 : 4); ++i)
        out[(size_t) ((rf64 ? 20 : 4) + i)] = (unsigned char) (riffSize >> (8 * i));
    return out;
}

juce::File WavBytes::writeTo (const juce::File& file) const
{
    const auto content = bytes();
    file.replaceWithData (content.data(), content.size());
    return file;
}

void WavBytes::setSamples (const juce::AudioBuffer<float>& samples)
{
    // Data is rebuilt from scratch with frames interleaved, one sample per channel in order.
    numChannels = (std::uint16_t) samples.getNumChannels();
    data.clear();
    // Float is chosen by tag 3 or by the extensible tag with sub-format 3. At 32 bits the float is
    // stored; otherwise it is widened to double.
    const bool isFloat = formatTag == 3 || (formatTag == 0xfffe && subFormat == 3);

    for (int i = 0; i < samples.getNumSamples(); ++i)
    {
        for (int ch = 0; ch < samples.getNumChannels(); ++ch)
        {
            const float x = samples.getSample (ch, i);
            if (isFloat && bitsPerSample == 32)
            {
                std::uint32_t bits;
                std::memcpy (&bits, &x, 4);
                appendLittleEndian (data, bits, 4);
            }
            else if (isFloat)
            {
                const double wide = x;
                std::uint64_t bits;
                std::memcpy (&bits, &wide, 8);
                appendLittleEndian (data, bits, 8);
            }
            else
            {
                // Samples are scaled to 32-bit full scale, then shifted down, so 0.5 at 16 bits
                // gives 1073741824 >> 16 = 16384. 8-bit values get 128 added.
                const auto full = (double) juce::jlimit (-1.0f, 1.0f, x) * 2147483647.0;
                const auto value = (std::int64_t) std::llround (full) >> (32 - bitsPerSample);
                appendLittleEndian (data, (std::uint64_t) (bitsPerSample == 8 ? value + 128 : value), bitsPerSample / 8);
            }
        }
    }
}

std::vector<unsigned char> wavWithHugeChannelCount()
{
    WavBytes wav;
    wav.formatTag = 0xfffe;
    // The header claims 65535 channels of 65535 bits while the rate, align and data stay small.
    wav.numChannels = 0xffff;
    wav.bitsPerSample = 0xffff;
    wav.bytesPerSecond = 44100 * 4;
    wav.blockAlign = 4;
    wav.data.assign (1024, 0x11);
    return wav.bytes();
}

std::vector<unsigned char> wavWithChunkClaiming (const char* id, std::uint32_t declaredSize,
                                                 const std::vector<unsigned char>& body)
{
    WavBytes wav;
    juce::AudioBuffer<float> signal (1, 64);
    for (int i = 0; i < 64; ++i)
        signal.setSample (0, i, std::sin (0.3f * (float) i) * std::exp (-0.05f * (float) i));
    wav.setSamples (signal);

    // The chunk's size field says declaredSize whatever body follows, and the RIFF size is left as
    // before.
    auto bytes = wav.bytes();
    std::vector<unsigned char> chunk (id, id + 4);
    appendLittleEndian (chunk, declaredSize, 4);
    chunk.insert (chunk.end(), body.begin(), body.end());
    // 36 is the 12-byte RIFF header plus the 8-byte fmt header and its 16-byte body.
    bytes.insert (bytes.begin() + 36, chunk.begin(), chunk.end()); // right after the 16-byte format chunk
    return bytes;
}

std::vector<unsigned char> wavWithHugeSmplChunk()
{
    std::vector<unsigned char> body (28, 0);
    // The loop count sits at byte 28 of a 60-byte body, in a chunk claiming 600 MiB.
    appendLittleEndian (body, 25000000, 4); // sample loops
    body.resize (60, 0);
    return wavWithChunkClaiming ("smpl", 600u << 20, body);
}

std::vector<unsigned char> wavWithHugeBextChunk()
{
    // A bext chunk claiming 3,000,000,000 bytes with 16 zero bytes behind it.
    return wavWithChunkClaiming ("bext", 3000000000u, std::vector<unsigned char> (16, 0));
}

namespace
{
WavBytes decayingSine (int numChannels, int numFrames, std::uint16_t bits)
{
    WavBytes wav;
    wav.bitsPerSample = bits;
    juce::AudioBuffer<float> signal (numChannels, numFrames);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numFrames; ++i)
            signal.setSample (ch, i, std::sin (0.3f * (float) (i + 7 * ch)) * std::exp (-0.01f * (float) i));
    wav.setSamples (signal);
    return wav;
}

void setRiffSize (std::vector<unsigned char>& bytes, std::uint64_t riffSize)
{
    // Overwrites the 32-bit RIFF size at offset 4.
    for (int i = 0; i < 4; ++i)
        bytes[(size_t) (4 + i)] = (unsigned char) (riffSize >> (8 * i));
}

void setRiffSizeToFileSize (std::vector<unsigned char>& bytes) { setRiffSize (bytes, bytes.size() - 8); }
} // namespace

std::vector<unsigned char> wavCutShort (int missingBytes)
{
    auto wav = decayingSine (2, 600, 24);
    // The header keeps the size of the whole data while missingBytes bytes are cut from its end.
    wav.declaredDataSize = (std::int64_t) wav.data.size();
    wav.data.resize (wav.data.size() - (size_t) missingBytes);
    auto bytes = wav.bytes();
    if (missingBytes % 2 != 0)
        bytes.pop_back(); // no pad byte: the chunk does not end here
    return bytes;
}

std::vector<unsigned char> wavWithZeroTail (std::size_t tailBytes)
{
    auto bytes = decayingSine (1, 500, 16).bytes();
    // The zero bytes follow the data chunk, and the RIFF size is raised to cover them.
    bytes.resize (bytes.size() + tailBytes, 0);
    setRiffSizeToFileSize (bytes);
    return bytes;
}

std::vector<unsigned char> wavWithTinyChunks (int count, bool beforeData)
{
    std::vector<unsigned char> tiny;
    for (int i = 0; i < count; ++i)
    {
        // Each tiny chunk is 10 bytes: a JUNK header claiming 2 bytes and those 2 zero bytes.
        tiny.insert (tiny.end(), { 'J', 'U', 'N', 'K', 2, 0, 0, 0 });
        tiny.insert (tiny.end(), { 0, 0 });
    }
    auto bytes = decayingSine (1, 500, 16).bytes();
    // Chunks go at offset 36 between fmt and data, or after data, and the RIFF size then matches
    // the file.
    bytes.insert (beforeData ? bytes.begin() + 36 : bytes.end(), tiny.begin(), tiny.end());
    setRiffSizeToFileSize (bytes);
    return bytes;
}

std::vector<unsigned char> wavEndingInsideAChunkAfterItsData (const char* id, std::uint32_t declaredSize,
                                                              const std::vector<unsigned char>& bodyHeld)
{
    auto bytes = decayingSine (2, 500, 16).bytes();
    bytes.insert (bytes.end(), id, id + 4);
    appendLittleEndian (bytes, declaredSize, 4);
    // The RIFF size then counts the missing body too, so declaredSize 100 with 40 held claims 60
    // bytes beyond the file.
    bytes.insert (bytes.end(), bodyHeld.begin(), bodyHeld.end());
    // The RIFF size the writer set before the file was cut, which covers the whole chunk.
    setRiffSize (bytes, std::min<std::uint64_t> (0xffffffffu, bytes.size() - 8 + declaredSize - bodyHeld.size()));
    return bytes;
}

std::vector<unsigned char> floatWavWith (float value, int channel, int numChannels)
{
    WavBytes wav;
    wav.formatTag = 3;
    wav.bitsPerSample = 32;
    juce::AudioBuffer<float> signal (numChannels, 256);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < 256; ++i)
            signal.setSample (ch, i, std::cos (0.2f * (float) (i + ch)) * std::exp (-0.02f * (float) i));
    // channel must be below numChannels, and frame 100 of it is overwritten with value.
    signal.setSample (channel, 100, value);
    wav.setSamples (signal);
    return wav.bytes();
}
} // namespace testing_support
