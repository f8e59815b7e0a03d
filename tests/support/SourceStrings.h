#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace testing_support
{
// A string literal found in a C++ source file, decoded: escapes resolved, bytes read as UTF-8.
struct SourceString
{
    juce::String text;
    int line = 0;
};

// Every string literal of a C++ source text (narrow, u8, u, U, L and raw), skipping comments
// and character literals. Literals whose bytes are not valid UTF-8 are left out.
std::vector<SourceString> stringLiteralsIn (const juce::String& source);

// The same for every .cpp and .h file under a folder, with the file each came from.
struct FoundString
{
    juce::File file;
    SourceString literal;
};
std::vector<FoundString> stringLiteralsUnder (const juce::File& folder);
} // namespace testing_support
