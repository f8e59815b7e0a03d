#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace testing_support
{
// Runs the message loop for the given time: timers, async notifications and animations only
// happen while it is pumped.
void pumpMessageLoop (int milliseconds);

// Pumps until the condition holds or the time runs out; returns whether it held.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);
} // namespace testing_support
