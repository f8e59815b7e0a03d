#include "support/SpectralPeak.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <complex>
#include <vector>

namespace testing_support
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

class WindowedStretch
{
public:
    WindowedStretch (const float* samples, int count, double rate) : windowed ((size_t) count), sampleRate (rate)
    {
        for (int n = 0; n < count; ++n)
            windowed[(size_t) n] = (0.5 - 0.5 * std::cos (twoPi * n / count)) * samples[n];
    }

    double magnitudeAt (double hz) const
    {
        // The phase turns by a fixed step per sample; it is set afresh every 1024 samples so
        // that the rounding of the repeated turns never builds up.
        const auto step = -twoPi * hz / sampleRate;
        const std::complex<double> turn (std::cos (step), std::sin (step));
        std::complex<double> sum = 0.0, phase = 1.0;

        for (size_t n = 0; n < windowed.size(); ++n)
        {
            if (n % 1024 == 0)
                phase = std::polar (1.0, step * (double) n);
            sum += windowed[n] * phase;
            phase *= turn;
        }

        return std::abs (sum);
    }

private:
    std::vector<double> windowed;
    double sampleRate;
};
} // namespace

double spectralPeakHz (const float* samples, int count, double sampleRate, double nearHz)
{
    const WindowedStretch stretch (samples, count, sampleRate);
    const auto binHz = sampleRate / count;

    // The largest of the magnitudes an eighth of a bin apart, then the peak beside it narrowed
    // down by golden sections: the main lobe is four bins wide, so the peak there is the only one.
    auto bestHz = nearHz;
    auto bestMagnitude = -1.0;
    for (int eighth = -16; eighth <= 16; ++eighth)
    {
        const auto hz = nearHz + eighth * binHz / 8.0;
        const auto magnitude = stretch.magnitudeAt (hz);
        if (magnitude > bestMagnitude)
        {
            bestMagnitude = magnitude;
            bestHz = hz;
        }
    }

    const auto golden = (std::sqrt (5.0) - 1.0) / 2.0;
    auto low = bestHz - binHz / 8.0, high = bestHz + binHz / 8.0;
    while (high - low > 1.0e-4 * binHz)
    {
        const auto lower = high - golden * (high - low), upper = low + golden * (high - low);
        if (stretch.magnitudeAt (lower) > stretch.magnitudeAt (upper))
            high = upper;
        else
            low = lower;
    }

    return 0.5 * (low + high);
}
} // namespace testing_support
