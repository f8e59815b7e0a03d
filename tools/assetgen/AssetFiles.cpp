/*
 * Writes the generated assets to disk in fixed formats. writePng encodes an image in memory and
 * reads its own output back through readPngHeader. It writes the file only if that header shows
 * 8-bit RGBA without interlacing. writeWav24 builds a whole 24-bit PCM WAVE file in memory and
 * then writes it. Both return an empty string on success and an error message otherwise, and a
 * failed encoding leaves the target file untouched.
 */
#include "AssetFiles.h"

#include <cmath>

namespace assetfiles
{
namespace
{
juce::uint32 bigEndian32 (const juce::uint8* p)
{
    // Most significant byte first, as PNG stores its integers.
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
}
} // namespace

bool readPngHeader (const juce::MemoryBlock& bytes, int& width, int& height, int& bitDepth, int& colourType, int& interlace)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    const auto* p = static_cast<const juce::uint8*> (bytes.getData());
    // 33 bytes is the shortest buffer that holds the 8-byte signature, the IHDR chunk's 4-byte
    // length and 4-byte type, its 13 data bytes and a 4-byte CRC; the size test runs first, so the
    // compares never read past a short buffer.
    if (bytes.getSize() < 33 || std::memcmp (p, signature, 8) != 0 || std::memcmp (p + 12, "IHDR", 4) != 0)
        return false;
    width = (int) bigEndian32 (p + 16);
    height = (int) bigEndian32 (p + 20);
    bitDepth = p[24];
    colourType = p[25];
    // Interlace is byte 28 because bytes 26 and 27 hold the compression and filter methods, which
    // are not returned.
    interlace = p[28];
    return true;
}

juce::String writePng (const juce::Image& image, const juce::File& file)
{
    // JUCE writes an image with an alpha channel as RGBA, 8 bits, without interlacing;
    // the header is read back below so a change in that behaviour cannot slip through.
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream (image.convertedToFormat (juce::Image::ARGB), stream))
        return "could not encode " + file.getFileName();

    const auto bytes = stream.getMemoryBlock();
    int w = 0, h = 0, depth = 0, type = 0, interlace = 0;
    if (! readPngHeader (bytes, w, h, depth, type, interlace) || depth != 8 || type != 6 || interlace != 0)
        return file.getFileName() + ": the PNG writer did not produce 8-bit RGBA without interlacing";

    if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
        return "could not write " + file.getFullPathName();
    return {};
}

juce::String writeWav24 (const std::vector<std::vector<float>>& channels, const juce::File& file)
{
    const auto numChannels = (juce::uint32) channels.size();
    const auto frames = (juce::uint32) channels.front().size();
    const juce::uint32 rate = 44100, bytesPerSample = 3;
    const juce::uint32 dataBytes = frames * numChannels * bytesPerSample;

    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size counts everything after this field: 4 for WAVE, 8 + 16 for the fmt chunk, 8
    // for the data header, the samples, and one pad byte when their count is odd.
    out.writeInt ((int) (4 + 8 + 16 + 8 + dataBytes + (dataBytes & 1u)));
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort ((short) numChannels);
    out.writeInt ((int) rate);
    out.writeInt ((int) (rate * numChannels * bytesPerSample));
    out.writeShort ((short) (numChannels * bytesPerSample));
    out.writeShort (24);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    for (juce::uint32 n = 0; n < frames; ++n)
        for (juce::uint32 c = 0; c < numChannels; ++c)
        {
            const double x = juce::jlimit (-1.0, 1.0, (double) channels[c][n]);
            // Full scale maps to ±8388607, so -1.0 and 1.0 give symmetric codes; e.g. 0.5 rounds
            // to 4194304, written little-endian below as 00 00 40.
            const auto value = (juce::int32) juce::jlimit (-8388608.0, 8388607.0, std::round (x * 8388607.0));
            const auto bits = (juce::uint32) value;
            const char bytes[] = { (char) (bits & 0xff), (char) ((bits >> 8) & 0xff), (char) ((bits >> 16) & 0xff) };
            out.write (bytes, 3);
        }
    if ((dataBytes & 1u) != 0)
        out.writeByte (0);

    if (! file.replaceWithData (out.getData(), out.getDataSize()))
        return "could not write " + file.getFullPathName();
    return {};
}
} // namespace assetfiles
