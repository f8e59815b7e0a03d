/*
 * Reads a TrueType file from memory. Reader makes big-endian reads that return 0 when out of
 * range. The constructor reads the table directory, then the style fields from OS/2 and head, and
 * then the characters of every Windows Unicode format 4 cmap subtable. It stops early, leaving
 * parsed false, when the data is under 12 bytes, a directory entry is cut off or there is no cmap.
 * Otherwise parsed is set at the end.
 */
#include "support/TrueTypeFace.h"

namespace testing_support
{
namespace
{
struct Reader
{
    const juce::uint8* data;
    size_t size;

    // A read whose range does not fit in size yields 0 instead of a value.
    bool has (size_t offset, size_t length) const { return offset + length <= size; }
    // Integers are stored most significant byte first, so 0x01 0x2C reads as 300.
    int u16 (size_t offset) const { return has (offset, 2) ? (data[offset] << 8) | data[offset + 1] : 0; }
    juce::uint32 u32 (size_t offset) const
    {
        return has (offset, 4) ? ((juce::uint32) data[offset] << 24) | ((juce::uint32) data[offset + 1] << 16)
                                     | ((juce::uint32) data[offset + 2] << 8) | data[offset + 3]
                               : 0;
    }
};
} // namespace

TrueTypeFace::TrueTypeFace (const void* bytes, size_t size)
{
    const Reader r { static_cast<const juce::uint8*> (bytes), size };
    if (size < 12)
        return;

    sfntVersion = r.u32 (0);
    const int numTables = r.u16 (4);
    std::map<juce::String, std::pair<size_t, size_t>> directory;
    for (int i = 0; i < numTables; ++i)
    {
        // Entries are 16 bytes each from offset 12: tag, checksum, then the offset and length kept
        // here.
        const size_t entry = 12 + (size_t) i * 16;
        if (! r.has (entry, 16))
            return;
        const juce::String tag (reinterpret_cast<const char*> (r.data + entry), 4);
        directory[tag] = { r.u32 (entry + 8), r.u32 (entry + 12) };
        tables.insert (tag);
    }

    if (auto os2 = directory.find ("OS/2"); os2 != directory.end())
    {
        weightClass = r.u16 (os2->second.first + 4);
        selectionFlags = r.u16 (os2->second.first + 62);
    }
    if (auto head = directory.find ("head"); head != directory.end())
        macStyle = r.u16 (head->second.first + 44);

    const auto cmap = directory.find ("cmap");
    if (cmap == directory.end())
        return;
    const size_t cmapStart = cmap->second.first;
    const int numSubtables = r.u16 (cmapStart + 2);
    for (int i = 0; i < numSubtables; ++i)
    {
        // Records are 8 bytes each after the 4-byte cmap header: platform, encoding and an offset
        // from the start of cmap.
        const size_t record = cmapStart + 4 + (size_t) i * 8;
        const int platform = r.u16 (record), encoding = r.u16 (record + 2);
        const size_t sub = cmapStart + r.u32 (record + 4);
        // Only format 4 subtables with platform 3 and encoding 1 are read, and several such
        // subtables all add their characters.
        if (platform != 3 || encoding != 1 || r.u16 (sub) != 4)
            continue;

        hasWindowsUnicodeFormat4 = true;
        // The count field holds twice the segment count. The arrays start at byte 14, with 2 pad
        // bytes after the end codes.
        const int segCount = r.u16 (sub + 6) / 2;
        const size_t endCodes = sub + 14;
        const size_t startCodes = endCodes + (size_t) segCount * 2 + 2;
        const size_t deltas = startCodes + (size_t) segCount * 2;
        const size_t rangeOffsets = deltas + (size_t) segCount * 2;
        for (int s = 0; s < segCount; ++s)
        {
            const int end = r.u16 (endCodes + (size_t) s * 2), start = r.u16 (startCodes + (size_t) s * 2);
            const int delta = r.u16 (deltas + (size_t) s * 2);
            const size_t rangeOffsetAt = rangeOffsets + (size_t) s * 2;
            const int rangeOffset = r.u16 (rangeOffsetAt);
            // Code 0xffff is never recorded, since format 4 ends with a segment covering it.
            for (int c = start; c <= end && c != 0xffff; ++c)
            {
                int glyph = 0;
                // The glyph is the code plus delta modulo 65536, so code 65 with delta 65507 gives
                // glyph 36.
                if (rangeOffset == 0)
                    glyph = (c + delta) & 0xffff;
                else
                {
                    // The offset counts bytes from where it is stored into the glyph array, and a
                    // zero found there means no glyph.
                    const size_t at = rangeOffsetAt + (size_t) rangeOffset + (size_t) (c - start) * 2;
                    glyph = r.u16 (at);
                    if (glyph != 0)
                        glyph = (glyph + delta) & 0xffff;
                }
                // Glyph 0 is the missing-glyph slot, so only codes mapped elsewhere are recorded.
                if (glyph != 0)
                    characters.insert ((juce::juce_wchar) c);
            }
        }
    }
    parsed = true;
}
} // namespace testing_support
