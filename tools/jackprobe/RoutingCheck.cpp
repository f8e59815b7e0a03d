#include "jackprobe/RoutingCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
double rms (const std::vector<float>& x, ProbeSchedule::Window w)
{
    double sum = 0.0;
    for (auto i = w.begin; i < w.end; ++i)
        sum += (double) x[i] * x[i];
    return w.end > w.begin ? std::sqrt (sum / (double) (w.end - w.begin)) : 0.0;
}

double correlationOf (const std::vector<float>& a, const std::vector<float>& b, ProbeSchedule::Window w)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (auto i = w.begin; i < w.end; ++i)
    {
        ab += (double) a[i] * b[i];
        aa += (double) a[i] * a[i];
        bb += (double) b[i] * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt (aa * bb) : 0.0;
}

std::string format (const char* pattern, double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), pattern, value);
    return text;
}
} // namespace

RoutingCheck RoutingCheck::judge (const ProbeSchedule& schedule, const std::vector<float>& out1, const std::vector<float>& out2)
{
    RoutingCheck check;
    const std::vector<float>* outs[] = { &out1, &out2 };

    for (const auto* out : outs)
        for (float s : *out)
        {
            if (! std::isfinite (s))
                ++check.nonFiniteSamples;
            else
                check.peak = std::max (check.peak, (double) std::abs (s));
        }

    for (int ch = 0; ch < 2; ++ch)
        check.carriedRms[ch] = rms (*outs[ch], schedule.carried);
    check.correlation = correlationOf (out1, out2, schedule.carried);
    check.ignoredRms = std::max (rms (out1, schedule.ignored), rms (out2, schedule.ignored));

    if (check.nonFiniteSamples > 0)
        check.faults.push_back (std::to_string (check.nonFiniteSamples) + " output samples are NaN or infinite");

    for (int ch = 0; ch < 2; ++ch)
        if (! (check.carriedRms[ch] > minCarriedRms))
            check.faults.push_back ("out_" + std::to_string (ch + 1) + " is silent while the second input plays (RMS "
                                    + format ("%.3g", check.carriedRms[ch]) + ")");

    const auto louder = std::max (check.carriedRms[0], check.carriedRms[1]);
    const auto quieter = std::min (check.carriedRms[0], check.carriedRms[1]);
    if (louder > minCarriedRms)
    {
        if (check.correlation < minCorrelation)
            check.faults.push_back ("the two outputs differ (correlation " + format ("%.4f", check.correlation) + ")");
        if (quieter < louder * (1.0 - maxLevelMismatch))
            check.faults.push_back ("the two outputs differ in level (" + format ("%.3g", check.carriedRms[0]) + " vs "
                                    + format ("%.3g", check.carriedRms[1]) + ")");
        if (check.ignoredRms > maxIgnoredRatio * quieter)
            check.faults.push_back ("the first input reaches the outputs (RMS " + format ("%.3g", check.ignoredRms)
                                    + " against " + format ("%.3g", quieter) + " carried)");
    }

    check.passed = check.faults.empty();
    return check;
}

std::string RoutingCheck::summary() const
{
    const auto quieter = std::min (carriedRms[0], carriedRms[1]);
    std::string text = "second input carried: RMS out_1 " + format ("%.4f", carriedRms[0]) + ", out_2 "
                       + format ("%.4f", carriedRms[1]) + ", correlation " + format ("%.6f", correlation)
                       + "; first input ignored: RMS " + format ("%.3g", ignoredRms);
    if (quieter > 0.0)
        text += ignoredRms > 0.0 ? format (" (%.1f dB below)", 20.0 * std::log10 (quieter / ignoredRms)) : " (digital silence)";
    text += "; peak " + format ("%.3f", peak);
    return text;
}
