#include "modules/TunerPitchEstimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A harmonic weaker than this share of the strongest peak counts as missing and costs the product
// this factor instead of zeroing it; a fundamental must reach the same share to be a candidate.
// A guitar's fundamental lies well above it even where the second and third harmonics dwarf it.
constexpr double weakestPartial = 0.01; // -40 dB

// Products within this factor of the best are close enough for a candidate whose octave, twelfth
// or higher harmonic the best is to win instead. A string with a weak fundamental and many
// harmonics gives its octave a product this much better at the most; a stray peak an octave
// below a note (hum, a sidelobe) misses every other harmonic and stays far below.
constexpr double closeProducts = 1000.0; // 60 dB over six harmonics

// A peak is clear when it stands this many times above the mean magnitude of the bins beside it,
// on its quieter side. The largest of 32768 bins of noise, of any level or colour, stands about
// four times above its neighbours; a played note thousands of times.
constexpr float clearPeakRatio = 20.0f;
constexpr int besideNearest = 3; // the Hann main lobe reaches two bins either side of its peak
constexpr int besideFarthest = 16;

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

bool isClearPeak (const float* magnitudes, int numBins, int peak) noexcept
{
    const auto beside = std::min (meanBeside (magnitudes, numBins, peak, -1), meanBeside (magnitudes, numBins, peak, +1));
    return magnitudes[peak] >= clearPeakRatio * beside;
}

// The strongest bin within +-k/2 of where harmonic k of a fundamental at `position` (in bins)
// lies; 0 beyond the last bin.
float harmonicMagnitude (const float* magnitudes, int numBins, double position, int k) noexcept
{
    const auto centre = (int) std::lround (k * position);
    const auto last = std::min (centre + k / 2, numBins - 1);
    float strongest = 0.0f;

    for (int bin = centre - k / 2; bin <= last; ++bin)
        strongest = std::max (strongest, magnitudes[bin]);

    return strongest;
}

struct Spectrum
{
    const float* magnitudes;
    int numBins;
    float strongest; // the strongest magnitude of the guitar's range and above

    // A clear local peak holding real energy: only such a bin can be the played fundamental.
    bool isCandidate (int bin) const noexcept
    {
        const auto m = magnitudes[bin];
        return m > magnitudes[bin - 1] && m >= magnitudes[bin + 1]
            && (double) m >= weakestPartial * strongest
            && isClearPeak (magnitudes, numBins, bin);
    }

    // The product of the six harmonics of a candidate, each relative to the strongest peak and
    // at least weakestPartial: from weakestPartial^6 to 1.
    double harmonicProduct (int bin) const noexcept
    {
        const auto position = bin + TunerPitchEstimator::peakOffset (magnitudes, bin);
        double product = 1.0;

        for (int k = 1; k <= TunerPitchEstimator::harmonics; ++k)
        {
            const auto magnitude = k == 1 ? magnitudes[bin] : harmonicMagnitude (magnitudes, numBins, position, k);
            product *= std::max ((double) magnitude / strongest, weakestPartial);
        }

        return product;
    }
};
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
    const Spectrum spectrum { magnitudes, numBins, magnitudes[lowest + strongestBin (magnitudes + lowest, numBins - lowest)] };
    if (! (spectrum.strongest > 0.0f) || ! std::isfinite (spectrum.strongest))
        return 0.0;

    // The best product wins, unless a candidate an octave, a twelfth or more below it comes close:
    // then the best is that note's harmonic. Only whole fractions of the best count; the sidebands
    // that vibrato puts beside a note have nearly its product too, and must not pull it flat.
    int bestBin = 0;
    double bestProduct = 0.0;
    for (int bin = lowest; bin <= highest; ++bin)
    {
        if (spectrum.isCandidate (bin))
        {
            const auto product = spectrum.harmonicProduct (bin);
            if (product > bestProduct)
            {
                bestProduct = product;
                bestBin = bin;
            }
        }
    }

    if (bestBin == 0)
        return 0.0; // no clear peak: silence or noise

    const auto bestPosition = bestBin + peakOffset (magnitudes, bestBin);
    for (int bin = lowest; bin < bestBin; ++bin)
    {
        if (spectrum.isCandidate (bin) && spectrum.harmonicProduct (bin) * closeProducts >= bestProduct)
        {
            const auto position = bin + peakOffset (magnitudes, bin);
            const auto multiple = std::round (bestPosition / position);
            if (multiple >= 2.0 && std::abs (bestPosition - multiple * position) <= std::max (1.0, multiple / 2.0))
                return binHz * position;
        }
    }

    return binHz * bestPosition;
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
