/*
 * Builds test signals from Tone values, which hold partial amplitudes and envelope settings. The
 * factories return fresh tones, and stretched, withStray and sustained change a copy they take by
 * value. Tone::at sums the sinusoids for one instant. overdriven renders tones sample by sample in
 * 512-sample blocks and runs each block through Screamer and then VelmoraHiGainPreAmp.
 */
#include "support/GuitarTones.h"

#include "modules/Screamer.h"
#include "modules/VelmoraHiGainPreAmp.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace testing_support
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double pi = juce::MathConstants<double>::pi;
} // namespace

double Tone::at (double hz, double seconds) const
{
    // Before the onset the tone is silent, and its envelopes count time from the onset.
    const auto sinceOnset = seconds - onsetSeconds;
    if (sinceOnset < 0.0)
        return 0.0;

    double sum = 0.0;
    for (size_t i = 0; i < amplitudes.size(); ++i)
    {
        if (amplitudes[i] == 0.0)
            continue;
        const auto k = (double) (i + 1);
        // Stretch moves only partials 2 and up: at 100 Hz with stretch 0.001, partial 2 sits at
        // 200.2 Hz.
        const auto partialHz = k * hz * (i > 0 ? 1.0 + stretch : 1.0);
        // Each partial decays at decay + k * decayPerHarmonic per second; for a pluck, partial 3
        // gets 0.8 + 0.75 = 1.55. A decay of 0 turns off every envelope, whatever decayPerHarmonic
        // is.
        const auto envelope = decay > 0.0 ? std::exp (-sinceOnset * (decay + k * decayPerHarmonic)) : 1.0;
        // The phase uses absolute time, so each partial keeps a fixed offset of 0.9k + 0.3 against
        // time zero, not against the onset.
        sum += amplitudes[i] * envelope * std::sin (twoPi * partialHz * seconds + 0.9 * k + 0.3);
    }

    if (strayRatio > 0.0 && ! amplitudes.empty())
    {
        const auto envelope = decay > 0.0 ? std::exp (-sinceOnset * (decay + decayPerHarmonic)) : 1.0;
        // The stray partial is neither stretched nor counted as a harmonic. Its amplitude follows
        // the fundamental's: with belowDb 20 it is a tenth of amplitudes[0], and it decays at the
        // fundamental's rate.
        sum += amplitudes[0] * juce::Decibels::decibelsToGain (-strayBelowDb) * envelope * std::sin (twoPi * strayRatio * hz * seconds + 1.1);
    }
    return sum;
}

Tone sine() { return { { 0.3 } }; }

Tone harmonicTone (std::initializer_list<int> missing)
{
    Tone tone;
    // With missing {2}, the amplitudes run 0.25, 0, 0.0833, 0.0625 and so on.
    for (int k = 1; k <= 8; ++k)
        tone.amplitudes.push_back (std::find (missing.begin(), missing.end(), k) != missing.end() ? 0.0 : 0.25 / k);
    return tone;
}

Tone weakFundamental() { return { { 0.04, 0.2, 0.2, 0.12, 0.1, 0.08, 0.05, 0.04 } }; }

Tone weakFundamentalUnderManyHarmonics()
{
    Tone tone { { 0.01 } };
    // resize keeps the first partial at 0.01 and fills partials 2 to 12 with 0.1.
    tone.amplitudes.resize (12, 0.1);
    return tone;
}

Tone pluck (double position)
{
    Tone tone;
    for (int k = 1; k <= 16; ++k)
        tone.amplitudes.push_back (0.5 * std::abs (std::sin (k * pi * position)) / k);
    tone.decay = 0.8;
    tone.decayPerHarmonic = 0.25;
    return tone;
}

Tone mutedPluck (double decay, double onsetSeconds)
{
    auto tone = pluck (0.2);
    tone.decay = decay;
    tone.decayPerHarmonic = decay / 2;
    tone.onsetSeconds = onsetSeconds;
    return tone;
}

Tone stretched (Tone tone, double share)
{
    tone.stretch = share;
    return tone;
}

Tone overdrivenSpectrum (double fundamentalDb)
{
    const auto second = 0.2;
    // The fundamental is set against the second partial (0.2): at -6 dB it comes to about 0.1.
    return { { second * juce::Decibels::decibelsToGain (fundamentalDb), second, 0.18, 0.05, 0.045, 0.04, 0.03, 0.025, 0.02 } };
}

Tone lowString (double fundamentalDb, int strongest)
{
    // Partials 2 to 12 as measured on recorded open low E strings, relative to the loudest: a
    // steel-string acoustic's (the 2nd loudest, odd partials weak) and a clean electric's (the
    // 3rd loudest).
    const double secondLoudest[] = { 1.0, 0.18, 0.26, 0.14, 0.04, 0.04, 0.06, 0.08, 0.10, 0.06, 0.01 };
    const double thirdLoudest[] = { 0.33, 1.0, 0.71, 0.28, 0.04, 0.05, 0.07, 0.12, 0.03, 0.01, 0.01 };
    // Any value other than 3 picks the steel-string shape.
    const auto* shape = strongest == 3 ? thirdLoudest : secondLoudest;

    Tone tone;
    // fundamentalDb counts down from the loudest partial's 0.3, so 20 gives 0.03.
    tone.amplitudes.push_back (0.3 * juce::Decibels::decibelsToGain (-fundamentalDb));
    for (int i = 0; i < 11; ++i)
        tone.amplitudes.push_back (0.3 * shape[i]);
    tone.decay = 0.6;
    tone.decayPerHarmonic = 0.2;
    return tone;
}

Tone sustained (Tone tone)
{
    tone.decay = 0.0;
    tone.decayPerHarmonic = 0.0;
    return tone;
}

std::vector<float> overdrivenGuitar (const std::vector<double>& notesHz, double sampleRate, int count)
{
    return overdriven (pluck (0.08), notesHz, sampleRate, count);
}

std::vector<float> overdriven (const Tone& string, const std::vector<double>& notesHz, double sampleRate, int count)
{
    constexpr int blockSize = 512;
    // One channel, with blocks of up to 512 samples.
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 1 };

    auto overdrive = std::make_unique<Screamer>();
    overdrive->prepare (spec);
    overdrive->drive = 1.0f;

    auto preAmp = std::make_unique<VelmoraHiGainPreAmp>();
    preAmp->prepare (spec);
    preAmp->setParameter (0, 1.0f);

    // The pickup's hiss, which the drive lifts with the note.
    juce::Random random (3);
    constexpr double hiss = 0.01;
    std::vector<float> samples ((size_t) count);
    juce::AudioBuffer<float> block (1, blockSize);

    for (int done = 0; done < count; done += blockSize)
    {
        const auto n = std::min (blockSize, count - done);
        // The last block may be shorter; avoidReallocating keeps the buffer's storage as the size
        // shrinks.
        block.setSize (1, n, false, false, true);
        for (int i = 0; i < n; ++i)
        {
            double sum = 0.0;
            for (const auto hz : notesHz)
                sum += string.at (hz, (done + i) / sampleRate);
            block.setSample (0, i, (float) (sum + hiss * random.nextFloat()));
        }

        overdrive->process (block);
        preAmp->process (block);
        std::copy (block.getReadPointer (0), block.getReadPointer (0) + n, samples.begin() + done);
    }

    return samples;
}

Tone withStray (Tone tone, double ratio, double belowDb)
{
    tone.strayRatio = ratio;
    tone.strayBelowDb = belowDb;
    return tone;
}

TunerSignal recorded (std::vector<float> samples)
{
    // The lambda owns the moved vector, and indices outside it give silence.
    return [samples = std::move (samples)] (int n) { return n >= 0 && n < (int) samples.size() ? samples[(size_t) n] : 0.0f; };
}
} // namespace testing_support
