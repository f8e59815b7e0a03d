#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{
// Paints a component (and its children) into an ARGB image, headless.
juce::Image paintComponent (juce::Component& component);

// Where tests write pictures for a person to look at: <build>/test-output/<subfolder>.
juce::File testOutputDirectory (const juce::String& subfolder = {});

// Writes the image as a PNG under the test output directory and returns the file.
juce::File writePng (const juce::Image& image, const juce::String& fileName);

// Writes the image as <test name>.png when the current test has failed, for a person to look at.
void writePngIfFailed (const juce::Image& image, const juce::String& what = {});
} // namespace testing_support
