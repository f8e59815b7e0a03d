#pragma once

#include <juce_graphics/juce_graphics.h>

// The 200 x 200 slot icons. They are shown fitted into 102-pixel slot buttons at 76 % opacity,
// so each is a bold silhouette with a few large parts and strong light-dark contrast.
namespace iconart
{
juce::Image pedalIcon();
juce::Image preAmpIcon();
juce::Image cabinetIcon();
} // namespace iconart
