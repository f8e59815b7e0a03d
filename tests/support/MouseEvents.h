#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{
// A mouse event at the component's centre, for calling its mouse handlers directly: headless
// there is no peer to route real mouse moves.
juce::MouseEvent mouseEventFor (juce::Component& component);
} // namespace testing_support
