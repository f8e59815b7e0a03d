/*
 * Builds the probe's two input tracks and the windows where the recording is measured, for one
 * sample rate: the guitar alone on the second input, then a silent gap on both, then a louder
 * guitar alone on the first. Both vectors get the same length, so length() covers either one.
 */
#include "jackprobe/ProbeSchedule.h"

#include "common/GuitarTestSignal.h"

namespace
{
std::size_t frames (double sampleRate, double seconds)
{
    // Truncates toward zero, so a fractional frame count is rounded down.
    return (std::size_t) (sampleRate * seconds);
}
} // namespace

ProbeSchedule ProbeSchedule::make (double sampleRate)
{
    constexpr double carriedSeconds = 3.0;
    constexpr double gapSeconds = 1.0;
    constexpr double ignoredSeconds = 2.0;
    constexpr double settleSeconds = 0.5;
    constexpr float ignoredInputGain = 3.0f; // louder than the carried guitar, so a leak cannot hide

    ProbeSchedule schedule;
    schedule.sampleRate = sampleRate;

    const auto carriedEnd = frames (sampleRate, carriedSeconds);
    const auto ignoredBegin = carriedEnd + frames (sampleRate, gapSeconds);
    // At 48 kHz the carried stretch ends at 144000, the ignored one starts at 192000, and the
    // total is 288000 frames. The windows then become 24000–144000 and 216000–288000.
    const auto total = ignoredBegin + frames (sampleRate, ignoredSeconds);

    schedule.firstInput.assign (total, 0.0f);
    schedule.secondInput.assign (total, 0.0f);

    const auto carriedGuitar = makeGuitarTestSignal (sampleRate, (int) carriedEnd, 1, 1);
    for (std::size_t i = 0; i < carriedEnd; ++i)
        schedule.secondInput[i] = carriedGuitar.getSample (0, (int) i);

    // Another seed, so it is not the same phrase played again.
    const auto ignoredGuitar = makeGuitarTestSignal (sampleRate, (int) (total - ignoredBegin), 1, 7);
    for (std::size_t i = ignoredBegin; i < total; ++i)
        schedule.firstInput[i] = ignoredInputGain * ignoredGuitar.getSample (0, (int) (i - ignoredBegin));

    schedule.carried = { frames (sampleRate, settleSeconds), carriedEnd };
    schedule.ignored = { ignoredBegin + frames (sampleRate, settleSeconds), total };
    return schedule;
}
