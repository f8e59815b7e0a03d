#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <set>

namespace testing_support
{
// Reads what a TrueType file says about itself, straight from its tables, so the tests do not
// depend on how the platform's font engine substitutes missing characters.
struct TrueTypeFace
{
    explicit TrueTypeFace (const void* data, size_t size);

    bool parsed = false;
    juce::uint32 sfntVersion = 0;
    std::set<juce::String> tables;
    int weightClass = 0;        // OS/2 usWeightClass
    int selectionFlags = 0;     // OS/2 fsSelection
    int macStyle = 0;           // head macStyle
    bool hasWindowsUnicodeFormat4 = false;
    std::set<juce::juce_wchar> characters; // every code point the (3, 1) format 4 map gives a glyph

    bool covers (juce::juce_wchar c) const { return characters.count (c) != 0; }
};
} // namespace testing_support
