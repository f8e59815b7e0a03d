/*
 * Builds a mouse event from the desktop's main mouse source at the component's centre, with
 * default pressure, orientation, rotation and tilt, no clicks and no drag. The event time and the
 * mouse-down time are the same instant.
 */
#include "support/MouseEvents.h"

namespace testing_support
{
juce::MouseEvent mouseEventFor (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    // The centre is in the component's own coordinates and also serves as the mouse-down position.
    const juce::Point<float> centre ((float) component.getWidth() / 2.0f, (float) component.getHeight() / 2.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, {},
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 0, false);
}
} // namespace testing_support
