#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Writing the asset files in exactly the forms the program relies on.
namespace assetfiles
{
// PNG, 8-bit RGBA (colour type 6), not interlaced. Returns an error message, empty on success.
juce::String writePng (const juce::Image& image, const juce::File& file);

// RIFF WAVE, PCM (format tag 1), 24-bit, 44100 Hz, one "fmt " and one "data" chunk.
juce::String writeWav24 (const std::vector<std::vector<float>>& channels, const juce::File& file);

// Reads the colour type and interlace method from a PNG's IHDR; false if it is not a PNG.
bool readPngHeader (const juce::MemoryBlock& bytes, int& width, int& height, int& bitDepth, int& colourType, int& interlace);
} // namespace assetfiles
