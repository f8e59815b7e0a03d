#include "controls/EmbeddedFont.h"

#include "controls/EmbeddedAssets.h"

namespace
{
juce::Typeface::Ptr loadEmbeddedTypeface()
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (Assets::embeddedFontData, (size_t) Assets::embeddedFontDataSize);

    // The typeface loads its glyph outlines lazily, into objects whose leak counters are
    // function-local statics as well. Loading a few glyphs now makes those counters older than
    // the shared font, so at exit they outlive it and report no false leak.
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions ("Aa", glyphs, offsets);
    juce::Path outline;
    for (auto glyph : glyphs)
        typeface->getOutlineForGlyph (glyph, outline);
    return typeface;
}
} // namespace

const juce::Font& getEmbeddedFont()
{
    // A function-local static: made once, even under concurrent first calls, freed at exit.
    static const juce::Font font (loadEmbeddedTypeface());
    return font;
}
