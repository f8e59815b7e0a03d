#pragma once

#include <juce_graphics/juce_graphics.h>

// The 860 x 650 pictures: the editor background and the module pages. Every page is drawn
// through a clip of its box, so nothing it paints can spill outside the area the program
// expects to be transparent.
namespace pageart
{
juce::Image editorBackground();
juce::Image screamerPage();
juce::Image noiseGatePage();
juce::Image reverbPage();
juce::Image delayPage();
juce::Image preAmpPage();
juce::Image powerAmpPage();
juce::Image parchmentPage();

// The areas outside which each page is fully transparent (inclusive pixel bounds as x, y, w, h).
juce::Rectangle<int> screamerBox();
juce::Rectangle<int> noiseGateBox();
juce::Rectangle<int> reverbBox();
juce::Rectangle<int> delayBox();
juce::Rectangle<int> preAmpBox();
juce::Rectangle<int> powerAmpBox();
juce::Rectangle<int> parchmentBox();
} // namespace pageart
