// JUCE's FFT (under the cabinet convolution and the tuner) must run on FFTW, not on JUCE's own
// fallback, which costs several times as much. FFTW, planned as JUCE plans it, is deterministic:
// if JUCE's engine is FFTW, its transforms are FFTW's bit for bit; the fallback's are not.
#include <juce_dsp/juce_dsp.h>

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Noise in the interleaved layout JUCE's real-only transforms use: n samples, room for n/2 + 1 bins.
std::vector<float> noiseForTransform (int size)
{
    std::vector<float> data ((size_t) size * 2, 0.0f);
    std::mt19937 random ((unsigned) size);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);

    for (int i = 0; i < size; ++i)
        data[(size_t) i] = sample (random);

    return data;
}

// FFTW's own answer, planned the way JUCE plans it: in place, unaligned, estimated.
std::vector<float> fftwRealForward (std::vector<float> data, int size)
{
    auto* complexData = reinterpret_cast<fftwf_complex*> (data.data());
    auto plan = fftwf_plan_dft_r2c_1d (size, data.data(), complexData, FFTW_UNALIGNED | FFTW_ESTIMATE);
    fftwf_execute_dft_r2c (plan, data.data(), complexData);
    fftwf_destroy_plan (plan);
    return data;
}

std::vector<float> fftwRealInverse (std::vector<float> data, int size)
{
    auto* complexData = reinterpret_cast<fftwf_complex*> (data.data());
    auto plan = fftwf_plan_dft_c2r_1d (size, complexData, data.data(), FFTW_UNALIGNED | FFTW_ESTIMATE);
    fftwf_execute_dft_c2r (plan, complexData, data.data());
    fftwf_destroy_plan (plan);
    return data;
}

class FftBackend : public ::testing::TestWithParam<int>
{
};
} // namespace

// The convolution's partition sizes at the usual block sizes, and the tuner's order 16.
INSTANTIATE_TEST_SUITE_P (Orders, FftBackend, ::testing::Values (7, 8, 9, 10, 11, 16));

TEST_P (FftBackend, JuceTransformsAreFftwsBitForBit)
{
    const int order = GetParam();
    const int size = 1 << order;
    const int usedFloats = size + 2; // bins 0 .. n/2, re and im
    juce::dsp::FFT fft (order);

    auto forward = noiseForTransform (size);
    const auto expectedForward = fftwRealForward (forward, size);
    fft.performRealOnlyForwardTransform (forward.data(), true);
    EXPECT_EQ (std::memcmp (forward.data(), expectedForward.data(), sizeof (float) * (size_t) usedFloats), 0);

    // The inverse: FFTW's unnormalised result, which JUCE scales by 1/n.
    auto inverse = expectedForward;
    auto expectedInverse = fftwRealInverse (inverse, size);
    for (int i = 0; i < size; ++i)
        expectedInverse[(size_t) i] *= 1.0f / (float) size;

    fft.performRealOnlyInverseTransform (inverse.data());
    EXPECT_EQ (std::memcmp (inverse.data(), expectedInverse.data(), sizeof (float) * (size_t) size), 0);
}
