/*
 * Tests for the embedded font: it is one shared 14-point font whose copies and height variants
 * leave it unchanged, it outlines and fills non-Latin text, and it has a glyph for every character
 * of every string literal in the program's sources. The scanner test pins down stringLiteralsIn
 * first: it skips comments and character literals, decodes escapes and raw strings, and records
 * each literal's line. The coverage test then runs that scanner over the source folder and checks
 * each character against a parse of the embedded font bytes.
 */
#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "support/SourceStrings.h"
#include "support/TrueTypeFace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
using testing_support::stringLiteralsIn;

TEST (EmbeddedFont, IsOneSharedFontThatCallersCopyAndNeverChange)
{
    const auto& first = getEmbeddedFont();
    const auto& second = getEmbeddedFont();
    // Equal addresses show getEmbeddedFont returns a reference to one object rather than building
    // a font on each call.
    EXPECT_EQ (&first, &second) << "one font, made once";
    EXPECT_FLOAT_EQ (first.getHeight(), 14.0f);

    // auto drops the reference, so this is a separate Font; changing its height must not reach the
    // shared one, as checked below.
    auto copy = getEmbeddedFont();
    copy.setHeight (27.0f);
    const auto taller = getEmbeddedFont().withHeight (20.0f);
    EXPECT_FLOAT_EQ (copy.getHeight(), 27.0f);
    EXPECT_FLOAT_EQ (taller.getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (getEmbeddedFont().getHeight(), 14.0f) << "the shared font keeps its height";

    // The face is the embedded bold one, not a system fallback.
    EXPECT_EQ (first.getTypefaceName(), "Tarnwick Narrow");
    EXPECT_EQ (first.getTypefaceStyle(), "Bold");
    // Equal typeface pointers show a copy keeps the registered typeface instead of looking one up
    // again by name.
    EXPECT_EQ (copy.getTypefacePtr(), first.getTypefacePtr()) << "copies share the registered typeface";
}

TEST (EmbeddedFont, DrawsCyrillicWithItsOwnGlyphs)
{
    // "Тарнвик" in the embedded face: every character gets a real outline.
    const auto text = juce::String::fromUTF8 ("\xd0\xa2\xd0\xb0\xd1\x80\xd0\xbd\xd0\xb2\xd0\xb8\xd0\xba \xd1\x91\xd0\x81");
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (getEmbeddedFont().withHeight (30.0f), text, 0.0f, 30.0f);
    // One glyph per character, the space included, so no character was dropped or split during
    // layout.
    ASSERT_EQ (glyphs.getNumGlyphs(), text.length());
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        // Whitespace has no outline, so only the other characters are checked.
        if (glyphs.getGlyph (i).isWhitespace())
            continue;
        juce::Path outline;
        glyphs.getGlyph (i).createPath (outline);
        EXPECT_FALSE (outline.isEmpty()) << "character " << i;
    }

    // Filled as outlines rather than through the renderer's glyph cache, whose static lifetime
    // outlasts the leak detector's counters at exit.
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    {
        juce::Path outlines;
        glyphs.createPath (outlines);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.fillPath (outlines);
    }
    // Counts pixels more than half opaque; over 300 of the 8000 shows the outlines were really
    // filled.
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT (inked, 300);
}

TEST (SourceStringScanner, FindsAndDecodesEveryKindOfLiteral)
{
    const auto source = juce::String::fromUTF8 (
        "// \"not a string\" in a comment\n"
        "/* nor \"this\" */\n"
        "auto a = juce::String::fromUTF8 (\"\\xd0\\x92\\xd0\\xb8\\xd0\\xb9\");\n"
        "auto b = juce::CharPointer_UTF8 (u8\"\xd0\x91\xd0\xb5\xd1\x81\");\n"
        "char q = '\"'; int n = 44'100;\n"
        "auto c = R\"x(\xd0\x96 \"quoted\")x\";\n"
        "auto d = \"tab\\there \\u0451 \\\"end\\\"\";\n");
    const auto found = stringLiteralsIn (source);
    // Exactly four, so neither the quotes in comments, the quote character literal nor the digit
    // separator in 44'100 may start a string.
    ASSERT_EQ (found.size(), 4u);
    EXPECT_EQ (found[0].text, juce::String::fromUTF8 ("\xd0\x92\xd0\xb8\xd0\xb9"));
    EXPECT_EQ (found[0].line, 3);
    EXPECT_EQ (found[1].text, juce::String::fromUTF8 ("\xd0\x91\xd0\xb5\xd1\x81"));
    // The raw string keeps its inner quotes as they are and ends only at its delimiter.
    EXPECT_EQ (found[2].text, juce::String::fromUTF8 ("\xd0\x96 \"quoted\""));
    EXPECT_EQ (found[3].text, juce::String::fromUTF8 ("tab\there \xd1\x91 \"end\""));
    EXPECT_EQ (found[3].line, 7);
}

TEST (EmbeddedFont, HasAGlyphForEveryCharacterOfEveryStringInTheProgram)
{
    // Every string literal in the program's sources, whoever added it: a character the face
    // lacks would draw as an empty box.
    const testing_support::TrueTypeFace face (Assets::embeddedFontData, (size_t) Assets::embeddedFontDataSize);
    // Without a successful parse, covers would tell nothing about the embedded face.
    ASSERT_TRUE (face.parsed);

    const auto sourceDir = juce::File (TARNWICK_SOURCE_DIR).getChildFile ("source");
    ASSERT_TRUE (sourceDir.isDirectory());
    const auto literals = testing_support::stringLiteralsUnder (sourceDir);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE (literals.empty());

    int checked = 0;
    for (const auto& found : literals)
        for (auto p = found.literal.text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c < 0x20)
                continue; // line breaks and tabs are layout, not glyphs
            ++checked;
            EXPECT_TRUE (face.covers (c)) << "U+" << juce::String::toHexString ((int) c).paddedLeft ('0', 4)
                                          << " in \"" << found.literal.text << "\" at "
                                          << found.file.getRelativePathFrom (sourceDir) << ":" << found.literal.line;
        }
    // Fails if every literal held only control characters, so nothing was checked.
    EXPECT_GT (checked, 0);
}
} // namespace
