/*
 * Supplies the editor's custom look: rotary knobs become one frame of a vertical film strip of
 * square frames, picked by the knob's value and scaled into a square centred in the slider area,
 * with white "No Image" text drawn instead when the strip cannot be decoded. The two static
 * helpers do the frame and placement arithmetic and can be called without an instance. Pop-up
 * menus and combo boxes use the shared embedded font at height 20, and the link colour is set once
 * in the constructor.
 */
#include "controls/DefaultLookAndFeel.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"

#include <cmath>

AudioModule::defaultLookAndFeel::defaultLookAndFeel()
{
    // The strip comes through the image cache; if decoding fails the image is invalid and
    // drawRotarySlider takes its text fallback.
    knobStrip = juce::ImageCache::getFromMemory (Assets::knobFilmstripImage, Assets::knobFilmstripImageSize);
    setColour (juce::HyperlinkButton::textColourId, juce::Colour (linkInk));
}

AudioModule::defaultLookAndFeel::~defaultLookAndFeel()
{
    knobStrip = {};
}

juce::Font AudioModule::defaultLookAndFeel::getPopupMenuFont()
{
    return getEmbeddedFont().withHeight (20.0f);
}

juce::Font AudioModule::defaultLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getEmbeddedFont().withHeight (20.0f);
}

int AudioModule::defaultLookAndFeel::frameForValue (double value, double minimum, double maximum, int numFrames)
{
    // Example: value 5 on a 0 to 10 range with 64 frames gives proportion 0.5, then 63 × 0.5 =
    // 31.5, which rounds up to frame 32.
    const double proportion = (value - minimum) / (maximum - minimum);
    return (int) std::ceil ((double) (numFrames - 1) * proportion);
}

juce::Rectangle<int> AudioModule::defaultLookAndFeel::knobDestination (int x, int y, int width, int height)
{
    // Half the smaller side, so the knob is a square that fits. Example: 100 × 60 at (0, 0) gives
    // r = 30, left 19, top 0, side 60.
    const float r = juce::jmin ((float) width * 0.5f, (float) height * 0.5f);
    const int left = (int) ((float) x + (float) width * 0.5f - r - 1.0f);
    const int top = (int) ((float) y + (float) height * 0.5f - r);
    const int side = 2 * (int) r;
    return { left, top, side, side };
}

void AudioModule::defaultLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                         float, float, float, juce::Slider& slider)
{
    if (! knobStrip.isValid())
    {
        g.setColour (juce::Colours::white);
        const juce::Rectangle<float> area ((float) width * 0.65f * 0.5f + 1.0f, (float) height * 0.5f,
                                           (float) width * 0.35f, (float) height * 0.5f);
        g.drawFittedText ("No Image", area.getSmallestIntegerContainer(), juce::Justification::centred, 1);
        return;
    }

    const int stripWidth = knobStrip.getWidth();
    // Frames are square and stacked downwards, so the count is height over width; integer division
    // drops any partial frame at the bottom.
    const int numFrames = knobStrip.getHeight() / stripWidth;
    const int frame = frameForValue (slider.getValue(), slider.getMinimum(), slider.getMaximum(), numFrames);
    const auto destination = knobDestination (x, y, width, height);

    // The source square starts frame × stripWidth pixels down the strip.
    g.drawImage (knobStrip, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 0, frame * stripWidth, stripWidth, stripWidth, false);
}
