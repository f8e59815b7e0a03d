#include "controls/TotalSettingsControl.h"

#include <cmath>

TotalSettingsControl::LevelMeter::LevelMeter (const std::atomic<float>* levelSource)
{
    startTimer (100);
    source = levelSource;
}

TotalSettingsControl::LevelMeter::~LevelMeter() = default;

void TotalSettingsControl::LevelMeter::timerCallback()
{
    const float level = source->load (std::memory_order_relaxed);

    // A value that hardly moved is not worth a repaint.
    if (std::abs (level - shownLevel) > 0.001f)
    {
        shownLevel = level;
        repaint();
    }
}

float TotalSettingsControl::LevelMeter::displayLevel (float level)
{
    // The logarithm in single precision, the rest in double; log(0) = -inf gives exactly 0.
    const float logMagnitude = std::log (std::abs (level));
    return (float) std::exp ((double) logMagnitude / 3.0);
}

void TotalSettingsControl::LevelMeter::paint (juce::Graphics& g)
{
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), displayLevel (shownLevel));
}
