#include "modules/TunerPitchEstimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double weakestPartial = TunerPitchEstimator::weakestPartial;

// A peak is clear when it stands this many times above the mean magnitude of the bins beside it,
// on its quieter side. The largest of 32768 bins of noise, of any level or colour, stands about
// four times above its neighbours; a played note thousands of times.
constexpr float clearPeakRatio = 20.0f;
constexpr int besideNearest = 3; // the Hann main lobe reaches two bins either side of its peak
constexpr int besideFarthest = 16;

// The strongest peaks whose whole-number fractions are tried as fundamentals. They need only
// stand twice as clear as noise's largest bin can: a drive pedal's intermodulation and a palm
// mute's quick decay broaden every peak, yet a few partials still tower over the rest.
constexpr int strongestPartials = 8;
constexpr float partialPeakRatio = 8.0f;

// A fundamental found at a fraction of a strong partial must still be a peak of its own that
// stands out a little, above what noise's largest bin reaches anywhere: where a drive pedal's
// hiss fills the spectrum, every fraction of a note has some noise peak near it.
constexpr float supportedPeakRatio = 5.0f;

// How far a string's partials may stretch above their whole-number places, as a share of the
// partial's frequency; a stiff string's upper partials lie a few tenths of a percent sharp.
constexpr double stretchedShare = 0.004;

// When one candidate lies at a whole multiple of another, the lower one explains every partial
// the higher one does and more. What it explains beyond the higher one decides between them:
// this many of the lower candidate's harmonics are weighed.
constexpr int weighedHarmonics = 12;

// The share of those harmonics' energy that must lie beyond the higher candidate's partials for
// the lower one to be the note.
// - Between a note and its octave or double octave, under a percent: both readings name the note.
//   Recorded nylon low strings hold 1.3 % in their odd partials as they fade; a sine 24 dB under
//   a note, an octave down, 0.4 %.
// - Where the lower candidate would rename the note (a twelfth, a seventeenth ...), 7 %. Recorded
//   low strings hold 11 % or more in the partials their twelfth leaves out. A lower string ringing
//   16 dB under the played one (by RMS) holds 2 to 3 % when both die away alike, and up to 6 %
//   when it was struck well before the stretch began and the played one at its start, where the
//   window weighs little.
constexpr double octaveShare = 0.008;
constexpr double renamingShare = 0.07;

// A candidate whose harmonics hold less than this share of the energy of the fullest candidate's
// is a sound under the note (-10 dB): mains hum 20 dB under a note holds about 1 %.
constexpr double backgroundShare = 0.1;

bool isPowerOfTwo (int n) noexcept { return n > 0 && (n & (n - 1)) == 0; }

float meanBeside (const float* magnitudes, int numBins, int peak, int direction) noexcept
{
    float sum = 0.0f;
    int count = 0;

    for (int distance = besideNearest; distance <= besideFarthest; ++distance)
    {
        const auto bin = peak + direction * distance;
        if (bin < 0 || bin >= numBins)
            break;
        sum += magnitudes[bin];
        ++count;
    }

    return count > 0 ? sum / (float) count : std::numeric_limits<float>::infinity();
}

bool standsClear (const float* magnitudes, int numBins, int peak, float ratio) noexcept
{
    const auto beside = std::min (meanBeside (magnitudes, numBins, peak, -1), meanBeside (magnitudes, numBins, peak, +1));
    return magnitudes[peak] >= ratio * beside;
}

// The strongest bin within the tolerance of where harmonic k of a fundamental at `position` (in
// bins) lies; 0 beyond the last bin.
float harmonicMagnitude (const float* magnitudes, int numBins, double position, int k) noexcept
{
    const auto centre = k * position;
    const auto tolerance = TunerPitchEstimator::harmonicTolerance (k, position);
    const auto first = std::max (0, (int) std::ceil (centre - tolerance));
    const auto last = std::min ((int) std::floor (centre + tolerance), numBins - 1);
    float strongest = 0.0f;

    for (int bin = first; bin <= last; ++bin)
        strongest = std::max (strongest, magnitudes[bin]);

    return strongest;
}

// The energies of a candidate's first weighedHarmonics harmonics.
struct HarmonicEnergies
{
    double ofHarmonic[weighedHarmonics] {};
    double total = 0.0;

    // Whether these harmonics hold enough that a candidate `multiple` times higher leaves out for
    // this candidate, not that one, to be the note.
    bool explainMoreThan (int multiple) const noexcept
    {
        double leftOut = 0.0;
        for (int k = 1; k <= weighedHarmonics; ++k)
            if (k % multiple != 0)
                leftOut += ofHarmonic[k - 1];

        const auto needed = isPowerOfTwo (multiple) ? octaveShare : renamingShare;
        return leftOut >= needed * total && total > 0.0;
    }
};

struct Score
{
    double position = 0.0; // in bins
    double product = 0.0;
};

struct Spectrum
{
    const float* magnitudes;
    int numBins;
    int lowest, highest; // the bins a fundamental may lie in
    float strongest;     // the strongest magnitude of the guitar's range and above

    // A local peak holding real energy; the last bin has no neighbour above and is never one.
    bool isPeakWithEnergy (int bin) const noexcept
    {
        const auto m = magnitudes[bin];
        return bin > 0 && bin < numBins - 1 && m > magnitudes[bin - 1] && m >= magnitudes[bin + 1]
            && (double) m >= weakestPartial * strongest;
    }

    // A peak that is a candidate by itself.
    bool isClearCandidate (int bin) const noexcept
    {
        return isPeakWithEnergy (bin) && standsClear (magnitudes, numBins, bin, clearPeakRatio);
    }

    // Where between bins the candidate at `bin` lies.
    double position (int bin) const noexcept { return bin + TunerPitchEstimator::peakOffset (magnitudes, bin); }

    // The product of the six harmonics of a candidate, each relative to the strongest peak and at
    // least weakestPartial (from weakestPartial^6 to 1).
    Score score (int bin) const noexcept
    {
        const auto position = this->position (bin);
        auto product = std::max ((double) magnitudes[bin] / strongest, weakestPartial);

        for (int k = 2; k <= TunerPitchEstimator::harmonics; ++k)
            product *= std::max ((double) harmonicMagnitude (magnitudes, numBins, position, k) / strongest, weakestPartial);

        return { position, product };
    }

    // The energy of each of the first weighedHarmonics harmonics of a fundamental at `position`.
    HarmonicEnergies harmonicEnergies (double position) const noexcept
    {
        HarmonicEnergies energies;
        for (int k = 1; k <= weighedHarmonics; ++k)
        {
            const auto magnitude = (double) harmonicMagnitude (magnitudes, numBins, position, k);
            energies.ofHarmonic[k - 1] = magnitude * magnitude;
            energies.total += magnitude * magnitude;
        }
        return energies;
    }
};

// Which harmonic (2 to 6) of a fundamental at `lower` a candidate at `higher` is, both in bins;
// 0 when it is none of them.
int wholeMultiple (double higher, double lower) noexcept
{
    const auto multiple = (int) std::round (higher / lower);
    if (multiple < 2 || multiple > TunerPitchEstimator::harmonics)
        return 0;
    return std::abs (higher - multiple * lower) <= TunerPitchEstimator::harmonicTolerance (multiple, lower) ? multiple : 0;
}

// One step from the chosen candidate to another a whole multiple above or below it. The nearest
// step (the smallest multiple) is taken; where a drive broadens a partial into a few candidate
// bins, the one that lies closest to where the multiple says.
struct Step
{
    double position = 0.0;
    int multiple = 0;    // 0: no step
    double miss = 0.0;   // how far, in bins, from where the multiple says

    void consider (const Step& other) noexcept
    {
        if (multiple == 0 || other.multiple < multiple || (other.multiple == multiple && other.miss < miss))
            *this = other;
    }
};

// The strongest peaks of the whole spectrum, those of them that stand out of their surroundings:
// where a fundamental hides, its own harmonics are among them. Only the strongest few are looked
// at closely, which keeps a spectrum of noise, all peaks and none clear, cheap to turn down.
class StrongPartials
{
public:
    explicit StrongPartials (const Spectrum& spectrum) noexcept
    {
        for (int bin = spectrum.lowest; bin < spectrum.numBins - 1; ++bin)
            if ((count < strongestPartials || spectrum.magnitudes[bin] > spectrum.magnitudes[bins[count - 1]])
                && spectrum.isPeakWithEnergy (bin))
                insert (bin, spectrum.magnitudes);

        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (standsClear (spectrum.magnitudes, spectrum.numBins, bins[i], partialPeakRatio))
                bins[kept++] = bins[i];
        count = kept;
    }

    const int* begin() const noexcept { return bins; }
    const int* end() const noexcept { return bins + count; }

private:
    int bins[strongestPartials] {}; // strongest first
    int count = 0;

    void insert (int bin, const float* magnitudes) noexcept
    {
        auto place = std::min (count, strongestPartials - 1);
        while (place > 0 && magnitudes[bins[place - 1]] < magnitudes[bin])
        {
            bins[place] = bins[place - 1];
            --place;
        }
        bins[place] = bin;
        count = std::min (count + 1, strongestPartials);
    }
};

// Every candidate fundamental, each given to `visit` as its bin: the clear peaks of the range in
// ascending order, then the peaks with energy found at a whole fraction (1/1 to 1/6) of a strong
// partial. A bin may come twice.
template <typename Visit>
void forEachCandidate (const Spectrum& spectrum, const StrongPartials& partials, Visit&& visit) noexcept
{
    for (int bin = spectrum.lowest; bin <= spectrum.highest; ++bin)
        if (spectrum.isClearCandidate (bin))
            visit (bin);

    for (const auto partial : partials)
    {
        const auto partialPosition = partial + TunerPitchEstimator::peakOffset (spectrum.magnitudes, partial);

        for (int k = 1; k <= TunerPitchEstimator::harmonics; ++k)
        {
            // The partial as harmonic k: its fundamental is the strongest bin near a k-th of it.
            const auto position = partialPosition / k;
            const auto reach = std::max (1.0, TunerPitchEstimator::harmonicTolerance (k, position) / k);
            const auto first = std::max (spectrum.lowest, (int) std::ceil (position - reach));
            const auto last = std::min (spectrum.highest, (int) std::floor (position + reach));
            if (first > last)
                continue;

            auto bin = first;
            for (int b = first + 1; b <= last; ++b)
                if (spectrum.magnitudes[b] > spectrum.magnitudes[bin])
                    bin = b;

            if (spectrum.isPeakWithEnergy (bin) && standsClear (spectrum.magnitudes, spectrum.numBins, bin, supportedPeakRatio))
                visit (bin);
        }
    }
}
} // namespace

void TunerPitchEstimator::hannMagnitudesInPlace (float* data, int transformSize) noexcept
{
    // Multiplying the block by 0.5 - 0.5 cos (2 pi n / N) turns bin k into
    // 0.5 X[k] - 0.25 (X[k - 1] + X[k + 1]); X[-1] and X[N/2 + 1] mirror X[1] and X[N/2 - 1] as
    // conjugates. The three bins roll through locals, so writing data[k] loses nothing still needed.
    const auto half = transformSize / 2;
    float previousRe = data[2], previousIm = -data[3];
    float currentRe = data[0], currentIm = data[1];

    for (int k = 0; k <= half; ++k)
    {
        const auto nextRe = k < half ? data[2 * k + 2] : data[2 * half - 2];
        const auto nextIm = k < half ? data[2 * k + 3] : -data[2 * half - 1];

        const auto re = 0.5f * currentRe - 0.25f * (previousRe + nextRe);
        const auto im = 0.5f * currentIm - 0.25f * (previousIm + nextIm);
        data[k] = std::sqrt (re * re + im * im);

        previousRe = currentRe;
        previousIm = currentIm;
        currentRe = nextRe;
        currentIm = nextIm;
    }
}

double TunerPitchEstimator::fundamentalHz (const float* magnitudes, int numBins, double binHz) noexcept
{
    if (! (binHz > 0.0) || numBins < 3)
        return 0.0;

    // Candidates need a bin on either side; harmonics may reach the last bin.
    const auto lowest = std::max (1, (int) std::ceil (lowestFundamentalHz / binHz));
    const auto highest = std::min (numBins - 2, (int) std::floor (highestFundamentalHz / binHz));
    if (lowest > highest)
        return 0.0;

    // Direct current and rumble below the lowest string never set the scale.
    const Spectrum spectrum { magnitudes, numBins, lowest, highest,
                              magnitudes[lowest + strongestBin (magnitudes + lowest, numBins - lowest)] };
    if (! (spectrum.strongest > 0.0f) || ! std::isfinite (spectrum.strongest))
        return 0.0;

    const StrongPartials partials (spectrum);

    // Mains hum and its harmonics, or another faint sound, can have a fuller row of harmonics than
    // the note, which the product rewards: a candidate whose harmonics hold a small part of what
    // the fullest candidate's hold is such a sound, under the note, and is not the note.
    double fullest = 0.0;
    forEachCandidate (spectrum, partials, [&spectrum, &fullest] (int bin)
    {
        fullest = std::max (fullest, spectrum.harmonicEnergies (spectrum.position (bin)).total);
    });

    Score best;
    forEachCandidate (spectrum, partials, [&spectrum, &best, fullest] (int bin)
    {
        const auto score = spectrum.score (bin);
        if (score.product > best.product && spectrum.harmonicEnergies (score.position).total >= backgroundShare * fullest)
            best = score;
    });

    if (! (best.product > 0.0))
        return 0.0; // no candidate: silence or noise

    // A stray peak under the note (a resonance, a sub-octave from an effect) borrows the note's
    // partials as its own harmonics and can score best. When a candidate at a whole multiple of it
    // leaves out almost nothing of what it explains, that candidate is the note: the nearest such
    // (see Step), and then again from there.
    auto chosen = best.position;
    for (bool moved = true; moved;)
    {
        const auto energies = spectrum.harmonicEnergies (chosen);
        Step higher;
        forEachCandidate (spectrum, partials, [&spectrum, &energies, chosen, &higher] (int bin)
        {
            if (bin <= chosen + 0.5)
                return;

            const auto position = spectrum.position (bin);
            const auto multiple = wholeMultiple (position, chosen);
            if (multiple > 0 && ! energies.explainMoreThan (multiple))
                higher.consider ({ position, multiple, std::abs (position - multiple * chosen) });
        });

        moved = higher.multiple > 0;
        if (moved)
            chosen = higher.position;
    }

    // The chosen candidate is the note unless a candidate an octave, a twelfth ... below it
    // explains a real share beyond it: then the chosen one is that note's harmonic. The step is
    // taken to the nearest such candidate and weighed again from there, so that each candidate
    // is weighed against the next one up: a string ringing under a note's octave must explain
    // more than the note does, not merely more than its octave. Only whole fractions count; the
    // sidebands that vibrato puts beside a note have nearly its product too, and must not pull
    // it flat.
    for (bool moved = true; moved;)
    {
        Step lower;
        forEachCandidate (spectrum, partials, [&spectrum, chosen, &lower] (int bin)
        {
            if (bin >= chosen - 0.5)
                return;

            const auto position = spectrum.position (bin);
            const auto multiple = wholeMultiple (chosen, position);
            if (multiple > 0 && spectrum.harmonicEnergies (position).explainMoreThan (multiple))
                lower.consider ({ position, multiple, std::abs (chosen - multiple * position) });
        });

        moved = lower.multiple > 0;
        if (moved)
            chosen = lower.position;
    }

    return binHz * chosen;
}

double TunerPitchEstimator::harmonicTolerance (int k, double position) noexcept
{
    return std::max (1.0, k / 2.0) + stretchedShare * k * position;
}

int TunerPitchEstimator::strongestBin (const float* values, int count) noexcept
{
    // Strictly greater: the lowest of equal peaks wins, and a NaN never does.
    int best = 0;
    float bestValue = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        if (values[i] > bestValue)
        {
            bestValue = values[i];
            best = i;
        }
    }

    return best;
}

double TunerPitchEstimator::peakOffset (const float* magnitudes, int peak) noexcept
{
    // With the partial d bins above the peak, the two neighbours of a Hann-windowed peak differ by
    // d / 2 of the sum below: exact for a steady partial, and zero for a decaying one centred on
    // its bin, whose broader peak stays symmetric.
    const double below = magnitudes[peak - 1], centre = magnitudes[peak], above = magnitudes[peak + 1];
    const auto sum = below + 2.0 * centre + above;
    if (! (sum > 0.0) || ! std::isfinite (sum))
        return 0.0;

    return std::clamp (2.0 * (above - below) / sum, -0.5, 0.5);
}
