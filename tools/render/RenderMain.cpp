// render IN.wav OUT.wav [--block N] [--all-channels]
// Runs the processor, with its default settings, over a WAV file as an audio device would:
// stereo blocks of N samples (512 by default). A mono file is fed to both inputs. The result is
// written as 32-bit float, so a chain that ends above full scale is not clipped on the way out.
#include "core/QuorvaneAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce; // the modules own controls, which need the GUI support

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    int blockSize = 512;
    bool allChannels = false;
    juce::StringArray paths;
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--block" && i + 1 < args.size())
            blockSize = args[++i].getIntValue();
        else if (args[i] == "--all-channels")
            allChannels = true;
        else
            paths.add (args[i]);
    }

    if (paths.size() != 2 || blockSize <= 0)
    {
        std::cerr << "usage: render IN.wav OUT.wav [--block N] [--all-channels]\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto inFile = cwd.getChildFile (paths[0]);
    const auto outFile = cwd.getChildFile (paths[1]);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (inFile));
    if (reader == nullptr)
    {
        std::cerr << "render: cannot read " << inFile.getFullPathName() << "\n";
        return 1;
    }

    QuorvaneAudioProcessor processor;
    if (allChannels)
        processor.inputChannel = -1;
    processor.setRateAndBufferSizeDetails (reader->sampleRate, blockSize);
    processor.prepareToPlay (reader->sampleRate, blockSize);

    outFile.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (outFile.createOutputStream().release(), reader->sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
    {
        std::cerr << "render: cannot write " << outFile.getFullPathName() << "\n";
        return 1;
    }

    const auto totalSamples = (juce::int64) reader->lengthInSamples;
    const int fileChannels = (int) reader->numChannels;
    juce::AudioBuffer<float> fileBlock (juce::jmax (1, fileChannels), blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    // Only the processor is timed: reading and writing the files would swamp it.
    juce::int64 processingTicks = 0;
    float peak = 0.0f;
    for (juce::int64 pos = 0; pos < totalSamples; pos += blockSize)
    {
        const int n = (int) juce::jmin ((juce::int64) blockSize, totalSamples - pos);
        reader->read (&fileBlock, 0, n, pos, true, true);
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, fileBlock, juce::jmin (ch, fileChannels - 1), 0, n);

        const auto started = juce::Time::getHighResolutionTicks();
        processor.processBlock (block, midi);
        processingTicks += juce::Time::getHighResolutionTicks() - started;

        peak = juce::jmax (peak, block.getMagnitude (0, n));
        if (! writer->writeFromAudioSampleBuffer (block, 0, n))
        {
            std::cerr << "render: cannot write " << outFile.getFullPathName() << "\n";
            return 1;
        }
    }
    const double seconds = juce::Time::highResolutionTicksToSeconds (processingTicks);
    const double audioSeconds = (double) totalSamples / reader->sampleRate;

    std::cout << "rendered " << audioSeconds << " s of audio; the processor took " << seconds << " s ("
              << (seconds > 0 ? audioSeconds / seconds : 0.0) << " x real time); output peak "
              << juce::Decibels::gainToDecibels (peak) << " dBFS\n";
    return 0;
}
