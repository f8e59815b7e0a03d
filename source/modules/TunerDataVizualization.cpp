#include "modules/Tuner.h"

#include "controls/EmbeddedFont.h"

#include <cmath>

Tuner::TunerDataVizualization::~TunerDataVizualization() = default;

juce::String Tuner::TunerDataVizualization::textFor (float frequencyHz)
{
    const auto hz = juce::String (" ") + juce::String::fromUTF8 ("Гц");
    juce::String frequencyLine ("-"), noteLine ("-"), deviationLine ("-");

    // The analysis gives 0 or a positive frequency; anything else shows as nothing found.
    if (frequencyHz > 0.0f && std::isfinite (frequencyHz))
    {
        // The nearest note: a half rounds away from zero.
        const auto noteNumber = (int) std::lround (std::log ((double) frequencyHz / 440.0) / std::log (2.0) * 12.0 + 69.0);
        const auto deviation = (double) frequencyHz - 440.0 * std::pow (2.0, (double) (noteNumber - 69) / 12.0);

        frequencyLine = juce::String (frequencyHz) + hz;
        noteLine = juce::MidiMessage::getMidiNoteName (noteNumber, true, false, 3); // empty outside 0..127
        deviationLine = juce::String (deviation) + hz;
    }

    return juce::String::fromUTF8 ("Частота") + "\n" + frequencyLine + "\n"
         + juce::String::fromUTF8 ("Нота") + "\n" + noteLine + "\n"
         + juce::String::fromUTF8 ("Ошибка") + "\n" + deviationLine;
}

void Tuner::TunerDataVizualization::paint (juce::Graphics& g)
{
    // No colour of its own: the lines take the context's opaque black.
    g.setFont (getEmbeddedFont().withHeight (27.0f));
    g.drawFittedText (textFor (frequencyHz), 0, 0, getWidth(), getHeight(), juce::Justification::centred, 1, 0.0f);
}
