/*
 * Builds the module's icon as a button whose normal image is decoded from embedded PNG data.
 */
#include "core/AudioModule.h"

void AudioModule::makeIcon (const void* pngData, int pngSize)
{
    icon = std::make_unique<juce::DrawableButton> ("temp", juce::DrawableButton::ImageFitted);
    auto normal = juce::Drawable::createFromImageData (pngData, (size_t) pngSize);
    icon->setImages (normal.get()); // the button keeps its own copy
}
