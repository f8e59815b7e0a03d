#include "modules/DiodeClipper.h"

#include "modules/FourLaneExp.h"
#include "modules/FourLaneExpKernels.h"

#include <cstring>

#if defined(__GLIBC__) && defined(__x86_64__)
 #include <dlfcn.h>
#endif

namespace
{
double standardExp (double x) { return std::exp (x); }

#if defined(__GLIBC__) && defined(__x86_64__)
// glibc's exp() is a thin wrapper that calls its exponential kernel and then checks the result
// only to set errno on overflow; the same kernel (chosen for this CPU the same way) is exported
// as __exp_finite. Calling it directly saves about a third of each call, and the clipper makes
// one such call per Newton step. It is used only if it gives exp()'s values bit for bit.
DiodeClipper::ExpFunction findExpKernel() noexcept
{
    using Function = double (*) (double);
    auto* kernel = reinterpret_cast<Function> (dlvsym (RTLD_DEFAULT, "__exp_finite", "GLIBC_2.15"));

    if (kernel == nullptr)
        return nullptr;

    for (double x = -40.0; x <= 40.0; x += 0.0137)
    {
        const double expected = std::exp (x), actual = kernel (x);

        if (std::memcmp (&expected, &actual, sizeof (double)) != 0)
            return nullptr;
    }

    return kernel;
}
#else
DiodeClipper::ExpFunction findExpKernel() noexcept { return nullptr; }
#endif
} // namespace

DiodeClipper::ExpFunction DiodeClipper::fastestExactExp() noexcept
{
    static const ExpFunction chosen = [] {
        const auto kernel = findExpKernel();
        return kernel != nullptr ? kernel : &standardExp;
    }();

    return chosen;
}

namespace
{
// The look-up takes the dynamic loader's lock: done while the program starts, never on the
// audio thread where the first solve may happen.
[[maybe_unused]] const auto expChosenAtStartup = DiodeClipper::fastestExactExp();
} // namespace

DiodeClipper::DiodeClipper (double R1, double R2, double Is, double Vt, double n, double precisionToUse) noexcept
    : c (R1 * Is),
      m (R1 / R2 + 1.0),
      k (1.0 / (Vt * n)),
      d (k * c),
      precision (precisionToUse),
      // At V = 1 the exponent V * k is k itself, and m * V is m.
      residualAtOneWithoutB (c * (double) std::exp ((float) k) + m),
      derivativeAtOne (d * std::exp (k) + m),
      fourLanesAsVectors (FourLaneExp::available())
{
}

#if TARNWICK_FOUR_LANE_EXP
namespace
{
struct CircuitConstants
{
    double c, m, k, d, precision, residualAtOneWithoutB, derivativeAtOne;
};

TARNWICK_TARGET_AVX2_FMA __m256d allLanesIf (bool condition) noexcept
{
    return _mm256_castsi256_pd (_mm256_set1_epi64x (condition ? -1 : 0));
}

// DiodeClipper::residualTooLarge in four lanes: (float) (|f| * precision) >= 1.5f, false for NaN.
TARNWICK_TARGET_AVX2_FMA __m256d residualsTooLarge (__m256d f, __m256d precision) noexcept
{
    const auto magnitude = _mm256_andnot_pd (_mm256_set1_pd (-0.0), f);
    const auto scaled = _mm256_cvtpd_ps (_mm256_mul_pd (magnitude, precision));
    const auto tooLarge = _mm_cmp_ps (scaled, _mm_set1_ps (1.5f), _CMP_GE_OQ);
    return _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (_mm_castps_si128 (tooLarge)));
}

// DiodeClipper::solveLanesInterleaved with the lanes in vector registers, four to a group: every
// lane does the same operations in the same order, so each result keeps every bit. A lane that
// has stopped keeps its values while the others go on. Two differences of timing only: the
// derivative's exponential is taken beside the residual's (both need only V; a lane that stops
// does not use it), and several groups of four run together, so that one group's long chain of
// dependent operations overlaps another's.
template <int groups>
TARNWICK_TARGET_AVX2_FMA void solveLanesAsVectors (const CircuitConstants& circuit, const double* input,
                                                   double* output, int maxNewtonSteps) noexcept
{
    const auto one = _mm256_set1_pd (1.0), signBit = _mm256_set1_pd (-0.0), allLanes = allLanesIf (true);
    const auto c = _mm256_set1_pd (circuit.c), m = _mm256_set1_pd (circuit.m), k = _mm256_set1_pd (circuit.k);
    const auto d = _mm256_set1_pd (circuit.d), precision = _mm256_set1_pd (circuit.precision);
    constexpr auto n = (std::size_t) groups;
    __m256d s[n], b[n], f[n], V[n], running[n], result[n];
    int anyRunning = 0;

    for (int g = 0; g < groups; ++g)
    {
        const auto x = _mm256_loadu_pd (input + 4 * g);
        s[g] = _mm256_blendv_pd (_mm256_set1_pd (-1.0), one, _mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_GT_OQ));
        b[g] = _mm256_add_pd (_mm256_mul_pd (_mm256_set1_pd (2.0), _mm256_andnot_pd (signBit, x)), c);
        f[g] = _mm256_sub_pd (_mm256_set1_pd (circuit.residualAtOneWithoutB), b[g]);
        running[g] = _mm256_and_pd (_mm256_cmp_pd (f[g], _mm256_setzero_pd(), _CMP_NLT_UQ),
                                    residualsTooLarge (f[g], precision));
        result[g] = s[g];
        V[g] = _mm256_blendv_pd (one, _mm256_sub_pd (one, _mm256_div_pd (f[g], _mm256_set1_pd (circuit.derivativeAtOne))),
                                 running[g]);
        anyRunning |= _mm256_movemask_pd (running[g]);
    }

    for (int step = 1; anyRunning != 0; ++step)
    {
        const auto lastStep = allLanesIf (step >= maxNewtonSteps);
        anyRunning = 0;

        for (int g = 0; g < groups; ++g)
        {
            const auto Vk = _mm256_mul_pd (V[g], k);
            const auto E = _mm256_cvtps_pd (FourLaneExpKernels::expf (_mm256_cvtpd_ps (Vk)));
            const auto derivative = _mm256_add_pd (_mm256_mul_pd (d, FourLaneExpKernels::exp (Vk)), m);
            f[g] = _mm256_blendv_pd (f[g], _mm256_sub_pd (_mm256_add_pd (_mm256_mul_pd (c, E), _mm256_mul_pd (m, V[g])), b[g]),
                                     running[g]);

            const auto stop = _mm256_or_pd (_mm256_xor_pd (residualsTooLarge (f[g], precision), allLanes), lastStep);
            result[g] = _mm256_blendv_pd (result[g], _mm256_mul_pd (s[g], V[g]), _mm256_and_pd (running[g], stop));
            running[g] = _mm256_andnot_pd (stop, running[g]);
            V[g] = _mm256_blendv_pd (V[g], _mm256_sub_pd (V[g], _mm256_div_pd (f[g], derivative)), running[g]);
            anyRunning |= _mm256_movemask_pd (running[g]);
        }
    }

    for (int g = 0; g < groups; ++g)
        _mm256_storeu_pd (output + 4 * g, result[g]);
}
} // namespace
#endif

void DiodeClipper::solveGroupsOfFour (const double* x, double* result, int groups) const noexcept
{
#if TARNWICK_FOUR_LANE_EXP
    if (fourLanesAsVectors)
    {
        const CircuitConstants circuit { c, m, k, d, precision, residualAtOneWithoutB, derivativeAtOne };

        switch (groups)
        {
            case 1: return solveLanesAsVectors<1> (circuit, x, result, maxNewtonSteps);
            case 2: return solveLanesAsVectors<2> (circuit, x, result, maxNewtonSteps);
            case 3: return solveLanesAsVectors<3> (circuit, x, result, maxNewtonSteps);
            default: return solveLanesAsVectors<4> (circuit, x, result, maxNewtonSteps);
        }
    }
#endif

    switch (groups)
    {
        case 1: return solveLanesInterleaved<4> (x, result);
        case 2: return solveLanesInterleaved<8> (x, result);
        case 3: return solveLanesInterleaved<12> (x, result);
        default: return solveLanesInterleaved<16> (x, result);
    }
}

const DiodeClipper& DiodeClipper::standard() noexcept
{
    namespace circuit = DiodeClipperCircuit;
    static const DiodeClipper clipper (circuit::seriesOhms, circuit::loadOhms, circuit::saturationAmps,
                                       circuit::thermalVolts, circuit::idealityFactor, circuit::precision);
    return clipper;
}

double solveDiodeClipper (double x, double R1, double R2, double Is, double Vt, double n, double precision)
{
    return DiodeClipper (R1, R2, Is, Vt, n, precision).solve (x);
}

double solveDiodeClipper (double x, double R1, double R2, double Is, double Vt, double n, double precision,
                          int& newtonSteps)
{
    return DiodeClipper (R1, R2, Is, Vt, n, precision).solve (x, newtonSteps);
}
