// check_four_lane_exp: compares FourLaneExp with libm over every float (all 2^32 bit patterns)
// and over a dense sweep of doubles, and prints how many results differ in any bit. It takes a
// few tens of seconds, which is why the test suite only samples the same ranges.
#include "modules/FourLaneExp.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
template <typename Float>
bool sameBits (Float a, Float b)
{
    return std::memcmp (&a, &b, sizeof (Float)) == 0;
}

long long floatMismatches()
{
    long long mismatches = 0;

    for (std::uint64_t base = 0; base < ((std::uint64_t) 1 << 32); base += 4)
    {
        float x[4], y[4];

        for (int lane = 0; lane < 4; ++lane)
        {
            const auto bits = (std::uint32_t) (base + (std::uint64_t) lane);
            std::memcpy (&x[lane], &bits, sizeof (float));
        }

        FourLaneExp::expf (x, y);

        for (int lane = 0; lane < 4; ++lane)
            if (! sameBits (y[lane], std::exp (x[lane])) && ++mismatches <= 10)
                std::printf ("  expf (%a): %a, libm %a\n", (double) x[lane], (double) y[lane], (double) std::exp (x[lane]));
    }

    return mismatches;
}

// 2^32 arguments: 2^31 evenly over the derivative's range -1..21, and 2^31 bit patterns spread
// over every exponent and sign.
long long doubleMismatches()
{
    constexpr long long half = (long long) 1 << 31;
    long long mismatches = 0;

    for (long long base = 0; base < 2 * half; base += 4)
    {
        double x[4], y[4];

        for (int lane = 0; lane < 4; ++lane)
        {
            const long long i = base + lane;

            if (i < half)
            {
                x[lane] = -1.0 + 22.0 * (double) i / (double) half;
            }
            else
            {
                const auto bits = (std::uint64_t) (i - half) * 0x200000001ull; // odd stride: every top bit pattern
                std::memcpy (&x[lane], &bits, sizeof (double));
            }
        }

        FourLaneExp::exp (x, y);

        for (int lane = 0; lane < 4; ++lane)
            if (! sameBits (y[lane], std::exp (x[lane])) && ++mismatches <= 10)
                std::printf ("  exp (%a): %a, libm %a\n", x[lane], y[lane], std::exp (x[lane]));
    }

    return mismatches;
}
} // namespace

int main()
{
    if (! FourLaneExp::available())
    {
        std::printf ("The four-lane exponentials are not used on this machine (no AVX2 and FMA, or libm differs).\n");
        return 1;
    }

    const auto singles = floatMismatches();
    std::printf ("expf: %lld of 4294967296 floats differ from libm\n", singles);
    const auto doubles = doubleMismatches();
    std::printf ("exp: %lld of 4294967296 doubles differ from libm\n", doubles);
    return singles == 0 && doubles == 0 ? 0 : 1;
}
