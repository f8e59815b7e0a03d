#pragma once

// The four-lane exponentials themselves, for code compiled for AVX2 and FMA (see FourLaneExp.h).
// Include only from .cpp files, on x86-64; every function here must be called from a function
// carrying the same target attribute, and only after FourLaneExp::available() said yes.
//
// Each step below is one instruction of glibc's FMA build of exp / expf on these machines
// (as its machine code reads): which products are fused into the following add and which are
// not is part of the result, so nothing here may be reordered, fused or split. The library is
// built with -ffp-contract=off so that the compiler fuses nothing on its own.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 #define TARNWICK_FOUR_LANE_EXP 1

 #include "modules/FourLaneExpTables.h"

 #include <cmath>
 #include <immintrin.h>

 // For the functions that call the kernels: they must be compiled for the same instructions.
 #define TARNWICK_TARGET_AVX2_FMA __attribute__ ((target ("avx2,fma")))
 #define TARNWICK_AVX2_FMA TARNWICK_TARGET_AVX2_FMA __attribute__ ((always_inline)) inline

namespace FourLaneExpKernels
{
// The constants are the values that machine code loads (the polynomials are its own fits); the
// tables come from tools/exptables/make_exp_tables.py.
// exp: x = k ln2/128 + r; exp(x) = 2^(k/128) exp(r), exp(r) by a polynomial of degree 5.
namespace doubleConstants
{
constexpr double invLn2N = 0x1.71547652b82fep+7;    // 128 / ln 2
constexpr double shift = 0x1.8p52;                  // rounds z to an integer in the low bits
constexpr double negLn2HiN = -0x1.62e42fefa0000p-8; // -ln 2 / 128, high part
constexpr double negLn2LoN = -0x1.cf79abc9e3b3ap-47; // and the rest
constexpr double c2 = 0x1.ffffffffffdbdp-2;
constexpr double c3 = 0x1.555555555543cp-3;
constexpr double c4 = 0x1.55555cf172b91p-5;
constexpr double c5 = 0x1.1111167a4d017p-7;
// Exponent fields that take the main path: 2^-54 <= |x| < 512.
constexpr long long lowestMainTop = 0x3c9, highestMainTop = 0x407;
} // namespace doubleConstants

// expf: in double, x = k ln2/32 + r; exp(x) = 2^(k/32) (1 + r C2 + r^2 (C1 + r C0)).
namespace singleConstants
{
constexpr double invLn2N = 0x1.71547652b82fep+5; // 32 / ln 2
constexpr double shift = 0x1.8p52;
constexpr double c0 = 0x1.c6af84b912394p-20;
constexpr double c1 = 0x1.ebfce50fac4f3p-13;
constexpr double c2 = 0x1.62e42ff0c52d6p-6;
// Exponent fields (of the float's top 12 bits) that take the main path: |x| < 88.
constexpr int highestMainTop = 0x42a;
} // namespace singleConstants

// Bit mask (one bit per lane) of the lanes whose arguments the main path below does not cover.
TARNWICK_AVX2_FMA int lanesOutsideMainRange (__m256d x)
{
    using namespace doubleConstants;
    const auto top = _mm256_and_si256 (_mm256_srli_epi64 (_mm256_castpd_si256 (x), 52), _mm256_set1_epi64x (0x7ff));
    const auto below = _mm256_cmpgt_epi64 (_mm256_set1_epi64x (lowestMainTop), top);
    const auto above = _mm256_cmpgt_epi64 (top, _mm256_set1_epi64x (highestMainTop));
    return _mm256_movemask_pd (_mm256_castsi256_pd (_mm256_or_si256 (below, above)));
}

TARNWICK_AVX2_FMA int lanesOutsideMainRange (__m128 x)
{
    const auto top = _mm_and_si128 (_mm_srli_epi32 (_mm_castps_si128 (x), 20), _mm_set1_epi32 (0x7ff));
    return _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (top, _mm_set1_epi32 (singleConstants::highestMainTop))));
}

// exp's main path in four lanes; a lane outside the main range gets a meaningless value.
TARNWICK_AVX2_FMA __m256d expMainPath (__m256d x)
{
    using namespace doubleConstants;
    const auto shiftVector = _mm256_set1_pd (shift);

    auto kd = _mm256_fmadd_pd (x, _mm256_set1_pd (invLn2N), shiftVector);
    const auto ki = _mm256_castpd_si256 (kd);
    kd = _mm256_sub_pd (kd, shiftVector);

    auto r = _mm256_fmadd_pd (kd, _mm256_set1_pd (negLn2HiN), x);
    r = _mm256_fmadd_pd (kd, _mm256_set1_pd (negLn2LoN), r);

    // Table entries 2 (k mod 128) and the one after it.
    const auto index = _mm256_slli_epi64 (_mm256_and_si256 (ki, _mm256_set1_epi64x (0x7f)), 1);
    const auto* table = reinterpret_cast<const long long*> (FourLaneExpTables::doubleTable);
    const auto tail = _mm256_castsi256_pd (_mm256_i64gather_epi64 (table, index, 8));
    const auto scaleBits = _mm256_add_epi64 (_mm256_i64gather_epi64 (table + 1, index, 8), _mm256_slli_epi64 (ki, 45));

    const auto p23 = _mm256_fmadd_pd (r, _mm256_set1_pd (c3), _mm256_set1_pd (c2));
    const auto tailPlusR = _mm256_add_pd (r, tail);
    const auto r2 = _mm256_mul_pd (r, r);
    const auto p45 = _mm256_fmadd_pd (r, _mm256_set1_pd (c5), _mm256_set1_pd (c4));
    auto tmp = _mm256_fmadd_pd (p23, r2, tailPlusR);
    const auto r4 = _mm256_mul_pd (r2, r2);
    tmp = _mm256_fmadd_pd (r4, p45, tmp);

    const auto scale = _mm256_castsi256_pd (scaleBits);
    return _mm256_fmadd_pd (scale, tmp, scale);
}

// expf's main path in four lanes; a lane outside the main range gets a meaningless value.
TARNWICK_AVX2_FMA __m128 expfMainPath (__m128 x)
{
    using namespace singleConstants;
    const auto xd = _mm256_cvtps_pd (x);
    const auto invLn2NVector = _mm256_set1_pd (invLn2N);
    const auto shiftVector = _mm256_set1_pd (shift);

    auto kd = _mm256_fmadd_pd (invLn2NVector, xd, shiftVector);
    const auto ki = _mm256_castpd_si256 (kd);
    kd = _mm256_sub_pd (kd, shiftVector);
    const auto r = _mm256_fmsub_pd (invLn2NVector, xd, kd);

    const auto index = _mm256_and_si256 (ki, _mm256_set1_epi64x (0x1f));
    const auto* table = reinterpret_cast<const long long*> (FourLaneExpTables::singleTable);
    const auto scaleBits = _mm256_add_epi64 (_mm256_i64gather_epi64 (table, index, 8), _mm256_slli_epi64 (ki, 47));

    const auto z = _mm256_fmadd_pd (r, _mm256_set1_pd (c0), _mm256_set1_pd (c1));
    const auto r2 = _mm256_mul_pd (r, r);
    auto y = _mm256_fmadd_pd (r, _mm256_set1_pd (c2), _mm256_set1_pd (1.0));
    y = _mm256_fmadd_pd (z, r2, y);
    y = _mm256_mul_pd (y, _mm256_castsi256_pd (scaleBits));
    return _mm256_cvtpd_ps (y);
}

// std::exp of four lanes, bit for bit.
TARNWICK_AVX2_FMA __m256d exp (__m256d x)
{
    auto result = expMainPath (x);

    if (const int outside = lanesOutsideMainRange (x); outside != 0)
    {
        alignas (32) double in[4], out[4];
        _mm256_store_pd (in, x);
        _mm256_store_pd (out, result);

        for (int lane = 0; lane < 4; ++lane)
            if ((outside & (1 << lane)) != 0)
                out[lane] = std::exp (in[lane]);

        result = _mm256_load_pd (out);
    }

    return result;
}

// std::exp (float) of four lanes, bit for bit.
TARNWICK_AVX2_FMA __m128 expf (__m128 x)
{
    auto result = expfMainPath (x);

    if (const int outside = lanesOutsideMainRange (x); outside != 0)
    {
        alignas (16) float in[4], out[4];
        _mm_store_ps (in, x);
        _mm_store_ps (out, result);

        for (int lane = 0; lane < 4; ++lane)
            if ((outside & (1 << lane)) != 0)
                out[lane] = std::exp (in[lane]);

        result = _mm_load_ps (out);
    }

    return result;
}
} // namespace FourLaneExpKernels
#endif
