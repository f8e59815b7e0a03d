// write_test_signal OUT.wav SECONDS [--rate HZ] [--channels N]
// Writes the guitar-like test signal that the benchmarks and the smoke test play, as a 24-bit
// WAV (44.1 kHz, one channel by default), so `render` and other amp simulators get the same input.
#include "common/GuitarTestSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    double sampleRate = 44100.0;
    int channels = 1;
    juce::StringArray positional;
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--rate" && i + 1 < args.size())
            sampleRate = args[++i].getDoubleValue();
        else if (args[i] == "--channels" && i + 1 < args.size())
            channels = args[++i].getIntValue();
        else
            positional.add (args[i]);
    }

    const double seconds = positional.size() == 2 ? positional[1].getDoubleValue() : 0.0;
    if (positional.size() != 2 || seconds <= 0.0 || sampleRate < 8000.0 || channels < 1 || channels > 8)
    {
        std::cerr << "usage: write_test_signal OUT.wav SECONDS [--rate HZ] [--channels N]\n";
        return 2;
    }

    const auto numSamples = (int) (seconds * sampleRate);
    const auto signal = makeGuitarTestSignal (sampleRate, numSamples, channels);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (positional[0]);
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), sampleRate, (unsigned int) channels, 24, {}, 0));
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (signal, 0, numSamples))
    {
        std::cerr << "write_test_signal: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << seconds << " s of the guitar test signal to " << file.getFullPathName() << "\n";
    return 0;
}
