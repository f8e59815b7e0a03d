#include "modules/FourLaneExp.h"

#include "modules/FourLaneExpKernels.h"

#include <cmath>
#include <cstring>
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

template <typename Float>
bool sameBits (Float a, Float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (Float)) == 0;
}

// Four arguments at a time through the vector function, each compared with libm's own value.
template <typename Float, typename Arguments>
bool agreesOn (Arguments&& nextArgument, int count) noexcept
{
    for (int i = 0; i < count; i += 4)
    {
        Float x[4], y[4];

        for (int lane = 0; lane < 4; ++lane)
            x[lane] = nextArgument (i + lane);

        if constexpr (sizeof (Float) == sizeof (double))
            FourLaneExp::exp (x, y);
        else
            FourLaneExp::expf (x, y);

        for (int lane = 0; lane < 4; ++lane)
            if (! sameBits (y[lane], (Float) std::exp (x[lane])))
                return false;
    }

    return true;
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
    return agreesOn<float> ([] (int i) { return -30.0f + (float) i * 0.00371f; }, 32768)
        && agreesOn<float> ([] (int i) { return -103.0f + (float) i * 0.0537f; }, 4096)
        && agreesOn<float> ([&] (int i) { return oddFloats[i % 12]; }, 12)
        && agreesOn<double> ([] (int i) { return -30.0 + (double) i * 0.000931; }, 65536)
        && agreesOn<double> ([] (int i) { return -745.0 + (double) i * 0.7213; }, 2048)
        && agreesOn<double> ([&] (int i) { return oddDoubles[i % 16]; }, 16);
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
