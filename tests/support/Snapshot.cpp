/*
 * Saves rendered pictures for people to inspect. Components are painted into transparent ARGB
 * images, and images are written as PNG files under a root taken from an environment variable or a
 * compiled-in default. writePngIfFailed writes only once the running test has failed, names the
 * file after the suite and test, and reports the path as a further failure.
 */
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace testing_support
{
juce::Image paintComponent (juce::Component& component)
{
    // Each side is at least one pixel, so a component not yet sized still gives a valid image.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

juce::File testOutputDirectory (const juce::String& subfolder)
{
    // The environment variable takes precedence over the compiled-in default of the same name.
    auto root = juce::SystemStats::getEnvironmentVariable ("TARNWICK_TEST_OUTPUT_DIR", TARNWICK_TEST_OUTPUT_DIR);
    auto dir = juce::File (root);
    if (subfolder.isNotEmpty())
        dir = dir.getChildFile (subfolder);
    dir.createDirectory();
    return dir;
}

juce::File writePng (const juce::Image& image, const juce::String& fileName)
{
    auto file = testOutputDirectory().getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    // The old file is deleted first so the stream starts empty instead of appending to earlier
    // contents.
    file.deleteFile();

    if (auto stream = file.createOutputStream())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image, *stream);
    }

    return file;
}

void writePngIfFailed (const juce::Image& image, const juce::String& what)
{
    if (! ::testing::Test::HasFailure())
        return;

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto name = juce::String (info->test_suite_name()) + "." + info->name();
    if (what.isNotEmpty())
        name << "." << what;

    // createLegalFileName removes characters that are not allowed in file names.
    auto file = writePng (image, "failures/" + juce::File::createLegalFileName (name) + ".png");
    // ADD_FAILURE is non-fatal, so the test goes on while the path shows in its output.
    ADD_FAILURE() << "picture of the failure: " << file.getFullPathName();
}
} // namespace testing_support
