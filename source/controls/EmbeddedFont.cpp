#include "controls/EmbeddedFont.h"

#include "controls/EmbeddedAssets.h"

const juce::Font& getEmbeddedFont()
{
    // A function-local static: made once, even under concurrent first calls, freed at exit.
    static const juce::Font font = []
    {
        juce::Font made (juce::Typeface::createSystemTypefaceFor (Assets::embeddedFontData,
                                                                  (size_t) Assets::embeddedFontDataSize));

        // The typeface loads glyph outlines on first use, and JUCE's leak detector counts them
        // with counters that are themselves statics made on first use. Loading one glyph now
        // makes those counters before this font, so they outlive it and the exit check finds
        // every glyph freed instead of reporting them as leaked.
        made.getStringWidthFloat ("0");
        return made;
    }();

    return font;
}
