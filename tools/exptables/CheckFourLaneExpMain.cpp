// check_four_lane_exp: compares FourLaneExp with libm over every float (all 2^32 bit patterns)
// and over 2^32 doubles, and prints how many results differ in any bit. It takes about a
// minute, which is why the test suite only samples the same ranges.
#include "modules/FourLaneExp.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
template <typename Float, typename Bits>
Float fromBits (Bits bits)
{
    static_assert (sizeof (Float) == sizeof (Bits));
    Float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}
} // namespace

int main()
{
    if (! FourLaneExp::available())
    {
        std::printf ("The four-lane exponentials are not used on this machine (no AVX2 and FMA, or libm differs).\n");
        return 1;
    }

    constexpr long long all = (long long) 1 << 32, half = all / 2;

    const auto singles = FourLaneExp::mismatchesWithLibm<float> (all, [] (long long i) {
        return fromBits<float> ((std::uint32_t) i);
    });
    std::printf ("expf: %lld of %lld floats differ from libm\n", singles, all);

    // Half evenly over the derivative's range -1..21, half bit patterns of every sign and exponent.
    const auto doubles = FourLaneExp::mismatchesWithLibm<double> (all, [] (long long i) {
        if (i < half)
            return -1.0 + 22.0 * (double) i / (double) half;

        return fromBits<double> ((std::uint64_t) (i - half) * 0x200000001ull);
    });
    std::printf ("exp: %lld of %lld doubles differ from libm\n", doubles, all);

    return singles == 0 && doubles == 0 ? 0 : 1;
}
