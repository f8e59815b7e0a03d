#pragma once

#include <juce_graphics/juce_graphics.h>

// Review pictures for a person: every image of the asset folder on one sheet, and the
// magnitude responses of the twelve cabinet impulses plotted on another.
namespace contactsheet
{
// Writes images-contact-sheet.png, impulses-contact-sheet.png and one mock-up per page
// (mockup-<page>.png: the page with its controls and captions where the program puts them)
// into outputDir from the files in assetDir. Returns an error message, empty on success.
juce::String write (const juce::File& assetDir, const juce::File& outputDir);
} // namespace contactsheet
