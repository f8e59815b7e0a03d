/*
 * Tests the diode clipper's Newton solver against a literal step-by-step reference and a table of
 * known values. A broad sweep of log-spaced and seeded random inputs checks that the free
 * function, the class's scalar solve and its multi-lane solveLanes all return identical bits and
 * step counts. Further tests pin down exact oddness, saturation at ±1, non-finite inputs,
 * termination under absurd constants and the exactness of the exponential used for the derivative.
 */
#include "modules/DiodeClipper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
namespace circuit = DiodeClipperCircuit;

double solve (double x, int& steps)
{
    // Always passes the standard circuit constants; steps receives the number of Newton updates
    // applied.
    return solveDiodeClipper (x, circuit::seriesOhms, circuit::loadOhms, circuit::saturationAmps, circuit::thermalVolts,
                              circuit::idealityFactor, circuit::precision, steps);
}

double solve (double x)
{
    int steps = 0;
    return solve (x, steps);
}

// The iteration as it is defined, step by step and unoptimised: the derivative taken before the
// stop test, roundf on the scaled residual. The solver's shortcuts must not move a single bit.
double solveAsDefined (double x, int& steps)
{
    const double R1 = circuit::seriesOhms, R2 = circuit::loadOhms, Is = circuit::saturationAmps;
    const double Vt = circuit::thermalVolts, n = circuit::idealityFactor, precision = circuit::precision;

    // Zero and NaN take the negative sign, which is why both zeros give a tiny negative result and
    // NaN gives −1.
    const double s = x > 0 ? 1.0 : -1.0;
    const double c = R1 * Is;
    // With b = 2|x| + c, the residual c·e^(kV) + mV − b is zero at the clipped voltage V.
    const double b = 2 * std::fabs (x) + c;
    const double m = R1 / R2 + 1;
    const double k = 1 / (Vt * n);
    const double d = k * c;
    // The residual's exponential runs in float on a float argument while the derivative's runs in
    // double; the solver must reproduce exactly this mix.
    const auto residual = [&] (double V) { return c * (double) std::exp ((float) (V * k)) + m * V - b; };
    const auto derivative = [&] (double V) { return d * std::exp (V * k) + m; };

    steps = 0;
    // Newton starts at V = 1, the clipping limit.
    double V = 1;
    double f = residual (V);

    // A negative residual at V = 1 means the root lies above 1, so the output saturates at ±1 with
    // zero steps; an infinite x lands here because b is infinite.
    if (f < 0)
        return s;

    for (;;)
    {
        const double step = f / derivative (V);

        // A NaN residual also fails the > test and returns, so a NaN input returns s · 1 = −1 with
        // no steps.
        if (! (std::roundf ((float) (std::fabs (f) * precision)) > 1))
            return s * V;

        // V is updated only after the test passes, so the returned V is the last one tested, not
        // the one a further step would give.
        V = V - step;
        ++steps;
        f = residual (V);
    }
}

// Inputs as the preamplifier's two stages and the overdrive produce them: from the noise floor
// to far past saturation, both signs, log-spaced plus random ones.
std::vector<double> sweepOfInputs()
{
    std::vector<double> inputs;

    // A factor of 1.013 per step covers 1e-7 to 3000 in about 1868 magnitudes, each used with both
    // signs.
    for (double magnitude = 1e-7; magnitude < 3000.0; magnitude *= 1.013)
    {
        inputs.push_back (magnitude);
        inputs.push_back (-magnitude);
    }

    // A fixed seed makes the random inputs the same on every run; exponents from −6 to 3.2 give
    // magnitudes from 1e-6 to about 1585, with alternating signs.
    std::mt19937 random (42);
    std::uniform_real_distribution<double> exponent (-6.0, 3.2);

    for (int i = 0; i < 20000; ++i)
        inputs.push_back ((i % 2 == 0 ? 1.0 : -1.0) * std::pow (10.0, exponent (random)));

    return inputs;
}

struct TableCase
{
    double x;
    double expected;
    int newtonSteps;
};

class DiodeClipperTable : public ::testing::TestWithParam<TableCase>
{
};
} // namespace

// Values are checked to within 1e-3, but the step count must match exactly; saturated inputs take
// no steps.
TEST_P (DiodeClipperTable, GivesTheTabulatedValueAfterTheTabulatedNumberOfSteps)
{
    const auto c = GetParam();
    int steps = -1;
    const double result = solve (c.x, steps);

    EXPECT_NEAR (result, c.expected, 1e-3);
    EXPECT_EQ (steps, c.newtonSteps);
}

INSTANTIATE_TEST_SUITE_P (DiodeClipper, DiodeClipperTable,
                          ::testing::Values (TableCase { 0.01, 0.0100, 11 }, TableCase { 0.5, 0.473, 11 },
                                             TableCase { 1.0, 0.601, 10 }, TableCase { 63.0, 0.851, 6 },
                                             TableCase { 315.0, 0.931, 5 }, TableCase { -63.0, -0.851, 6 },
                                             TableCase { 1264.0, 1.0, 0 }, TableCase { -1264.0, -1.0, 0 },
                                             TableCase { 1e6, 1.0, 0 }));

TEST (DiodeClipper, ZeroOfEitherSignGivesATinyNegativeValue)
{
    // Both zeros take the negative sign and need 11 steps, and their results must be identical.
    for (double zero : { 0.0, -0.0 })
    {
        int steps = 0;
        const double result = solve (zero, steps);
        EXPECT_LT (result, 0.0);
        EXPECT_GT (result, -1e-6);
        EXPECT_EQ (steps, 11);
    }

    EXPECT_EQ (solve (0.0), solve (-0.0));
}

TEST (DiodeClipper, TheLastStepIsNotApplied)
{
    // The exact roots lie lower; these are the last tested voltages.
    EXPECT_NEAR (solve (0.5), 0.4729, 1e-4);
    EXPECT_NEAR (solve (63.0), 0.8508, 1e-4);
}

TEST (DiodeClipper, MatchesTheIterationAsDefinedBitForBit)
{
    const DiodeClipper& clipper = DiodeClipper::standard();
    const auto inputs = sweepOfInputs();
    int mismatches = 0;

    for (size_t i = 0; i + 4 <= inputs.size(); i += 4)
    {
        double fromLanes[4];
        // Inputs go four at a time through solveLanes<4>, and each lane is also solved by the free
        // function and by the class with step counts, all compared with the reference.
        clipper.solveLanes<4> (&inputs[i], fromLanes);

        for (size_t lane = 0; lane < 4; ++lane)
        {
            const double x = inputs[i + lane];
            int expectedSteps = 0, steps = 0, classSteps = 0;
            const double expected = solveAsDefined (x, expectedSteps);
            const double result = solve (x, steps);
            const double fromClass = clipper.solve (x, classSteps);

            if (result != expected || steps != expectedSteps || fromClass != expected || classSteps != expectedSteps
                || fromLanes[lane] != expected)
            {
                // Only the first nine mismatches are reported in detail; the count covers all of
                // them.
                if (++mismatches < 10)
                    ADD_FAILURE() << "x = " << x << ": " << result << " (" << steps << " steps), class " << fromClass
                                  << ", lanes " << fromLanes[lane] << ", defined " << expected << " ("
                                  << expectedSteps << " steps)";
            }
        }
    }

    EXPECT_EQ (mismatches, 0);
}

// Every lane count gives solve()'s bits: two and three lanes interleave, multiples of four run as
// vectors where the CPU allows, in one to four groups of four.
template <int lanes>
int lanesDifferingFromSolve (const std::vector<double>& inputs)
{
    constexpr auto n = (size_t) lanes;
    const DiodeClipper& clipper = DiodeClipper::standard();
    int mismatches = 0;

    for (size_t i = 0; i + n <= inputs.size(); i += n)
    {
        double fromLanes[n];
        clipper.solveLanes<lanes> (&inputs[i], fromLanes);

        for (size_t lane = 0; lane < n; ++lane)
        {
            const double expected = clipper.solve (inputs[i + lane]);
            // memcmp compares bits, so NaN results match when their bits agree and −0.0 differs
            // from 0.0, both of which == would treat otherwise.
            mismatches += std::memcmp (&expected, &fromLanes[lane], sizeof (double)) != 0 ? 1 : 0;
        }
    }

    return mismatches;
}

TEST (DiodeClipper, EveryLaneCountGivesTheSameBits)
{
    // Inputs that stop after different numbers of steps share a call, and saturated, zero and
    // non-finite ones sit among them.
    auto inputs = sweepOfInputs();
    std::mt19937 random (11);
    std::shuffle (inputs.begin(), inputs.end(), random);
    const double specials[] = { 0.0, -0.0, 1264.0, -3000.0, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), 1e-300, -5e-324 };
    for (size_t i = 0; i < std::size (specials); ++i)
        inputs[i * 37 + 5] = specials[i];

    EXPECT_EQ (lanesDifferingFromSolve<2> (inputs), 0);
    EXPECT_EQ (lanesDifferingFromSolve<3> (inputs), 0);
    EXPECT_EQ (lanesDifferingFromSolve<4> (inputs), 0);
    EXPECT_EQ (lanesDifferingFromSolve<8> (inputs), 0);
    EXPECT_EQ (lanesDifferingFromSolve<12> (inputs), 0);
    EXPECT_EQ (lanesDifferingFromSolve<16> (inputs), 0);
}

TEST (DiodeClipper, IsOddAndNeverLeavesMinusOneToOne)
{
    for (double x : sweepOfInputs())
    {
        const double result = solve (x);
        // Oddness must hold exactly, not within a tolerance.
        ASSERT_EQ (solve (-x), -result) << "x = " << x;
        ASSERT_LE (std::fabs (result), 1.0) << "x = " << x;
        // Zero gives a negative result and x > 0 is false for it, so the sign check holds there
        // too.
        ASSERT_EQ (result > 0, x > 0) << "x = " << x;
    }
}

TEST (DiodeClipper, SaturatesExactlyFrom1264AndJustBelowTheLimit)
{
    // Even the largest double saturates without a step because the residual at V = 1 is already
    // negative.
    for (double x : { 1264.0, 1264.001, 1500.0, 1e5, 1e300, std::numeric_limits<double>::max() })
    {
        int steps = -1;
        EXPECT_EQ (solve (x, steps), 1.0) << x;
        EXPECT_EQ (steps, 0) << x;
        EXPECT_EQ (solve (-x), -1.0) << x;
    }

    // Within the tolerance of the limit the first residual is already small enough.
    EXPECT_EQ (solve (1263.895), 1.0);
    EXPECT_LT (solve (1263.5), 1.0);
}

TEST (DiodeClipper, NonFiniteInputsReturnAtOnce)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int steps = -1;

    EXPECT_EQ (solve (inf, steps), 1.0);
    EXPECT_EQ (steps, 0);
    EXPECT_EQ (solve (-inf, steps), -1.0);
    EXPECT_EQ (steps, 0);
    // NaN takes the negative sign and returns −1 without a step, because no comparison with NaN
    // passes.
    EXPECT_EQ (solve (nan, steps), -1.0);
    EXPECT_EQ (steps, 0);
    EXPECT_EQ (solve (-nan, steps), -1.0);

    double lanes[4];
    const double inputs[4] = { nan, inf, -inf, 0.25 };
    // Non-finite lanes must not disturb the finite lane beside them.
    DiodeClipper::standard().solveLanes<4> (inputs, lanes);
    EXPECT_EQ (lanes[0], -1.0);
    EXPECT_EQ (lanes[1], 1.0);
    EXPECT_EQ (lanes[2], -1.0);
    EXPECT_EQ (lanes[3], solve (0.25));
}

TEST (DiodeClipper, NonsenseConstantsStillEnd)
{
    const double inf = std::numeric_limits<double>::infinity();
    int steps = 0;
    int endedByTheStepLimit = 0;

    // An infinite precision can never be met unless a residual is exactly 0: without the step
    // limit most of these inputs would never return.
    for (double x = 1e-3; x < 1000.0; x *= 1.5)
    {
        solveDiodeClipper (x, 1000.0, 1000.0, circuit::saturationAmps, circuit::thermalVolts, circuit::idealityFactor,
                           inf, steps);
        ASSERT_LE (steps, DiodeClipper::maxNewtonSteps);
        endedByTheStepLimit += steps == DiodeClipper::maxNewtonSteps ? 1 : 0;
    }

    // At least one input must have reached the limit, showing the limit, not convergence, ended
    // it.
    EXPECT_GT (endedByTheStepLimit, 0);

    // Load resistance 0 makes m = R1 / 0 + 1 infinite; the solve must still end within the limit.
    solveDiodeClipper (0.3, 1000.0, 0.0, circuit::saturationAmps, circuit::thermalVolts, circuit::idealityFactor,
                       100.0, steps);
    EXPECT_LE (steps, DiodeClipper::maxNewtonSteps);
}

TEST (DiodeClipper, ItsExponentialIsStdExpBitForBit)
{
    // The derivative's exponential may skip libm's errno wrapper; its values must not change.
    const auto exponential = DiodeClipper::fastestExactExp();
    std::mt19937 random (7);
    std::uniform_real_distribution<double> argument (-1.0, 21.0); // V * k stays within about 0..20.2
    int mismatches = 0;

    for (int i = 0; i < 200000; ++i)
    {
        const double x = argument (random);
        const double expected = std::exp (x), actual = exponential (x);
        // Results are compared as bits, so even a difference in the last place counts.
        mismatches += std::memcmp (&expected, &actual, sizeof (double)) != 0 ? 1 : 0;
    }

    EXPECT_EQ (mismatches, 0);
}
