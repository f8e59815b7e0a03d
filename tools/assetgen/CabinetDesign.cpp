/*
 * Synthesises the cabinet impulse responses from the parameter table in designs(). For each
 * microphone, designMagnitudeDb adds bell-shaped bumps, seeded cone break-up and slopes at both
 * ends into one dB curve. synthesise samples that curve at every bin of a 65536-point FFT, and
 * minimumPhase turns the magnitude into an impulse. The impulse is then delayed and given a
 * reflection and a room tail where the design asks for them, faded, stripped of DC, and normalised
 * together with the other channel. Every random value comes from Random seeded by the design's
 * seed, so the same table always yields the same samples.
 */
#include "CabinetDesign.h"

#include <cmath>
#include <complex>
#include <random>

namespace cabinets
{
namespace
{
using Complex = std::complex<double>;
constexpr double pi = juce::MathConstants<double>::pi;
constexpr int fftOrder = 16;
// 65536 points put the bins 44100/65536 ≈ 0.67 Hz apart, and the longest design (40637 frames)
// fits inside one impulse of this length.
constexpr int fftSize = 1 << fftOrder;

// In-place radix-2 FFT in double precision: the cepstrum needs more headroom than float gives.
void fft (std::vector<Complex>& data, bool inverse)
{
    const size_t n = data.size();
    // Bit-reversal permutation for a power-of-two n: j tracks the bit-reversed i by carrying from
    // the top bit down, and each pair is swapped once because only i < j swaps.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }
    // Butterflies over blocks of length 2, 4, ... n; the twiddle w rotates by step, whose angle is
    // negative for the forward transform and positive for the inverse.
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = 2.0 * pi / (double) len * (inverse ? 1.0 : -1.0);
        const Complex step (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += len)
        {
            Complex w (1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = data[i + k], v = data[i + k + len / 2] * w;
                data[i + k] = u + v;
                data[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    if (inverse)
        for (auto& x : data)
            x /= (double) n;
}

// Random numbers spelled out here rather than taken from the standard library's
// distributions, whose output differs between implementations: the files must come out the
// same wherever the generator runs.
class Random
{
public:
    explicit Random (juce::uint32 seed) : engine (seed) {}
    // mt19937 gives 32 bits; the top 27 divided by 2^27 = 134217728 give a value in [0, 1) that
    // depends on no library distribution code.
    double uniform() { return (double) (engine() >> 5) / 134217728.0; } // [0, 1)
    double uniform (double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double normal()
    {
        // Box–Muller: u1 is taken as 1 - uniform(), so it lies in (0, 1] and the logarithm never
        // sees zero.
        const double u1 = 1.0 - uniform(), u2 = uniform();
        return std::sqrt (-2.0 * std::log (u1)) * std::cos (2.0 * pi * u2);
    }

private:
    std::mt19937 engine;
};

// A Gaussian in log-frequency: b.db at b.hz, about 0.61 × b.db one b.octaves away (x = 1 gives
// exp(-0.5)), and nothing at all when db is zero.
double bell (const Bump& b, double hz)
{
    if (b.db == 0.0)
        return 0.0;
    const double x = std::log2 (hz / b.hz) / b.octaves;
    return b.db * std::exp (-0.5 * x * x);
}

// Small peaks and dips of cone break-up between 1.2 and 4.5 kHz, different for every cabinet.
double breakup (juce::uint32 seed, double hz)
{
    // The generator is reseeded on every call, so for a given seed every frequency sees the same
    // four bumps; a different seed moves them.
    Random random (seed);
    double sum = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        const double where = random.uniform (std::log2 (1200.0), std::log2 (4500.0));
        const double depth = random.uniform (-1.5, 1.5);
        const double width = random.uniform (0.08, 0.18);
        sum += bell ({ std::pow (2.0, where), depth, width }, hz);
    }
    return sum;
}

// Minimum-phase impulse for a magnitude response, by folding the real cepstrum.
std::vector<double> minimumPhase (const std::vector<double>& magnitude)
{
    std::vector<Complex> spectrum (fftSize);
    for (int k = 0; k < fftSize; ++k)
    {
        // Mirrors the half spectrum so that bins k and fftSize - k share a magnitude, which makes
        // the log spectrum real and even and its cepstrum real.
        const int bin = k <= fftSize / 2 ? k : fftSize - k;
        // The 1e-7 floor (-140 dB) keeps the logarithm finite for zero-magnitude bins, such as the
        // DC bin that synthesise sets to 0.
        spectrum[(size_t) k] = std::log (std::max (magnitude[(size_t) bin], 1.0e-7));
    }
    fft (spectrum, true);
    // Folding the cepstrum: quefrencies 1 to N/2 - 1 are doubled and their mirrors zeroed, while 0
    // and N/2 are kept. The exponentiated spectrum then keeps the same magnitude and becomes
    // minimum-phase.
    for (int n = 1; n < fftSize / 2; ++n)
    {
        spectrum[(size_t) n] *= 2.0;
        spectrum[(size_t) (fftSize - n)] = 0.0;
    }
    // The forward transform of the folded cepstrum gives the log spectrum; exp and then an inverse
    // transform give the impulse, whose imaginary part is discarded.
    fft (spectrum, false);
    for (auto& x : spectrum)
        x = std::exp (x);
    fft (spectrum, true);
    std::vector<double> impulse (fftSize);
    for (int n = 0; n < fftSize; ++n)
        impulse[(size_t) n] = spectrum[(size_t) n].real();
    return impulse;
}

std::vector<double> convolve (const std::vector<double>& a, const std::vector<double>& b, size_t length)
{
    // Padding to twice fftSize keeps the circular product from wrapping as long as the two inputs
    // together are shorter than 131072 samples; longer inputs are cut to that size.
    std::vector<Complex> fa (fftSize * 2), fb (fftSize * 2);
    for (size_t i = 0; i < std::min (a.size(), fa.size()); ++i)
        fa[i] = a[i];
    for (size_t i = 0; i < std::min (b.size(), fb.size()); ++i)
        fb[i] = b[i];
    fft (fa, false);
    fft (fb, false);
    for (size_t i = 0; i < fa.size(); ++i)
        fa[i] *= fb[i];
    fft (fa, true);
    std::vector<double> out (length);
    for (size_t i = 0; i < length; ++i)
        out[i] = fa[i].real();
    return out;
}

// The room: decaying noise, coloured by the cabinet itself, arriving a few milliseconds late.
std::vector<double> roomTail (const CabinetDesign& d, int mic, const std::vector<double>& direct)
{
    std::vector<double> excitation ((size_t) d.frames, 0.0);
    // A seed distinct for each cabinet and microphone: e.g. seed 3 with mic 1 gives 3·7919 +
    // 104729 = 128486.
    Random random (d.seed * 7919u + (juce::uint32) mic * 104729u);
    // The tail stays silent for the first 4 ms (176.4 samples), then rises with a 3 ms
    // (132.3-sample) time constant.
    const double onset = 0.004 * sampleRate;
    // ln(1000) over the decay length makes the envelope fall by a factor of 1000, which is 60 dB,
    // across roomDecayMs; for 60 ms that is 2646 samples, about 0.0026 per sample.
    const double decayPerSample = std::log (1000.0) / (d.roomDecayMs * 0.001 * sampleRate);
    double lowPass = 0.0;
    for (size_t n = 0; n < excitation.size(); ++n)
    {
        const double t = (double) n;
        const double rise = t < onset ? 0.0 : 1.0 - std::exp (-(t - onset) / (0.003 * sampleRate));
        lowPass += 0.35 * (random.normal() - lowPass); // walls swallow the top end first
        excitation[n] = lowPass * rise * std::exp (-t * decayPerSample);
    }
    // Convolving with the direct sound colours the noise with the cabinet's own response.
    auto tail = convolve (direct, excitation, (size_t) d.frames);
    double directEnergy = 0.0, tailEnergy = 0.0;
    for (auto x : direct)
        directEnergy += x * x;
    for (auto x : tail)
        tailEnergy += x * x;
    // Scales the tail to the direct sound's energy and then by roomDb; -56 dB multiplies the
    // amplitude by about 0.0016. The 1e-30 floor avoids a division by zero.
    const double gain = std::sqrt (directEnergy / std::max (tailEnergy, 1.0e-30)) * std::pow (10.0, d.roomDb / 20.0);
    for (auto& x : tail)
        x *= gain;
    return tail;
}
} // namespace

// Built once on the first call and returned by reference; one-channel entries leave secondMic at
// its defaults, and a roomDb of -100 means no room tail.
const std::vector<CabinetDesign>& designs()
{
    // name, character, channels, frames,
    // resonance {Hz, dB, octaves}, low order, box colour {Hz, dB, octaves}, presence {Hz, dB, octaves},
    // roll-off Hz, roll-off order, room dB, room decay ms, seed, second microphone.
    static const std::vector<CabinetDesign> table {
        { "cabImpulseViy", "closed 4x12, heavy and tight; close mic on the cone edge and one off-axis",
          2, 13769, { 95.0, 7.0, 0.45 }, 3, { 420.0, -2.0, 0.7 }, { 2600.0, 5.0, 0.6 }, 6200.0, 5, -56.0, 60.0, 1u,
          { -2.5, 0.9, 1.5, 9, 0.22, 1.1 } },
        { "cabImpulseBes", "closed 2x12, lean lows and biting upper mids; on the cap and a step back",
          2, 13769, { 118.0, 5.0, 0.5 }, 3, { 260.0, -3.5, 0.6 }, { 2700.0, 7.0, 0.5 }, 6400.0, 5, -56.0, 60.0, 2u,
          { -3.0, 0.9, 1.0, 14, 0.25, 0.8 } },
        { "cabImpulseMara", "open-back 2x12 in a dark hall: hollow upper mids, long night air",
          2, 40637, { 84.0, 4.0, 0.6 }, 2, { 1100.0, -5.0, 0.6 }, { 2200.0, 5.0, 0.5 }, 5600.0, 5, -34.0, 420.0, 3u,
          { -1.5, 0.95, 1.0, 31, 0.3, 2.3 } },
        { "cabImpulseOneEyedLikho", "boxy 1x12 combo that honks in the mids, in a small wooden room",
          2, 29768, { 114.0, 6.0, 0.4 }, 3, { 850.0, 4.0, 0.55 }, { 2400.0, 6.0, 0.4 }, 6600.0, 6, -38.0, 260.0, 4u,
          { -2.0, 0.9, 1.5, 12, 0.28, 1.6 } },
        { "cabImpulseChernobog", "closed 4x12 from the dark side: deep low end, dull top",
          1, 3575, { 76.0, 8.0, 0.4 }, 3, { 500.0, 1.0, 0.8 }, { 1900.0, 4.5, 0.5 }, 5300.0, 6, -100.0, 0.0, 5u, {} },
        { "cabImpulseGorynych", "three-headed 4x12: big lows, scooped mids, sharp teeth",
          1, 1024, { 82.0, 9.0, 0.5 }, 3, { 500.0, -8.0, 1.0 }, { 2600.0, 7.0, 0.5 }, 5800.0, 5, -100.0, 0.0, 6u, {} },
        { "cabImpulseLeshy", "open-back 1x12 in a pine box: woody low mids, loose lows",
          1, 1024, { 100.0, 6.0, 0.5 }, 2, { 500.0, 3.0, 0.5 }, { 2300.0, 4.0, 0.8 }, 5600.0, 5, -100.0, 0.0, 7u, {} },
        { "cabImpulseNav", "underworld 2x12: dark and hollow, a short cellar after it",
          1, 6910, { 76.0, 7.0, 0.5 }, 3, { 460.0, -4.0, 0.8 }, { 1800.0, 4.0, 0.5 }, 5500.0, 6, -50.0, 90.0, 8u, {} },
        { "cabImpulseEvilSpirits", "bright 2x12 with a fizzy edge",
          1, 3540, { 115.0, 4.0, 0.5 }, 3, { 800.0, -4.0, 0.8 }, { 3900.0, 9.0, 0.35 }, 7400.0, 6, -100.0, 0.0, 9u, {} },
        { "cabImpulseSwampDevil", "muddy 1x12 with a thick low-mid bog",
          1, 2216, { 90.0, 6.0, 0.5 }, 3, { 300.0, 5.0, 0.6 }, { 1700.0, 4.0, 0.6 }, 5200.0, 5, -100.0, 0.0, 10u, {} },
        { "cabImpulseCosmicDarkness", "wide 4x12, loose lows, a hole in the upper mids",
          1, 1024, { 105.0, 7.0, 0.8 }, 3, { 900.0, -6.0, 0.7 }, { 3000.0, 5.0, 0.5 }, 6600.0, 5, -100.0, 0.0, 11u, {} },
        { "cabImpulseUntitled", "plain closed 2x12: warm low mids, clear top",
          1, 1024, { 108.0, 4.0, 0.5 }, 3, { 350.0, 3.0, 0.6 }, { 3300.0, 3.5, 0.5 }, 7000.0, 5, -100.0, 0.0, 12u, {} },
    };
    return table;
}

double designMagnitudeDb (const CabinetDesign& d, int mic, double hz)
{
    const auto& m = d.secondMic;
    const bool second = mic == 1;
    auto resonance = d.resonance;
    auto presence = d.presence;
    if (second)
    {
        resonance.db += m.lowDb;
        presence.db += m.presenceDb;
    }
    const double rolloff = d.rolloffHz * (second ? m.rolloffScale : 1.0);
    // The low corner stays tied to the resonance frequency, which the second microphone does not
    // change; that microphone changes only the peak's level.
    const double lowCorner = d.resonance.hz * 0.72;

    // The second microphone seeds break-up with seed + 100, so its bumps differ from the first
    // microphone's.
    double db = bell (resonance, hz) + bell (d.box, hz) + bell (presence, hz) + breakup (d.seed + (second ? 100u : 0u), hz);
    // A Butterworth-shaped high-pass in dB: -3 dB at the corner and 6 dB per octave per order
    // below it. E.g. a 95 Hz resonance gives a 68.4 Hz corner and, with order 3, about -18 dB at
    // 34.2 Hz.
    db += -10.0 * std::log10 (1.0 + std::pow (lowCorner / hz, 2.0 * d.lowOrder));
    // The matching low-pass: at twice the roll-off with order 5, -10·log10(1 + 2^10) ≈ -30 dB.
    db += -10.0 * std::log10 (1.0 + std::pow (hz / rolloff, 2.0 * d.rolloffOrder));
    return db;
}

std::vector<std::vector<float>> synthesise (const CabinetDesign& d)
{
    std::vector<std::vector<double>> channels;
    for (int mic = 0; mic < d.channels; ++mic)
    {
        std::vector<double> magnitude (fftSize / 2 + 1);
        for (int k = 0; k <= fftSize / 2; ++k)
        {
            // Bin k lies at k·44100/65536 Hz; the max keeps the logarithms in designMagnitudeDb
            // finite at bin 0, whose magnitude is then set to zero anyway.
            const double hz = std::max (1.0, (double) k * sampleRate / fftSize);
            magnitude[(size_t) k] = k == 0 ? 0.0 : std::pow (10.0, designMagnitudeDb (d, mic, hz) / 20.0);
        }
        auto full = minimumPhase (magnitude);
        std::vector<double> direct ((size_t) d.frames, 0.0);
        // The second microphone's impulse starts delaySamples later; samples that would fall past
        // d.frames are dropped.
        const int delay = mic == 1 ? d.secondMic.delaySamples : 0;
        for (int n = 0; n + delay < d.frames; ++n)
            direct[(size_t) (n + delay)] = full[(size_t) n];

        if (mic == 1 && d.secondMic.reflectionGain > 0.0)
        {
            const auto offset = (int) std::round (d.secondMic.reflectionMs * 0.001 * sampleRate);
            // Runs from the end backwards, so each sample reads a source that has not yet changed;
            // the result is a single echo, not a repeating one.
            for (int n = d.frames - 1; n >= offset; --n)
                direct[(size_t) n] += d.secondMic.reflectionGain * direct[(size_t) (n - offset)];
        }

        if (d.roomDb > -90.0)
        {
            const auto tail = roomTail (d, mic, direct);
            for (size_t n = 0; n < direct.size(); ++n)
                direct[n] += tail[n];
        }
        channels.push_back (std::move (direct));
    }

    // A short fade to silence at the end, then take out the little DC that cutting the
    // response left behind, with a window that touches only the lowest few hertz.
    const int fade = std::min (256, d.frames / 8);
    for (auto& ch : channels)
    {
        for (int i = 0; i < fade; ++i)
            ch[(size_t) (d.frames - fade + i)] *= 0.5 * (1.0 + std::cos (pi * (i + 1) / fade));
        double sum = 0.0, windowSum = 0.0;
        std::vector<double> window ((size_t) d.frames);
        for (int n = 0; n < d.frames; ++n)
        {
            window[(size_t) n] = 0.5 * (1.0 - std::cos (2.0 * pi * (n + 0.5) / d.frames));
            windowSum += window[(size_t) n];
            sum += ch[(size_t) n];
        }
        for (int n = 0; n < d.frames; ++n)
            ch[(size_t) n] -= sum * window[(size_t) n] / windowSum;
    }

    double peak = 0.0;
    for (auto& ch : channels)
        for (auto x : ch)
            peak = std::max (peak, std::abs (x));
    // One gain for all channels puts the loudest sample at -1 dBFS (0.891) and keeps the level
    // difference between the microphones.
    const double gain = std::pow (10.0, -1.0 / 20.0) / peak;

    std::vector<std::vector<float>> out;
    for (auto& ch : channels)
    {
        std::vector<float> samples (ch.size());
        for (size_t n = 0; n < ch.size(); ++n)
            samples[n] = (float) (ch[n] * gain);
        out.push_back (std::move (samples));
    }
    return out;
}
} // namespace cabinets
