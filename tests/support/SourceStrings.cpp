/*
 * Finds the string literals in C++ source text in one left-to-right pass. The pass counts lines
 * and steps over comments, character literals and digit separators so that their quotes never open
 * a string. For ordinary literals, decodeEscape turns escapes into UTF-8 bytes as they are met.
 * Raw literals are copied unchanged from between their delimiters. A literal is kept, with the
 * line it starts on, only when its bytes are valid UTF-8. stringLiteralsUnder runs this scan over
 * every .cpp and .h file in a folder tree.
 */
#include "support/SourceStrings.h"

#include <string>

namespace testing_support
{
namespace
{
// Encodes into a zeroed 8-byte buffer, then appends only the bytes the code point needs, for
// example two for U+00E9.
void appendUtf8 (std::string& out, juce::juce_wchar c)
{
    char buffer[8] = {};
    const auto length = juce::CharPointer_UTF8::getBytesRequiredFor (c);
    juce::CharPointer_UTF8 writer (buffer);
    writer.write (c);
    out.append (buffer, length);
}

// Gives -1 for a non-hex character, which ends a hex escape.
int hexValue (char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Resolves one escape sequence starting after the backslash at s[i]; appends its bytes.
size_t decodeEscape (const std::string& s, size_t i, std::string& out)
{
    // Each case returns the index just past the escape, where the caller resumes.
    const char c = s[i];
    switch (c)
    {
        case 'n': out += '\n'; return i + 1;
        case 't': out += '\t'; return i + 1;
        case 'r': out += '\r'; return i + 1;
        case 'a': out += '\a'; return i + 1;
        case 'b': out += '\b'; return i + 1;
        case 'f': out += '\f'; return i + 1;
        case 'v': out += '\v'; return i + 1;
        // \x takes every hex digit that follows and keeps the low byte, so \x141 gives 0x41.
        case 'x':
        {
            unsigned value = 0;
            ++i;
            while (i < s.size() && hexValue (s[i]) >= 0)
                value = value * 16 + (unsigned) hexValue (s[i++]);
            out += (char) (value & 0xff);
            return i;
        }
        case 'u':
        case 'U':
        {
            const size_t digits = c == 'u' ? 4 : 8;
            unsigned value = 0;
            ++i;
            for (size_t k = 0; k < digits && i < s.size() && hexValue (s[i]) >= 0; ++k)
                value = value * 16 + (unsigned) hexValue (s[i++]);
            appendUtf8 (out, (juce::juce_wchar) value);
            return i;
        }
        default:
            // An octal escape takes one to three digits, so \101 gives 65.
            if (c >= '0' && c <= '7')
            {
                unsigned value = 0;
                for (int k = 0; k < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k)
                    value = value * 8 + (unsigned) (s[i++] - '0');
                out += (char) (value & 0xff);
                return i;
            }
            out += c; // \\ \" \' \?
            return i + 1;
    }
}

bool isIdentifierChar (char c) { return std::isalnum ((unsigned char) c) || c == '_'; }
} // namespace

std::vector<SourceString> stringLiteralsIn (const juce::String& source)
{
    const std::string s = source.toStdString();
    std::vector<SourceString> found;
    // Lines count from 1 and advance on every newline passed, including those in block comments
    // and raw literals.
    int line = 1;

    auto keep = [&] (const std::string& bytes, int atLine)
    {
        // Drops literals whose decoded bytes are invalid UTF-8, such as one made of a lone \xff.
        if (juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
            found.push_back ({ juce::String::fromUTF8 (bytes.data(), (int) bytes.size()), atLine });
    };

    for (size_t i = 0; i < s.size();)
    {
        const char c = s[i];
        if (c == '\n')
        {
            ++line;
            ++i;
        }
        else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/')
        {
            // Stops at the newline without consuming it, so the first branch counts that line.
            while (i < s.size() && s[i] != '\n')
                ++i;
        }
        else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*')
        {
            i += 2;
            while (i + 1 < s.size() && ! (s[i] == '*' && s[i + 1] == '/'))
                line += s[i++] == '\n' ? 1 : 0;
            i += 2;
        }
        else if (c == '\'' && i > 0 && std::isdigit ((unsigned char) s[i - 1]))
        {
            ++i; // a digit separator, as in 44'100
        }
        else if (c == '\'')
        {
            // A character literal: a quote inside it must not open a string.
            ++i;
            // A backslash skips the next character, so in '\'' the middle quote does not end the
            // literal; a newline ends an unclosed one.
            while (i < s.size() && s[i] != '\'' && s[i] != '\n')
                i += s[i] == '\\' ? 2u : 1u;
            ++i;
        }
        else if (c == '"')
        {
            // A quote is raw after an R that begins a token or follows the prefix u8, u, U or L,
            // so R"( counts but VAR"( does not.
            const bool raw = i > 0 && s[i - 1] == 'R' && (i < 2 || ! isIdentifierChar (s[i - 2]) || s[i - 2] == '8'
                                                          || s[i - 2] == 'u' || s[i - 2] == 'U' || s[i - 2] == 'L');
            // A literal belongs to the line of its opening quote, even a raw one spanning several
            // lines.
            const int startLine = line;
            std::string bytes;
            if (raw)
            {
                const size_t open = s.find ('(', i);
                // The delimiter is the text between the quote and the parenthesis, so for
                // R"x(...)x" the body ends at )x".
                const std::string delimiter = ")" + s.substr (i + 1, open - i - 1) + "\"";
                const size_t close = s.find (delimiter, open);
                bytes = s.substr (open + 1, close - open - 1);
                for (char b : bytes)
                    line += b == '\n' ? 1 : 0;
                i = close + delimiter.size();
            }
            else
            {
                ++i;
                // An ordinary literal ends at its closing quote or at a newline.
                while (i < s.size() && s[i] != '"' && s[i] != '\n')
                {
                    if (s[i] == '\\' && i + 1 < s.size())
                        i = decodeEscape (s, i + 1, bytes);
                    else
                        bytes += s[i++];
                }
                ++i;
            }
            keep (bytes, startLine);
        }
        else
        {
            ++i;
        }
    }
    return found;
}

std::vector<FoundString> stringLiteralsUnder (const juce::File& folder)
{
    std::vector<FoundString> all;
    // Recurses into subfolders, and each file's literals keep their order of appearance.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.cpp;*.h", juce::File::findFiles))
        for (auto& literal : stringLiteralsIn (entry.getFile().loadFileAsString()))
            all.push_back ({ entry.getFile(), literal });
    return all;
}
} // namespace testing_support
