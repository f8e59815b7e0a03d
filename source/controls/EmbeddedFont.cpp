#include "controls/EmbeddedFont.h"

#include "controls/EmbeddedAssets.h"

const juce::Font& getEmbeddedFont()
{
    // A function-local static: made once, even under concurrent first calls, freed at exit.
    static const juce::Font font (juce::Typeface::createSystemTypefaceFor (Assets::embeddedFontData,
                                                                           (size_t) Assets::embeddedFontDataSize));
    return font;
}
