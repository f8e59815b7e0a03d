#include "modules/Tuner.h"

#include "controls/EmbeddedAssets.h"

void Tuner::paintPage (bool skipBackground, juce::Graphics& g)
{
    // The texts belong to the readout, which the editor paints as its child.
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::parchmentPageImage, Assets::parchmentPageImageSize), 0, 0);
}

void Tuner::showControls (juce::Component& parent)
{
    readout.setBounds (350, 400, 150, 190);
    parent.addAndMakeVisible (readout, -1);
    startTimer (analysisPeriodMs); // the analysis runs only while the page is shown
}

void Tuner::hideControls (juce::Component& parent)
{
    parent.removeChildComponent (&readout);
    stopTimer(); // the FIFO keeps filling; the first block handed over waits for the next show
}
