// What the tuner reads for the sounds a guitarist plays into it: steady tones across the range,
// plucked, muted and overdriven strings, tones with weak, missing or stretched partials, stray
// peaks, DC, noise, silence and garbage, each played through process in device-sized blocks at
// two device rates and analysed as the page's timer would: the first block and the next one.
#include "modules/Tuner.h"
#include "modules/TunerPitchEstimator.h"
#include "support/GuitarTones.h"
#include "support/SpectralPeak.h"
#include "support/TunerPlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <tuple>
#include <vector>

using namespace testing_support;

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

struct Sound
{
    const char* what;
    Tone tone;
    int midiNote;       // the note played
    double cents;       // how far from it
    bool halfBin;       // moved to the nearest midpoint between two analysis bins
    const char* note;   // the note line expected
    double dc = 0.0;
    double noiseBelowToneDb = 0.0; // 0: no noise; negative: noise louder than the tone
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

struct Readings
{
    float first, steady;
};

// Plays the first FIFO's worth of the signal and the sample that hands it over and analyses it,
// then the next FIFO's worth, as the page's timer would while the note rings on.
Readings readingsOf (const Device& device, const TunerSignal& signal)
{
    auto tuner = preparedTuner (device.sampleRate, device.blockSize);
    Readings readings {};

    for (auto* reading : { &readings.first, &readings.steady })
    {
        const auto first = reading == &readings.first ? 0 : Tuner::fftSize + 1;
        playThroughTuner (*tuner, Tuner::fftSize + (reading == &readings.first ? 1 : 0), signal, first, device.blockSize, device.channels);
        EXPECT_TRUE (tuner->fftBlockReady.load());
        tuner->timerCallback();
        EXPECT_FALSE (tuner->fftBlockReady.load());
        EXPECT_EQ (tuner->readout.frequencyHz, tuner->detectedHz);
        *reading = tuner->detectedHz;
    }

    return readings;
}

float readingOf (const Device& device, const TunerSignal& signal) { return readingsOf (device, signal).first; }

juce::StringArray readoutLines (float hz) { return juce::StringArray::fromLines (Tuner::TunerDataVizualization::textFor (hz)); }

double rms (const Tone& tone, double hz, double sampleRate)
{
    double sum = 0.0;
    for (int n = 0; n < Tuner::fftSize; ++n)
        sum += juce::square (tone.at (hz, n / sampleRate));
    return std::sqrt (sum / Tuner::fftSize);
}

// Checks both readings of a note against the frequencies each should read and the note's name;
// returns the worse error.
double expectNote (const Readings& readings, double firstHz, double steadyHz, const char* note, double toleranceCents, const juce::String& where)
{
    double worst = 0.0;
    for (const auto& [which, reading, hz] : { std::tuple { "first", readings.first, firstHz }, std::tuple { "steady", readings.steady, steadyHz } })
    {
        const auto cents = 1200.0 * std::log2 (reading / hz);
        EXPECT_LE (std::abs (cents), toleranceCents) << where << ", " << which << " reading " << reading << " Hz against " << hz << " Hz";
        EXPECT_EQ (readoutLines (reading)[3], juce::String (note)) << where << ", " << which << " reading " << reading << " Hz";
        worst = std::max (worst, std::isfinite (cents) ? std::abs (cents) : 1200.0);
    }
    return worst;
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
        // As a drive pedal leaves a note: the fundamental 7 to 11 dB under the second and third
        // partials, in a noise floor that leaves it only a few times above the bins beside it.
        { "overdriven partials", overdrivenSpectrum (-7.0), 45, 0.0, false, "A", 0.0, -12.0 },
        { "overdriven partials", overdrivenSpectrum (-9.0), 54, 0.0, true, "F#", 0.0, -10.0 },
        { "overdriven partials", overdrivenSpectrum (-11.0), 59, 0.0, false, "B", 0.0, -8.0 },
        { "overdriven partials", overdrivenSpectrum (-9.0), 50, 0.0, false, "D", 0.0, -14.0 }, // found only as a half and a third
        // A faint stray peak an octave under the note, 30 to 38 dB down: it has the note's
        // harmonics for its own but no energy of its own worth the name.
        { "sine over a faint sub-octave", withStray (sine(), 0.5, 30.0), 69, 0.0, false, "A" },
        { "sine over a faint sub-octave", withStray (sine(), 0.5, 38.0), 69, -3.0, true, "A" },
        { "pluck over a faint sub-octave", withStray (pluck (0.2), 0.5, 34.0), 69, 0.0, false, "A" },
        // Partials above the first 0.3 % sharp of their place, as on a stiff real string.
        { "stretched partials", stretched (harmonicTone(), 0.003), 72, 0.0, false, "C" },
        { "stretched partials", stretched (harmonicTone(), 0.003), 76, 0.0, true, "E" },
        { "stretched pluck", stretched (pluck (0.2), 0.003), 44, 0.0, false, "G#" },
        { "stretched pluck", stretched (pluck (0.2), 0.003), 48, 0.0, false, "C" },
        // A muted note, over a faint resonance at two thirds of its frequency.
        { "muted pluck", withStray (mutedPluck (3.0, 0.2), 2.0 / 3.0, 28.0), 59, 0.0, false, "B" },
        { "muted pluck", withStray (mutedPluck (3.0, 0.2), 2.0 / 3.0, 28.0), 62, 0.0, false, "D" },
        { "muted pluck", withStray (mutedPluck (5.0, 0.2), 2.0 / 3.0, 28.0), 60, 0.0, false, "C" },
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

            const auto noiseLevel = sound.noiseBelowToneDb != 0.0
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

            // A steady tone reads to well under a cent; a pluck, noise or a neighbour cost a little.
            const auto steadyAndClean = tone.decay == 0.0 && sound.noiseBelowToneDb == 0.0 && sound.ringingNote == 0;
            const auto tolerance = hz < 70.0 ? 10.0 : steadyAndClean ? 1.0 : 3.0;
            const auto where = juce::String (sound.what) + " at " + juce::String (hz, 3) + " Hz, " + juce::String (device.sampleRate) + " Hz rate";
            const auto cents = expectNote (readingsOf (device, signal), hz, hz, sound.note, tolerance, where);

            if (cents > worstCents)
            {
                worstCents = cents;
                worstCase = where;
            }
        }
    }

    std::cout << "worst error of the table: " << worstCents << " cents (" << worstCase << ")\n";
    RecordProperty ("worstCents", juce::String (worstCents, 3).toStdString());
}

// A plucked string through the overdrive and the high-gain preamp, both turned all the way up,
// the way a drive pedal before the interface shapes it: the pedals' filters leave the fundamental
// under the second and third partials, and the hiss they lift with it leaves it no clear peak.
//
// A driven pluck's fundamental is not quite the string's: as the string decays, the clipper's
// working point moves and the phase of the fundamental it puts out drifts. So each reading is held
// to the fundamental of the very stretch it reads, measured apart from the tuner. On the low E
// that fundamental lies 5.5 and 2.7 cents flat at 44.1 kHz, 4.5 and 1.2 cents flat at 48 kHz (the
// Hann-windowed stretch's peak on a continuous axis; the fundamental's phase advance between
// overlapping 8192-sample windows, weighted alike, agrees within 0.2 cents), while within a
// stretch it wanders 20 to 40 cents either way. The tuner reads within 2.1 cents of it (1.6 to 6.7
// cents flat of the string), the higher strings within 1.2 cents. The same E held steady through
// the same drive is exactly periodic: its fundamental measures the note within 0.2 cents, and the
// tuner reads it within 0.2 cents.
TEST (TunerReading, NamesTheNoteOfAnOverdrivenGuitar)
{
    enum class Playing
    {
        pluck, // read within 3 cents of the fundamental its stretch holds
        held,  // a string held at its first strength, periodic: read within 3 cents of the note
        chord, // only the name is checked
    };

    struct Played
    {
        std::vector<int> midiNotes;
        const char* note;
        Playing playing;
    };

    const Played played[] = {
        { { 40 }, "E", Playing::pluck },
        { { 45 }, "A", Playing::pluck },
        { { 50 }, "D", Playing::pluck },
        { { 54 }, "F#", Playing::pluck },
        { { 59 }, "B", Playing::pluck },
        { { 64 }, "E", Playing::pluck },
        { { 40 }, "E", Playing::held },
        // A power chord (root and fifth) reads its root's name: at the root, or an octave down,
        // where the drive makes their difference tone (the two notes are its 2nd and 3rd
        // harmonics), a few cents off.
        { { 40, 47 }, "E", Playing::chord },
        { { 45, 52 }, "A", Playing::chord },
    };

    constexpr double toleranceCents = 3.0;

    for (const auto& device : devices)
    {
        for (const auto& p : played)
        {
            std::vector<double> notesHz;
            for (const auto note : p.midiNotes)
                notesHz.push_back (noteHz (note));

            const auto hz = notesHz.front();
            const auto held = p.playing == Playing::held;
            const auto where = "overdriven " + juce::String (held ? "held " : "") + p.note + (notesHz.size() > 1 ? " chord" : "") + " at "
                             + juce::String (hz, 3) + " Hz, " + juce::String (device.sampleRate) + " Hz rate";
            const auto string = held ? sustained (pluck (0.08)) : pluck (0.08);
            const auto samples = overdriven (string, notesHz, device.sampleRate, 2 * Tuner::fftSize + 1);
            const auto readings = readingsOf (device, recorded (samples));

            if (p.playing == Playing::chord)
            {
                for (const auto reading : { readings.first, readings.steady })
                    EXPECT_EQ (readoutLines (reading)[3], juce::String (p.note)) << where << ", read " << reading << " Hz";
                continue;
            }

            // The two stretches the tuner reads: the first 65,536 samples and the next.
            const auto firstHz = spectralPeakHz (samples.data(), Tuner::fftSize, device.sampleRate, hz);
            const auto steadyHz = spectralPeakHz (samples.data() + Tuner::fftSize, Tuner::fftSize, device.sampleRate, hz);

            if (held)
            {
                // A periodic signal's fundamental is the note: the measurement finds it there too.
                for (const auto measured : { firstHz, steadyHz })
                    EXPECT_NEAR (1200.0 * std::log2 (measured / hz), 0.0, 0.25) << where << ", measured " << measured << " Hz";
                expectNote (readings, hz, hz, p.note, toleranceCents, where);
            }
            else
            {
                expectNote (readings, firstHz, steadyHz, p.note, toleranceCents, where);
            }
        }
    }
}

// Low strings whose fundamental lies 20 to 36 dB under their loudest partial, as recorded clean
// electrics and steel-string acoustics give them: the string's octave or twelfth has nearly the
// product of the note, but the partials only the fundamental explains (the 3rd and 5th under
// the octave, the 2nd and 4th under the twelfth) hold a real share of the sound.
TEST (TunerReading, ReadsALowStringAtItsWeakFundamental)
{
    struct String
    {
        int midiNote;
        const char* note;
        double fundamentalDb; // under the loudest partial
        int loudestPartial;
    };

    const String strings[] = {
        { 40, "E", 20.0, 2 }, { 40, "E", 28.0, 3 }, { 40, "E", 36.0, 2 }, { 40, "E", 34.0, 3 },
        { 41, "F", 26.0, 3 }, { 41, "F", 34.0, 2 },
        { 43, "G", 30.0, 3 }, { 43, "G", 36.0, 2 },
        { 45, "A", 24.0, 2 }, { 45, "A", 32.0, 3 },
        { 50, "D", 28.0, 3 }, { 50, "D", 36.0, 2 },
    };

    for (const auto& device : devices)
    {
        for (const auto& s : strings)
        {
            const auto hz = noteHz (s.midiNote);
            const auto tone = lowString (s.fundamentalDb, s.loudestPartial);
            const auto sampleRate = device.sampleRate;
            const auto where = juce::String (s.note) + " string, fundamental " + juce::String (s.fundamentalDb) + " dB under partial "
                             + juce::String (s.loudestPartial) + ", " + juce::String (sampleRate) + " Hz rate";
            expectNote (readingsOf (device, [&tone, hz, sampleRate] (int n) { return (float) tone.at (hz, n / sampleRate); }),
                        hz, hz, s.note, 3.0, where);
        }
    }
}

namespace
{
// A plucked string with another, lower one ringing on `belowDb` under it (by RMS over the stretch
// read first), plucked a moment before.
TunerSignal overRingingString (const Device& device, double playedHz, double ringingHz, double belowDb)
{
    const auto string = pluck (0.2);
    const auto sampleRate = device.sampleRate;
    const auto gain = rms (string, playedHz, sampleRate) / rms (string, ringingHz, sampleRate) * juce::Decibels::decibelsToGain (-belowDb);
    return [string, playedHz, ringingHz, gain, sampleRate] (int n)
    {
        const auto t = n / sampleRate;
        return (float) (string.at (playedHz, t) + gain * string.at (ringingHz, t + 0.5));
    };
}
} // namespace

// Tuning one string while a lower one still rings. Standard tuning puts the played note on a
// harmonic of the string below it (B3 and E4 are the 3rd harmonics of E2 and A2, A4 of D3), and
// that string lies at a whole fraction of the played note: it must explain a real share of the
// sound before it takes the reading. A string an octave or two below may be read for the played
// one, as the two share the name; at 10 dB either string may be read, but no third note.
TEST (TunerReading, ReadsThePlayedStringOverALowerOneRingingOn)
{
    enum class Expect
    {
        playedNote,  // the played note, within a few cents
        playedName,  // the played note's name, in either octave
        eitherNote,  // the played note or the ringing string, within a few cents
    };

    struct Pair
    {
        int played, ringing;
        double belowDb;
        Expect expect;
    };

    const Pair pairs[] = {
        { 59, 40, 16.0, Expect::playedNote }, { 59, 40, 19.0, Expect::playedNote }, { 59, 40, 10.0, Expect::eitherNote }, // B3 over E2
        { 64, 45, 16.0, Expect::playedNote }, { 64, 45, 19.0, Expect::playedNote }, { 64, 45, 10.0, Expect::eitherNote }, // E4 over A2
        { 69, 50, 16.0, Expect::playedNote }, { 69, 50, 19.0, Expect::playedNote }, { 69, 50, 10.0, Expect::eitherNote }, // A4 over D3
        { 52, 40, 16.0, Expect::playedName }, { 52, 40, 22.0, Expect::playedName }, // E3 over E2
        { 64, 40, 16.0, Expect::playedName },                                          // E4 over E2
        { 55, 40, 16.0, Expect::playedNote }, { 55, 40, 10.0, Expect::eitherNote },   // G3 over E2
        { 50, 45, 16.0, Expect::playedNote }, { 50, 45, 10.0, Expect::eitherNote },   // D3 over A2
    };

    for (const auto& device : devices)
    {
        for (const auto& pair : pairs)
        {
            const auto playedHz = noteHz (pair.played), ringingHz = noteHz (pair.ringing);
            const auto playedName = readoutLines ((float) playedHz)[3];
            const auto where = playedName + " (" + juce::String (playedHz, 2) + " Hz) over a string at " + juce::String (ringingHz, 2)
                             + " Hz ringing " + juce::String (pair.belowDb) + " dB under it, " + juce::String (device.sampleRate) + " Hz rate";
            const auto readings = readingsOf (device, overRingingString (device, playedHz, ringingHz, pair.belowDb));

            for (const auto reading : { readings.first, readings.steady })
            {
                const auto centsFrom = [reading] (double hz) { return std::abs (1200.0 * std::log2 (reading / hz)); };
                switch (pair.expect)
                {
                    case Expect::playedNote: EXPECT_LE (centsFrom (playedHz), 3.0) << where << ": read " << reading << " Hz"; break;
                    case Expect::playedName: EXPECT_EQ (readoutLines (reading)[3], playedName) << where << ": read " << reading << " Hz"; break;
                    case Expect::eitherNote: EXPECT_LE (std::min (centsFrom (playedHz), centsFrom (ringingHz)), 3.0) << where << ": read " << reading << " Hz"; break;
                }
            }
        }
    }
}

// A peak with no partials of its own (a body resonance, a sub-octave from an effect, mains hum)
// borrows the note's partials as its harmonics when it lies at a whole fraction of the note, but
// adds almost nothing they do not explain: it never takes the reading.
TEST (TunerReading, LonePeaksUnderTheNoteNeverTakeTheReading)
{
    struct Case
    {
        const char* what;
        Tone tone;
        int midiNote;
        double humHz = 0.0; // mains hum and its harmonics, 20 dB under the note by RMS
    };

    const Case cases[] = {
        { "sine over a sine an octave under, 24 dB down", withStray (sine(), 0.5, 24.0), 57 },
        { "pluck over a sine an octave under, 24 dB down", withStray (pluck (0.2), 0.5, 24.0), 57 },
        { "pluck over a sine an octave under, 30 dB down", withStray (pluck (0.2), 0.5, 30.0), 50 },
        { "sine over a sine a fifth under, 24 dB down", withStray (sine(), 2.0 / 3.0, 24.0), 57 },
        { "pluck over a sine a fifth under, 24 dB down", withStray (pluck (0.2), 2.0 / 3.0, 24.0), 57 },
        { "held string over 50 Hz hum", sustained (pluck (0.2)), 40, 50.0 },
        { "held string over 60 Hz hum", sustained (pluck (0.2)), 45, 60.0 },
        { "sine over 60 Hz hum", sine(), 57, 60.0 },
    };

    // Mains hum as a power supply's ripple and a pickup's buzz give it: the mains frequency and
    // its harmonics falling as 1/k.
    const Tone hum { { 1.0, 0.5, 1.0 / 3.0, 0.25, 0.2 } };

    for (const auto& device : devices)
    {
        for (const auto& c : cases)
        {
            const auto hz = noteHz (c.midiNote);
            const auto sampleRate = device.sampleRate;
            const auto humGain = c.humHz > 0.0 ? rms (c.tone, hz, sampleRate) / rms (hum, c.humHz, sampleRate) * juce::Decibels::decibelsToGain (-20.0) : 0.0;
            const auto& tone = c.tone;
            const auto humHz = c.humHz;
            const TunerSignal signal = [&tone, &hum, hz, sampleRate, humHz, humGain] (int n)
            {
                const auto t = n / sampleRate;
                return (float) (tone.at (hz, t) + humGain * hum.at (humHz, t));
            };

            const auto where = juce::String (c.what) + " at " + juce::String (hz, 2) + " Hz, " + juce::String (sampleRate) + " Hz rate";
            expectNote (readingsOf (device, signal), hz, hz, readoutLines ((float) hz)[3].toRawUTF8(), 3.0, where);
        }
    }
}

// Where one spectrum cannot tell two sounds apart, what the tuner reads. A string an octave
// under the played one, ringing 10 dB down, gives almost the spectrum of one string with a weak
// fundamental (a nylon low E's 1st and 3rd partials lie 20 dB under its 2nd): it reads the lower
// octave, the same name. A lower string ringing as loud as the played one, at a whole fraction
// of it, holds half the sound: it is read, with its own name.
TEST (TunerReading, WhereOneSpectrumFitsTwoSoundsTheLowerIsRead)
{
    struct Case
    {
        int played, ringing;
        double belowDb;
    };

    const Case cases[] = {
        { 52, 40, 10.0 }, // E3 over E2: reads E2
        { 59, 40, 0.0 },  // B3 over E2 as loud: reads E2
        { 64, 45, 0.0 },  // E4 over A2 as loud: reads A2
    };

    for (const auto& device : devices)
    {
        for (const auto& c : cases)
        {
            const auto ringingHz = noteHz (c.ringing);
            const auto readings = readingsOf (device, overRingingString (device, noteHz (c.played), ringingHz, c.belowDb));
            const auto where = juce::String (noteHz (c.played), 2) + " Hz over " + juce::String (ringingHz, 2) + " Hz ringing "
                             + juce::String (c.belowDb) + " dB under it, " + juce::String (device.sampleRate) + " Hz rate";
            expectNote (readings, ringingHz, ringingHz, readoutLines ((float) ringingHz)[3].toRawUTF8(), 3.0, where);
        }
    }
}

// The numbers that decide between readings, each pinned on a spectrum drawn by hand: peaks of
// the Hann window's on-bin shape at 44.1 kHz, nothing else.
TEST (TunerReading, SharesAndFloorDecideAsSet)
{
    constexpr int numBins = Tuner::fftSize / 2 + 1;
    constexpr double binHz = 44100.0 / Tuner::fftSize;

    struct Peak
    {
        int bin;
        float magnitude;
    };

    struct Case
    {
        const char* what;
        std::vector<Peak> peaks;
        int readBin; // 0: nothing is read
    };

    // A fundamental at bin 200 whose harmonics k = 1 .. 12 are 1 where k is a multiple of
    // `multiple` and `between` where it is not (up to the 5th; silent above): the share of its
    // energy that the candidate `multiple` times higher leaves out is set by `between`.
    const auto fundamentalUnder = [] (int multiple, float between)
    {
        std::vector<Peak> peaks;
        for (int k = 1; k <= 12; ++k)
            if (k % multiple == 0)
                peaks.push_back ({ 200 * k, 1.0f });
            else if (k <= 5)
                peaks.push_back ({ 200 * k, between });
        return peaks;
    };

    // A sine at bin 300 under hum: bin 89 and its next four harmonics, each at `hum`.
    const auto sineOverHum = [] (float hum)
    {
        std::vector<Peak> peaks { { 300, 1.0f } };
        for (int k = 1; k <= 5; ++k)
            peaks.push_back ({ 89 * k, hum });
        return peaks;
    };

    const Case cases[] = {
        // Under its octave (even harmonics 1, the 1st, 3rd and 5th lower): the fundamental needs
        // 0.8 % of its energy beyond the octave's partials.
        { "the fundamental's odd partials 1 % of its energy", fundamentalUnder (2, 0.142f), 200 },
        { "the fundamental's odd partials 0.6 % of its energy", fundamentalUnder (2, 0.110f), 400 },
        // Under its twelfth, which a lower note would rename: 7 %.
        { "the fundamental's 1st, 2nd, 4th and 5th 8 % of its energy", fundamentalUnder (3, 0.295f), 200 },
        { "the fundamental's 1st, 2nd, 4th and 5th 6 % of its energy", fundamentalUnder (3, 0.2526f), 600 },
        // A fuller row of harmonics than the note's wins the product, unless its energy is under a
        // tenth of the note's.
        { "hum holding 11 % of the sine's energy", sineOverHum (0.15f), 89 },
        { "hum holding 8.5 % of the sine's energy", sineOverHum (0.13f), 300 },
        // A whistle above the guitar's range sets the scale; a note 38 dB under it is read, one
        // 42 dB under it is not.
        { "a tone 38 dB under the strongest peak", { { 300, 0.0126f }, { 9000, 1.0f } }, 300 },
        { "a tone 42 dB under the strongest peak", { { 300, 0.0079f }, { 9000, 1.0f } }, 0 },
    };

    for (const auto& c : cases)
    {
        std::vector<float> magnitudes ((size_t) numBins, 0.0f);
        for (const auto& peak : c.peaks)
        {
            magnitudes[(size_t) peak.bin] = peak.magnitude;
            magnitudes[(size_t) peak.bin - 1] = magnitudes[(size_t) peak.bin + 1] = 0.5f * peak.magnitude;
        }

        EXPECT_DOUBLE_EQ (TunerPitchEstimator::fundamentalHz (magnitudes.data(), numBins, binHz), c.readBin * binHz) << c.what;
    }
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
