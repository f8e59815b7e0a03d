#pragma once

#include <juce_graphics/juce_graphics.h>

// The one font made, on first use, from the typeface the program carries. Never change it:
// take a copy (or withHeight) and set the height you need on the copy.
const juce::Font& getEmbeddedFont();
