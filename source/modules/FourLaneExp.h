#pragma once

#include <cmath>
#include <cstring>

// exp and expf of four arguments at once, giving exactly the C library's values.
//
// The clipper's Newton steps spend most of their time in libm's exponentials. On x86-64 CPUs
// with AVX2 and FMA, glibc runs its FMA builds of exp and expf: table-driven, every operation
// fixed. The same operations in the same order, four lanes wide, give the very same bits at a
// fraction of four calls. Lanes outside the functions' main range (tiny, huge, non-finite)
// are handed to libm itself.
//
// The vector path is used only where it is known to agree: the CPU must have AVX2 and FMA, and
// a check made once at start-up compares it with this process's libm over the ranges the clipper
// uses and beyond. Anywhere else available() is false and callers use libm one lane at a time.
class FourLaneExp
{
public:
    // True where the four-lane functions may be called: decided once, at start-up.
    static bool available() noexcept;

    // Each out[i] is bit for bit std::exp (x[i]) / std::exp (float x[i]). Only when available().
    static void exp (const double* x, double* out) noexcept;
    static void expf (const float* x, float* out) noexcept;

    // The start-up check, run again on demand (for tests): the CPU has the instructions, and the
    // vector functions match libm on every argument checked.
    static bool agreesWithLibm() noexcept;

    // How many of nextArgument (0) .. nextArgument (count - 1), taken four at a time, get a result
    // that differs in any bit from libm's std::exp of the same type (Float: float or double).
    template <typename Float, typename NextArgument>
    static long long mismatchesWithLibm (long long count, NextArgument&& nextArgument) noexcept
    {
        long long mismatches = 0;

        for (long long first = 0; first < count; first += 4)
        {
            Float x[4], y[4];

            for (int lane = 0; lane < 4; ++lane)
                x[lane] = nextArgument (first + lane < count ? first + lane : count - 1);

            if constexpr (sizeof (Float) == sizeof (double))
                exp (x, y);
            else
                expf (x, y);

            for (int lane = 0; lane < 4 && first + lane < count; ++lane)
            {
                const Float expected = std::exp (x[lane]);
                mismatches += std::memcmp (&expected, &y[lane], sizeof (Float)) != 0 ? 1 : 0;
            }
        }

        return mismatches;
    }
};
