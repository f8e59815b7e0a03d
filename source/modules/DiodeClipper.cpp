#include "modules/DiodeClipper.h"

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
