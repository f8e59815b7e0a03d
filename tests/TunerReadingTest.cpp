// What the tuner reads for the sounds a guitarist plays into it: steady tones across the range,
// plucked strings, tones with weak or missing partials, DC, noise, silence and garbage, each
// played through process in device-sized blocks at two device rates and analysed as the page's
// timer would.
#include "modules/Tuner.h"
#include "modules/TunerPitchEstimator.h"
#include "support/TunerPlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

using testing_support::TunerSignal;

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

double noteHz (int midiNote, double cents = 0.0) { return 440.0 * std::pow (2.0, (midiNote - 69 + cents / 100.0) / 12.0); }

// Uniform in [-1, 1), from the sample number alone, so that any stretch can be played again.
double whiteNoise (int n, juce::uint32 seed)
{
    auto x = (juce::uint64) (juce::uint32) n * 0x9E3779B97F4A7C15ull + seed * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return (double) (x >> 11) / (double) (1ull << 52) - 1.0;
}

// Partials k = 1, 2, ... of a fundamental with the given amplitudes, each with its own phase and,
// for a pluck, decaying faster the higher it is (1/s: decay + k * decayPerHarmonic).
struct Tone
{
    std::vector<double> amplitudes;
    double decay = 0.0;
    double decayPerHarmonic = 0.0;

    double at (double hz, double seconds) const
    {
        double sum = 0.0;
        for (size_t i = 0; i < amplitudes.size(); ++i)
        {
            const auto k = (double) (i + 1);
            if (amplitudes[i] == 0.0)
                continue;
            const auto envelope = decay > 0.0 ? std::exp (-seconds * (decay + k * decayPerHarmonic)) : 1.0;
            sum += amplitudes[i] * envelope * std::sin (twoPi * k * hz * seconds + 0.9 * k + 0.3);
        }
        return sum;
    }
};

Tone sine() { return { { 0.3 } }; }

// Eight partials falling as 1/k, with those listed silent.
Tone harmonicTone (std::initializer_list<int> missing = {})
{
    Tone tone;
    for (int k = 1; k <= 8; ++k)
        tone.amplitudes.push_back (std::find (missing.begin(), missing.end(), k) != missing.end() ? 0.0 : 0.25 / k);
    return tone;
}

// The fundamental at a fifth (-14 dB) of the second and third harmonics.
Tone weakFundamental() { return { { 0.04, 0.2, 0.2, 0.12, 0.1, 0.08, 0.05, 0.04 } }; }

// Twelve equal partials over a fundamental ten times (20 dB) weaker: its octave's product is
// all but as good as its own.
Tone weakFundamentalUnderManyHarmonics()
{
    Tone tone { { 0.01 } };
    tone.amplitudes.resize (12, 0.1);
    return tone;
}

// A string plucked at `position` of its length (a sixth silences harmonics 6 and 12), dying away
// over the block with its upper partials first.
Tone pluck (double position)
{
    Tone tone;
    for (int k = 1; k <= 16; ++k)
        tone.amplitudes.push_back (0.5 * std::abs (std::sin (k * juce::MathConstants<double>::pi * position)) / k);
    tone.decay = 0.8;
    tone.decayPerHarmonic = 0.25;
    return tone;
}

struct Sound
{
    const char* what;
    Tone tone;
    int midiNote;       // the note played
    double cents;       // how far from it
    bool halfBin;       // moved to the nearest midpoint between two analysis bins
    const char* note;   // the note line expected
    double dc = 0.0;
    double noiseBelowToneDb = 0.0; // 0: no noise
    int ringingNote = 0;           // another string ringing on, 6 dB softer; 0: none
};

struct Garbage
{
    const char* what;
    TunerSignal signal;
};

struct Device
{
    double sampleRate;
    int blockSize;
    int channels;
};

const Device devices[] = { { 44100.0, 441, 1 }, { 48000.0, 256, 2 } };

// Plays the first FIFO's worth of the signal and the sample that hands it over, then analyses it.
float readingOf (const Device& device, const TunerSignal& signal)
{
    auto tuner = testing_support::preparedTuner (device.sampleRate, device.blockSize);
    testing_support::playThroughTuner (*tuner, Tuner::fftSize + 1, signal, 0, device.blockSize, device.channels);
    EXPECT_TRUE (tuner->fftBlockReady.load());
    tuner->timerCallback();
    EXPECT_FALSE (tuner->fftBlockReady.load());
    EXPECT_EQ (tuner->readout.frequencyHz, tuner->detectedHz);
    return tuner->detectedHz;
}

juce::StringArray readoutLines (float hz) { return juce::StringArray::fromLines (Tuner::TunerDataVizualization::textFor (hz)); }

double rms (const Tone& tone, double hz, double sampleRate)
{
    double sum = 0.0;
    for (int n = 0; n < Tuner::fftSize; ++n)
        sum += juce::square (tone.at (hz, n / sampleRate));
    return std::sqrt (sum / Tuner::fftSize);
}
} // namespace

TEST (TunerReading, NamesThePlayedNoteWithinAFewCents)
{
    const Sound sounds[] = {
        // Pure sines from the low E of a bass to 1 kHz, the open strings among them.
        { "sine", sine(), 28, 0.0, false, "E" },   // 41.20 Hz
        { "sine", sine(), 31, 0.0, false, "G" },   // 49.00 Hz
        { "sine", sine(), 35, -20.0, false, "B" }, // 61.03 Hz
        { "sine", sine(), 37, 5.0, false, "C#" },  // 69.50 Hz
        { "sine", sine(), 38, 0.0, false, "D" },   // 73.42 Hz
        { "sine", sine(), 40, 0.0, false, "E" },   // the six open strings
        { "sine", sine(), 45, 0.0, false, "A" },
        { "sine", sine(), 50, 0.0, false, "D" },
        { "sine", sine(), 55, 0.0, false, "G" },
        { "sine", sine(), 59, 0.0, false, "B" },
        { "sine", sine(), 64, 0.0, false, "E" },
        { "sine", sine(), 69, 7.0, false, "A" },
        { "sine", sine(), 72, -12.0, false, "C" },
        { "sine", sine(), 78, 30.0, false, "F#" },
        { "sine", sine(), 83, 21.3, false, "B" },  // 1000 Hz
        { "sine between bins", sine(), 40, 0.0, true, "E" },
        { "sine between bins", sine(), 45, 0.0, true, "A" },
        { "sine between bins", sine(), 50, 0.0, true, "D" },
        { "sine between bins", sine(), 64, 0.0, true, "E" },
        // Tones whose fundamental is weaker than its second and third harmonics.
        { "weak fundamental", weakFundamental(), 40, 0.0, false, "E" },
        { "weak fundamental", weakFundamental(), 45, 3.0, true, "A" },
        { "weak fundamental", weakFundamental(), 55, -8.0, false, "G" },
        { "weak fundamental, many harmonics", weakFundamentalUnderManyHarmonics(), 40, 0.0, false, "E" },
        { "weak fundamental, many harmonics", weakFundamentalUnderManyHarmonics(), 52, 0.0, true, "E" },
        // One harmonic among the second to the sixth missing.
        { "no 2nd harmonic", harmonicTone ({ 2 }), 40, 0.0, false, "E" },
        { "no 3rd harmonic", harmonicTone ({ 3 }), 40, 0.0, true, "E" },
        { "no 4th harmonic", harmonicTone ({ 4 }), 45, 0.0, false, "A" },
        { "no 5th harmonic", harmonicTone ({ 5 }), 50, 0.0, false, "D" },
        { "no 6th harmonic", harmonicTone ({ 6 }), 59, 0.0, false, "B" },
        // Decaying plucks of the six open strings; one plucked at a sixth of the string.
        { "pluck", pluck (0.2), 40, 0.0, false, "E" },
        { "pluck", pluck (0.2), 45, 0.0, false, "A" },
        { "pluck", pluck (0.2), 50, 0.0, false, "D" },
        { "pluck", pluck (0.2), 55, 0.0, false, "G" },
        { "pluck", pluck (0.2), 59, 0.0, false, "B" },
        { "pluck", pluck (0.2), 64, 0.0, false, "E" },
        { "pluck at a sixth", pluck (1.0 / 6.0), 40, 0.0, false, "E" },
        { "pluck at a sixth", pluck (1.0 / 6.0), 50, 0.0, true, "D" },
        // A DC offset on the input.
        { "harmonic tone + DC", harmonicTone(), 50, 0.0, false, "D", 0.01 },
        { "sine + DC", sine(), 40, 0.0, false, "E", 0.01 },
        // White noise 40 dB below the tone.
        { "pluck + noise", pluck (0.2), 40, 0.0, false, "E", 0.0, 40.0 },
        { "sine + noise", sine(), 57, 0.0, true, "A", 0.0, 40.0 },
        { "harmonic tone + noise", harmonicTone(), 45, 0.0, false, "A", 0.0, 40.0 },
        // The string below rings on, softer, while this one is tuned.
        { "harmonic tone over a softer string", harmonicTone(), 45, 0.0, false, "A", 0.0, 0.0, 40 },
        { "harmonic tone over a softer string", harmonicTone(), 59, -4.0, false, "B", 0.0, 0.0, 55 },
    };

    double worstCents = 0.0;
    juce::String worstCase;

    for (const auto& device : devices)
    {
        const auto binHz = device.sampleRate / Tuner::fftSize;

        for (const auto& sound : sounds)
        {
            auto hz = noteHz (sound.midiNote, sound.cents);
            if (sound.halfBin)
                hz = (std::floor (hz / binHz) + 0.5) * binHz;

            const auto noiseLevel = sound.noiseBelowToneDb > 0.0
                                        ? rms (sound.tone, hz, device.sampleRate) * std::sqrt (3.0) * juce::Decibels::decibelsToGain (-sound.noiseBelowToneDb)
                                        : 0.0;
            const auto& tone = sound.tone;
            const auto sampleRate = device.sampleRate;
            const auto dc = sound.dc;
            const auto ringingHz = noteHz (sound.ringingNote);
            const auto ringingGain = sound.ringingNote > 0 ? 0.5 : 0.0;
            const TunerSignal signal = [&tone, hz, sampleRate, dc, noiseLevel, ringingHz, ringingGain] (int n)
            {
                const auto t = n / sampleRate;
                const auto ringing = ringingGain > 0.0 ? ringingGain * tone.at (ringingHz, t) : 0.0;
                return (float) (tone.at (hz, t) + ringing + dc + noiseLevel * whiteNoise (n, 7));
            };

            const auto reading = readingOf (device, signal);
            const auto cents = 1200.0 * std::log2 (reading / hz);
            const auto tolerance = hz >= 70.0 ? 3.0 : 10.0;
            const auto where = juce::String (sound.what) + " at " + juce::String (hz, 3) + " Hz, " + juce::String (device.sampleRate) + " Hz rate";

            EXPECT_LE (std::abs (cents), tolerance) << where << ": read " << reading << " Hz";
            EXPECT_EQ (readoutLines (reading)[3], juce::String (sound.note)) << where;

            if (std::abs (cents) > worstCents)
            {
                worstCents = std::abs (cents);
                worstCase = where;
            }
        }
    }

    std::cout << "worst error of the table: " << worstCents << " cents (" << worstCase << ")\n";
    RecordProperty ("worstCents", juce::String (worstCents, 3).toStdString());
}

TEST (TunerReading, SilenceNoiseAndGarbageShowDashes)
{
    const auto noise = [] (double level) { return [level] (int n) { return (float) (level * whiteNoise (n, 11)); }; };

    const Garbage sounds[] = {
        { "silence", [] (int) { return 0.0f; } },
        { "DC alone", [] (int) { return 0.01f; } },
        { "white noise at -100 dBFS", noise (1.0e-5) },
        { "white noise at -60 dBFS", noise (1.0e-3) },
        { "white noise at -20 dBFS", noise (0.1) },
        { "white noise at full scale", noise (1.0) },
        { "not a number", [] (int) { return std::numeric_limits<float>::quiet_NaN(); } },
        { "infinity", [] (int n) { return n % 2 == 0 ? std::numeric_limits<float>::infinity() : 0.0f; } },
        { "a rumble below the lowest string", [] (int n) { return (float) (0.5 * std::sin (twoPi * 20.0 * n / 44100.0)); } },
    };

    for (const auto& device : devices)
    {
        for (const auto& sound : sounds)
        {
            const auto reading = readingOf (device, sound.signal);
            EXPECT_EQ (reading, 0.0f) << sound.what << " at " << device.sampleRate;
            EXPECT_EQ (readoutLines (reading)[1], "-") << sound.what << " at " << device.sampleRate;
        }
    }
}

TEST (TunerReading, HannMagnitudesInPlaceMatchTheWindowedBlocksTransform)
{
    // The in-place pass against the plain way: window the block, then transform it.
    for (int order : { 2, 5, 10 })
    {
        const auto size = 1 << order;
        juce::dsp::FFT fft (order);
        juce::Random random (order);
        std::vector<float> block ((size_t) (2 * size)), windowed ((size_t) (2 * size));

        for (int n = 0; n < size; ++n)
        {
            block[(size_t) n] = random.nextFloat() * 2.0f - 1.0f + (n == size / 2 ? 3.0f : 0.0f);
            windowed[(size_t) n] = block[(size_t) n] * (float) (0.5 - 0.5 * std::cos (twoPi * n / size));
        }

        fft.performFrequencyOnlyForwardTransform (windowed.data(), true);
        fft.performRealOnlyForwardTransform (block.data(), true);
        TunerPitchEstimator::hannMagnitudesInPlace (block.data(), size);

        for (int k = 0; k <= size / 2; ++k)
            ASSERT_NEAR (block[(size_t) k], windowed[(size_t) k], 1.0e-5f * (float) size) << "order " << order << ", bin " << k;
    }
}
