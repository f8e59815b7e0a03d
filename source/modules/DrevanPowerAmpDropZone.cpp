/*
 * Draws the drop zone over the shared button frame image. It hands the first dropped path
 * containing ".wav" to the owner's useUserFile, which settles and queues it the same way as a file
 * from the dialog.
 */
#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "modules/DrevanPowerAmp.h"

DrevanPowerAmp::FileLoadWithDragAndDrop::FileLoadWithDragAndDrop (DrevanPowerAmp* ownerModule) : owner (ownerModule) {}

void DrevanPowerAmp::FileLoadWithDragAndDrop::paint (juce::Graphics& g)
{
    const auto frame = juce::ImageCache::getFromMemory (Assets::buttonFrameImage, Assets::buttonFrameImageSize);
    g.drawImage (frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight());

    g.setColour (juce::Colours::black);
    g.setFont (getEmbeddedFont().withHeight (20.0f));
    // The text is fitted inside the frame with a 4-pixel margin on every side, on at most five
    // lines.
    g.drawFittedText (juce::String::fromUTF8 ("или\n пертащите файл сюда"), 4, 4, getWidth() - 8, getHeight() - 8,
                      juce::Justification::centred, 5);
}

// ".wav" anywhere in the full path, exactly in lower case.
bool DrevanPowerAmp::FileLoadWithDragAndDrop::looksLikeWav (const juce::String& path)
{
    return path.indexOf (".wav") >= 0;
}

bool DrevanPowerAmp::FileLoadWithDragAndDrop::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& path : files)
        if (looksLikeWav (path))
            return true;

    return false;
}

void DrevanPowerAmp::FileLoadWithDragAndDrop::filesDropped (const juce::StringArray& files, int, int)
{
    for (const auto& path : files)
    {
        // Only the first matching path is taken, and any other files in the same drop are ignored.
        // A drop with no match leaves the choice as it was.
        if (looksLikeWav (path))
        {
            owner->useUserFile (juce::File (path));
            return;
        }
    }
}
