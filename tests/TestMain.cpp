#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's GUI support is initialised once for the whole test run; components, image caches
// and the message loop then work headless.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceGui;
    return RUN_ALL_TESTS();
}
