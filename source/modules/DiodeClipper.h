#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

// The clipper both distortion modules share: a source of 2|x| volts drives, through R1, a node
// loaded by R2 and a diode to ground (Shockley law with Is, Vt, n). Returns the node voltage with
// the sign of x, always within -1..1. The values are the program's sound: every rounding below
// (single-precision exponential in the residual, double in the derivative, the float stop test)
// is deliberate and must not be "cleaned up".
double solveDiodeClipper (double x, double R1, double R2, double Is, double Vt, double n, double precision);

// The same, also telling how many Newton steps were applied (0 when it returned +-1 at once).
double solveDiodeClipper (double x, double R1, double R2, double Is, double Vt, double n, double precision,
                          int& newtonSteps);

// The circuit both callers pass. Is, Vt and n are single-precision values widened to double.
namespace DiodeClipperCircuit
{
constexpr double seriesOhms = 1000.0;
constexpr double loadOhms = 1000.0;
constexpr double saturationAmps = (double) 4.352e-9f;
constexpr double thermalVolts = (double) 0.026f;
constexpr double idealityFactor = (double) 1.906f;
constexpr double precision = 100.0;
} // namespace DiodeClipperCircuit

// The solver with its per-circuit constants worked out once, for the per-sample hot path.
// Gives bit for bit what solveDiodeClipper gives for the same circuit.
class DiodeClipper
{
public:
    DiodeClipper (double R1, double R2, double Is, double Vt, double n, double precision) noexcept;

    // The circuit of DiodeClipperCircuit.
    static const DiodeClipper& standard() noexcept;

    double solve (double x) const noexcept
    {
        int unused = 0;
        return solveCounting<false> (x, unused);
    }

    double solve (double x, int& newtonSteps) const noexcept { return solveCounting<true> (x, newtonSteps); }

    // Solves `lanes` independent inputs side by side. One input's Newton steps form a long serial
    // chain of libm calls; interleaving several chains lets the core overlap them. Each lane does
    // exactly the arithmetic of solve(), so results are identical. 4, 8, 12 or 16 lanes run as
    // vectors where the CPU allows (FourLaneExp), with the very same arithmetic; with more lanes
    // more work overlaps (the preamplifier solves 16 samples at once).
    template <int lanes>
    void solveLanes (const double* x, double* result) const noexcept
    {
        if constexpr (lanes % 4 == 0 && lanes <= 4 * maxGroupsOfFour)
            solveGroupsOfFour (x, result, lanes / 4);
        else
            solveLanesInterleaved<lanes> (x, result);
    }

    // The last input solved and its result. A closed noise gate feeds the clipper long runs of
    // exact zeros (and its second stage a constant); the solver is a pure function, so a repeat
    // of the same input need not be solved again.
    struct LastSolved
    {
        double input = std::numeric_limits<double>::quiet_NaN(); // NaN equals nothing
        double result = 0.0;
    };

    // solveLanes, answering at once when every lane repeats the last input solved.
    template <int lanes>
    void solveLanes (const double* x, double* result, LastSolved& last) const noexcept
    {
        bool allRepeat = true;

        for (int i = 0; i < lanes; ++i)
            allRepeat = allRepeat && x[i] == last.input; // -0 == +0, and both give the same result

        if (allRepeat)
        {
            for (int i = 0; i < lanes; ++i)
                result[i] = last.result;

            return;
        }

        solveLanes<lanes> (x, result);
        last = { x[lanes - 1], result[lanes - 1] };
    }

    // More steps than any sane circuit needs (the program's circuit needs at most 11); only a
    // nonsensical constant (an infinite precision, say) could otherwise keep the loop going.
    static constexpr int maxNewtonSteps = 1000;

    // std::exp, or the very same function reached without its errno wrapper (DiodeClipper.cpp).
    using ExpFunction = double (*) (double);
    static ExpFunction fastestExactExp() noexcept;

private:
    template <int lanes>
    void solveLanesInterleaved (const double* x, double* result) const noexcept;

    // 4 * groups lanes, as vectors where the CPU allows, else interleaved (DiodeClipper.cpp).
    static constexpr int maxGroupsOfFour = 4;
    void solveGroupsOfFour (const double* x, double* result, int groups) const noexcept;

    // The iteration stops once roundf (|f| * precision) <= 1. For the single-precision value q
    // that is q < 1.5 (halves round away from zero); a NaN residual fails the test and stops too.
    bool residualTooLarge (double f) const noexcept { return (float) (std::fabs (f) * precision) >= 1.5f; }

    double residual (double V, double b) const noexcept
    {
        const auto E = (double) std::exp ((float) (V * k)); // single-precision on purpose
        return c * E + m * V - b;
    }

    double derivative (double V) const noexcept { return d * exponential (V * k) + m; }

    template <bool countSteps>
    double solveCounting (double x, int& newtonSteps) const noexcept
    {
        const double s = x > 0 ? 1.0 : -1.0; // +0, -0 and NaN all give -1
        const double b = 2.0 * std::fabs (x) + c;
        double f = residualAtOneWithoutB - b;

        if constexpr (countSteps)
            newtonSteps = 0;

        if (f < 0) // the root lies above 1: the input is that large (or infinite)
            return s;

        if (! residualTooLarge (f))
            return s;

        // The derivative only matters when a step is taken, so it is evaluated after the stop test.
        double V = 1.0 - f / derivativeAtOne;

        for (int step = 1;; ++step)
        {
            if constexpr (countSteps)
                newtonSteps = step;

            f = residual (V, b);

            if (! residualTooLarge (f) || step >= maxNewtonSteps)
                return s * V; // the last tested V: the step from the final residual is not applied

            V -= f / derivative (V);
        }
    }

    ExpFunction exponential = fastestExactExp();
    double c;         // R1 * Is
    double m;         // R1 / R2 + 1
    double k;         // 1 / (Vt * n)
    double d;         // k * c
    double precision;
    double residualAtOneWithoutB; // c * E(k) + m: the residual at V = 1 plus b
    double derivativeAtOne;       // d * exp(k) + m
    bool fourLanesAsVectors;      // FourLaneExp::available(), decided at start-up
};

template <int lanes>
void DiodeClipper::solveLanesInterleaved (const double* x, double* result) const noexcept
{
    static_assert (lanes > 0);

    constexpr auto n = (std::size_t) lanes;
    double s[n], b[n], V[n], f[n];
    bool running[n];
    bool anyRunning = false;

    for (int i = 0; i < lanes; ++i)
    {
        s[i] = x[i] > 0 ? 1.0 : -1.0;
        b[i] = 2.0 * std::fabs (x[i]) + c;
        f[i] = residualAtOneWithoutB - b[i];
        running[i] = ! (f[i] < 0) && residualTooLarge (f[i]);
        result[i] = s[i];
        V[i] = running[i] ? 1.0 - f[i] / derivativeAtOne : 1.0;
        anyRunning = anyRunning || running[i];
    }

    for (int step = 1; anyRunning; ++step)
    {
        anyRunning = false;

        for (int i = 0; i < lanes; ++i)
        {
            if (! running[i])
                continue;

            f[i] = residual (V[i], b[i]);

            if (! residualTooLarge (f[i]) || step >= maxNewtonSteps)
            {
                result[i] = s[i] * V[i];
                running[i] = false;
                continue;
            }

            V[i] -= f[i] / derivative (V[i]);
            anyRunning = true;
        }
    }
}
