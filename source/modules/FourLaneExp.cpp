#include "modules/FourLaneExp.h"

#include "modules/FourLaneExpKernels.h"

#include <limits>

#if TARNWICK_FOUR_LANE_EXP
namespace
{
TARNWICK_TARGET_AVX2_FMA void expOfFour (const double* x, double* out) noexcept
{
    _mm256_storeu_pd (out, FourLaneExpKernels::exp (_mm256_loadu_pd (x)));
}

TARNWICK_TARGET_AVX2_FMA void expfOfFour (const float* x, float* out) noexcept
{
    _mm_storeu_ps (out, FourLaneExpKernels::expf (_mm_loadu_ps (x)));
}
} // namespace

void FourLaneExp::exp (const double* x, double* out) noexcept { expOfFour (x, out); }

void FourLaneExp::expf (const float* x, float* out) noexcept { expfOfFour (x, out); }
#else
void FourLaneExp::exp (const double* x, double* out) noexcept
{
    for (int i = 0; i < 4; ++i)
        out[i] = std::exp (x[i]);
}

void FourLaneExp::expf (const float* x, float* out) noexcept
{
    for (int i = 0; i < 4; ++i)
        out[i] = std::exp (x[i]);
}
#endif

namespace
{
bool cpuHasTheInstructions() noexcept
{
#if TARNWICK_FOUR_LANE_EXP
    __builtin_cpu_init(); // may run before the compiler's own initialiser: static initialisation
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}
} // namespace

bool FourLaneExp::agreesWithLibm() noexcept
{
    if (! cpuHasTheInstructions())
        return false;

    constexpr float floatInf = std::numeric_limits<float>::infinity();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const float oddFloats[] = { 0.0f, -0.0f, floatInf, -floatInf, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::denorm_min(), 88.0f, 88.7f, 89.0f, -87.5f, -104.0f, -110.0f };
    const double oddDoubles[] = { 0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 0x1p-60, -0x1p-60,
                                  0x1p-54, 511.9, 512.0, 709.0, 710.0, -708.0, -745.0, -746.0, 1e-320 };

    // Every table entry and both polynomials over the clipper's arguments (about 0..20.2) and
    // far beyond; then the edges of the main range and the values that bypass it.
    return mismatchesWithLibm<float> (32768, [] (long long i) { return -30.0f + (float) i * 0.00371f; }) == 0
        && mismatchesWithLibm<float> (4096, [] (long long i) { return -103.0f + (float) i * 0.0537f; }) == 0
        && mismatchesWithLibm<float> (12, [&] (long long i) { return oddFloats[i]; }) == 0
        && mismatchesWithLibm<double> (65536, [] (long long i) { return -30.0 + (double) i * 0.000931; }) == 0
        && mismatchesWithLibm<double> (2048, [] (long long i) { return -745.0 + (double) i * 0.7213; }) == 0
        && mismatchesWithLibm<double> (16, [&] (long long i) { return oddDoubles[i]; }) == 0;
}

bool FourLaneExp::available() noexcept
{
    static const bool agrees = agreesWithLibm();
    return agrees;
}

namespace
{
// Decided while the program starts, not on the audio thread where the first solve may happen.
[[maybe_unused]] const bool decidedAtStartup = FourLaneExp::available();
} // namespace
