#pragma once

#include "jackprobe/ProbeSchedule.h"

#include <string>
#include <vector>

// Judges a recording of the program's two outputs against the probe's schedule with the
// program's default routing: the second input, processed, on both outputs; the first ignored.
// It compares levels and the two outputs with each other, never samples with the input, so it
// holds whatever the chain between does to the guitar. Levels are read per 512-frame block
// and summed up by a high percentile, so one late cycle of the server cannot sway the verdict.
struct RoutingCheck
{
    static RoutingCheck judge (const ProbeSchedule& schedule, const std::vector<float>& out1, const std::vector<float>& out2);

    static constexpr std::size_t blockFrames = 512;
    // The chain may bring the guitar (about -30 dBFS RMS) down a long way, so "not silent"
    // means above -80 dBFS.
    static constexpr double minCarriedRms = 1.0e-4;
    // Both outputs carry one channel's copy: blocks agree to -40 dB or better.
    static constexpr double maxBlockDifference = 1.0e-4;
    static constexpr double minAgreeingBlockShare = 0.9;
    // A leak of the louder first input would stand far above 5 % of the carried level.
    static constexpr double maxIgnoredRatio = 0.05;

    double carriedRms[2] {};
    double agreeingBlockShare = 0.0;
    double correlation = 0.0;
    double ignoredRms = 0.0;
    double peak = 0.0;
    int nonFiniteSamples = 0;

    bool passed = false;
    std::vector<std::string> faults;

    std::string summary() const;
};
