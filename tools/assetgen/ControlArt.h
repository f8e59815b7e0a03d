#pragma once

#include <juce_graphics/juce_graphics.h>

// The small pictures that controls draw: knob film strip, switches, lamps and button frames.
namespace controlart
{
// 64 x 1984: 31 frames of 64 x 64, the pointer turning clockwise from lower left to lower right.
juce::Image knobFilmstrip();
constexpr int knobFrames = 31;
constexpr int knobFrameSize = 64;
// The pointer's angle for a frame, in radians clockwise from straight up.
float knobPointerAngle (int frame);

juce::Image footSwitch (bool pressed);  // 57 x 68
juce::Image lamp (bool lit);            // 30 x 30
juce::Image toggleSwitch (bool up);     // 35 x 59
juce::Image rockerSwitch (bool lit);    // 38 x 80

enum class FrameTint { darkRed, lightGrey, brightRed };
juce::Image buttonFrame (FrameTint tint); // 90 x 90, dashed, rounded, transparent inside
} // namespace controlart
