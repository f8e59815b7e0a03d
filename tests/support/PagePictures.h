#pragma once

#include "core/AudioModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testing_support
{
// Pixels of the area for which the test holds.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test);

// Opaque, bright and grey: the white of a caption.
bool isWhiteInk (juce::Colour colour);
// Opaque and dark: black text.
bool isBlackInk (juce::Colour colour);

// What a module's page draws: its picture at (0, 0) (checked away from the captions), and with
// the picture skipped, captions in the given ink inside each box and nothing outside the boxes.
// A caption with more lines than its box holds runs on below the box (at most five lines of
// the given height), never beside it.
::testing::AssertionResult drawsPictureAndCaptions (AudioModule& module, const juce::Image& picture,
                                                     const std::vector<juce::Rectangle<int>>& boxes,
                                                     const std::function<bool (juce::Colour)>& isInk, float lineHeight);

// A mouse event on the component, for calling its mouseEnter and mouseExit directly.
juce::MouseEvent mouseEventFor (juce::Component& component);
} // namespace testing_support
