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

// A candidate must hold at least this share of the strongest harmonic it claims (-26 dB). A
// fundamental under an overdriven note's partials or under twelve equal harmonics stands within
// 20 dB of them; a stray peak 30 dB under a note is no fundamental of it.
constexpr double ownEnergyShare = 0.05;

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

    // The product of the six harmonics of a candidate, each relative to the strongest peak and at
    // least weakestPartial (from weakestPartial^6 to 1); 0 when the candidate holds too little of
    // the energy of the harmonics it claims to be played.
    Score score (int bin) const noexcept
    {
        const auto position = bin + TunerPitchEstimator::peakOffset (magnitudes, bin);
        const auto own = (double) magnitudes[bin];
        auto product = std::max (own / strongest, weakestPartial);
        double strongestHarmonic = 0.0;

        for (int k = 2; k <= TunerPitchEstimator::harmonics; ++k)
        {
            const auto magnitude = (double) harmonicMagnitude (magnitudes, numBins, position, k);
            strongestHarmonic = std::max (strongestHarmonic, magnitude);
            product *= std::max (magnitude / strongest, weakestPartial);
        }

        if (own < ownEnergyShare * strongestHarmonic)
            return { position, 0.0 };
        return { position, product };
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

    Score best;
    forEachCandidate (spectrum, partials, [&spectrum, &best] (int bin)
    {
        const auto score = spectrum.score (bin);
        if (score.product > best.product)
            best = score;
    });

    if (! (best.product > 0.0))
        return 0.0; // no candidate: silence or noise

    // The best product wins, unless a candidate an octave, a twelfth or more below it comes close:
    // then the best is that note's harmonic, and the lowest such candidate is the note. Only whole
    // fractions of the best count; the sidebands that vibrato puts beside a note have nearly its
    // product too, and must not pull it flat.
    auto played = best.position;
    forEachCandidate (spectrum, partials, [&spectrum, &best, &played] (int bin)
    {
        if (bin >= played - 0.5)
            return;

        const auto score = spectrum.score (bin);
        if (! (score.product > 0.0) || score.product * closeProducts < best.product)
            return;

        const auto multiple = std::round (best.position / score.position);
        if (multiple >= 2.0 && std::abs (best.position - multiple * score.position) <= harmonicTolerance ((int) multiple, score.position))
            played = score.position;
    });

    return binHz * played;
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
