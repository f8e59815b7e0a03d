/*
 * Turns a recording of both outputs into measurements and a pass/fail verdict. judge first scans
 * every sample of both outputs for non-finite values and the peak. It then measures only inside
 * the schedule's two windows: block RMS levels, the share of blocks where the outputs match, and
 * their correlation. Fault messages are appended in a fixed order, and passed is set only when
 * none were raised. summary formats the same numbers into one log line.
 */
#include "jackprobe/RoutingCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Sums squares over the half-open range [begin, end); the caller must keep end within x.
double energy (const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    double sum = 0.0;
    for (auto i = begin; i < end; ++i)
        sum += (double) x[i] * x[i];
    return sum;
}

// The RMS that three blocks in four stay below: robust against a few odd blocks, yet it still
// sees a signal that is present for most of the window.
double blockRmsPercentile75 (const std::vector<float>& x, ProbeSchedule::Window w)
{
    std::vector<double> levels;
    // Only whole blocks are measured, so a trailing partial block is dropped, and a window shorter
    // than one block gives 0.
    for (auto b = w.begin; b + RoutingCheck::blockFrames <= w.end; b += RoutingCheck::blockFrames)
        levels.push_back (std::sqrt (energy (x, b, b + RoutingCheck::blockFrames) / (double) RoutingCheck::blockFrames));
    if (levels.empty())
        return 0.0;

    // With 10 blocks the index is 7, the eighth smallest level. nth_element only partially
    // reorders the local vector, which is all the percentile needs.
    const auto at = levels.begin() + (std::ptrdiff_t) (levels.size() * 3 / 4);
    std::nth_element (levels.begin(), at, levels.end());
    return *at;
}

double shareOfAgreeingBlocks (const std::vector<float>& a, const std::vector<float>& b, ProbeSchedule::Window w)
{
    int blocks = 0, agreeing = 0;
    for (auto start = w.begin; start + RoutingCheck::blockFrames <= w.end; start += RoutingCheck::blockFrames, ++blocks)
    {
        double difference = 0.0;
        for (auto i = start; i < start + RoutingCheck::blockFrames; ++i)
            difference += ((double) a[i] - b[i]) * ((double) a[i] - b[i]);
        const auto louder = std::max (energy (a, start, start + RoutingCheck::blockFrames),
                                      energy (b, start, start + RoutingCheck::blockFrames));
        // A block agrees when its squared difference is at most 1e-4 of the louder block's energy,
        // that is 40 dB down. Two silent blocks give 0 <= 0 and also agree.
        if (difference <= RoutingCheck::maxBlockDifference * louder)
            ++agreeing;
    }
    // An empty window yields a share of 0, which then fails the agreement check.
    return blocks > 0 ? (double) agreeing / blocks : 0.0;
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
    // The correlation is normalised but not mean-removed, and it is 0 when either output is silent
    // over the window.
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
            // Non-finite samples are counted but kept out of the peak.
            if (! std::isfinite (s))
                ++check.nonFiniteSamples;
            else
                check.peak = std::max (check.peak, (double) std::abs (s));
        }

    for (int ch = 0; ch < 2; ++ch)
        check.carriedRms[ch] = blockRmsPercentile75 (*outs[ch], schedule.carried);
    check.agreeingBlockShare = shareOfAgreeingBlocks (out1, out2, schedule.carried);
    check.correlation = correlationOf (out1, out2, schedule.carried);
    // Takes the larger of the two outputs' levels, so a leak into either output counts.
    check.ignoredRms = std::max (blockRmsPercentile75 (out1, schedule.ignored), blockRmsPercentile75 (out2, schedule.ignored));

    if (check.nonFiniteSamples > 0)
        check.faults.push_back (std::to_string (check.nonFiniteSamples) + " output samples are NaN or infinite");

    for (int ch = 0; ch < 2; ++ch)
        if (! (check.carriedRms[ch] > minCarriedRms))
            check.faults.push_back ("out_" + std::to_string (ch + 1) + " is silent while the second input plays (RMS "
                                    + format ("%.3g", check.carriedRms[ch]) + ")");

    const auto quieter = std::min (check.carriedRms[0], check.carriedRms[1]);
    // The agreement and leak checks run only when at least one output carries signal; if both are
    // silent, only the silence faults appear.
    if (std::max (check.carriedRms[0], check.carriedRms[1]) > minCarriedRms)
    {
        if (check.agreeingBlockShare < minAgreeingBlockShare)
            check.faults.push_back ("the two outputs differ (" + format ("%.0f", 100.0 * (1.0 - check.agreeingBlockShare))
                                    + " % of blocks, correlation " + format ("%.4f", check.correlation) + ")");
        // The limit is 5 % of the quieter output: with carried levels of 0.01 and 0.02 the ignored
        // RMS may reach 0.0005.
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
                       + format ("%.4f", carriedRms[1]) + ", identical in " + format ("%.1f", 100.0 * agreeingBlockShare)
                       + " % of blocks (correlation " + format ("%.6f", correlation) + "); first input ignored: RMS "
                       + format ("%.3g", ignoredRms);
    // The dB figure needs a positive carried level. For example, a quieter level of 0.01 against
    // an ignored level of 0.0001 prints 40.0 dB below, and an ignored level of 0 prints digital
    // silence.
    if (quieter > 0.0)
        text += ignoredRms > 0.0 ? format (" (%.1f dB below)", 20.0 * std::log10 (quieter / ignoredRms)) : " (digital silence)";
    text += "; peak " + format ("%.3f", peak);
    return text;
}
