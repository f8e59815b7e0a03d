// tuner_read FILE.wav [--channel N] [--expect HZ]
// Plays a recording through the tuner as an audio device would (512-sample blocks, one channel)
// and prints what its page would show for each stretch it analyses: the frequency, the note and
// the distance in cents from the nearest note (or from HZ, with --expect). For trying the tuner
// on recorded strings, where test tones of our own making may be kinder than a real guitar.
#include "modules/Tuner.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <memory>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce; // the readout is a component

    juce::String path;
    int channel = 0;
    double expectedHz = 0.0;
    for (int i = 1; i < argc; ++i)
    {
        const auto arg = juce::String::fromUTF8 (argv[i]);
        if (arg == "--channel" && i + 1 < argc)
            channel = juce::String (argv[++i]).getIntValue();
        else if (arg == "--expect" && i + 1 < argc)
            expectedHz = juce::String (argv[++i]).getDoubleValue();
        else
            path = arg;
    }

    if (path.isEmpty() || channel < 0)
    {
        std::cerr << "usage: tuner_read FILE.wav [--channel N] [--expect HZ]\n";
        return 2;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File::getCurrentWorkingDirectory().getChildFile (path)));
    if (reader == nullptr || channel >= (int) reader->numChannels)
    {
        std::cerr << "tuner_read: cannot read channel " << channel << " of " << path << "\n";
        return 1;
    }

    constexpr int blockSize = 512;
    auto tuner = std::make_unique<Tuner>(); // 768 KiB of buffers
    tuner->prepare ({ reader->sampleRate, (juce::uint32) blockSize, 1 });

    juce::AudioBuffer<float> fileBlock ((int) reader->numChannels, blockSize);
    juce::AudioBuffer<float> block (1, blockSize);
    const auto length = (juce::int64) reader->lengthInSamples;
    int stretch = 0;

    // One block past the end, so that the last full stretch is handed over.
    for (juce::int64 position = 0; position <= length; position += blockSize)
    {
        const auto n = (int) juce::jmin ((juce::int64) blockSize, juce::jmax ((juce::int64) 1, length - position));
        fileBlock.clear();
        reader->read (&fileBlock, 0, n, position, true, true);
        block.setSize (1, n, false, false, true);
        block.copyFrom (0, 0, fileBlock, channel, 0, n);
        tuner->process (block);

        if (! tuner->fftBlockReady.load())
            continue;

        tuner->timerCallback();
        const auto hz = (double) tuner->detectedHz;
        const auto lines = juce::StringArray::fromLines (Tuner::TunerDataVizualization::textFor (tuner->detectedHz));
        const auto reference = expectedHz > 0.0 ? expectedHz : 440.0 * std::pow (2.0, std::round (12.0 * std::log2 (hz / 440.0)) / 12.0);
        std::cout << "stretch " << stretch++ << ": " << lines[1] << "  " << lines[3];
        if (hz > 0.0)
            std::cout << "  " << juce::String (1200.0 * std::log2 (hz / reference), 2) << " cents";
        std::cout << "\n";
    }

    if (stretch == 0)
        std::cout << "shorter than one stretch (" << Tuner::fftSize << " samples): nothing read\n";
    return 0;
}
