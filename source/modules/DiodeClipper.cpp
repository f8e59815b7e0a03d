#include "modules/DiodeClipper.h"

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
      derivativeAtOne (d * std::exp (k) + m)
{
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
