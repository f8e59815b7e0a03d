#include "modules/FourLaneExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

// The four-lane exponentials must give libm's bits for every argument. tools/exptables'
// check_four_lane_exp compares every one of the 2^32 floats; these tests cover every float the
// clipper's residual can produce in practice and a dense sample of everything else.
namespace
{
bool cpuHasAvx2AndFma()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

float floatFromBits (std::uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

double doubleFromBits (std::uint64_t bits)
{
    double value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

class FourLaneExpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! FourLaneExp::available())
            GTEST_SKIP() << "no vector path on this machine";
    }
};
} // namespace

TEST (FourLaneExp, IsUsedWhereverTheCpuHasAvx2AndFma)
{
    // Where the CPU has the instructions, the start-up comparison with libm must have passed:
    // otherwise the tables, the constants or the order of operations differ from this libm's.
    EXPECT_EQ (FourLaneExp::available(), cpuHasAvx2AndFma());
    EXPECT_EQ (FourLaneExp::agreesWithLibm(), FourLaneExp::available());
}

TEST_F (FourLaneExpTest, SingleGivesExpfsBitsForEveryFloatFromAHalfTo32)
{
    // The residual's arguments V * k lie in about 0..20.2 (V ends near 0 only for tiny inputs):
    // every float of the five binades from 0.5 to 32, both signs.
    const std::uint32_t first = 0x3f000000u, count = 0x42000000u - first;
    EXPECT_EQ (FourLaneExp::mismatchesWithLibm<float> (count, [&] (long long i) { return floatFromBits (first + (std::uint32_t) i); }), 0);
    EXPECT_EQ (FourLaneExp::mismatchesWithLibm<float> (count, [&] (long long i) { return -floatFromBits (first + (std::uint32_t) i); }), 0);
}

TEST_F (FourLaneExpTest, SingleGivesExpfsBitsAcrossEveryBitPattern)
{
    // Every 251st bit pattern: all exponents, tiny and huge values, infinities and NaNs.
    EXPECT_EQ (FourLaneExp::mismatchesWithLibm<float> (((long long) 1 << 32) / 251, [] (long long i) {
                   return floatFromBits ((std::uint32_t) (i * 251));
               }),
               0);
}

TEST_F (FourLaneExpTest, DoubleGivesExpsBitsOnADenseSweep)
{
    // The derivative's arguments, densely, then random bit patterns of every exponent.
    constexpr long long steps = 1 << 22;
    EXPECT_EQ (FourLaneExp::mismatchesWithLibm<double> (steps, [] (long long i) { return -1.0 + 22.0 * (double) i / (double) steps; }), 0);

    std::mt19937_64 random (3);
    EXPECT_EQ (FourLaneExp::mismatchesWithLibm<double> (1 << 22, [&] (long long) { return doubleFromBits (random()); }), 0);

    std::uniform_real_distribution<double> nearTheRange (-800.0, 800.0);
    EXPECT_EQ (FourLaneExp::mismatchesWithLibm<double> (1 << 20, [&] (long long) { return nearTheRange (random); }), 0);
}
