#pragma once

#include <functional>
#include <optional>

// Tap tempo: the mean of the intervals between the taps of one sequence, each interval in
// whole milliseconds. A pause of `timeOutMs` since the last tap ends the sequence; the next tap
// starts a new one and sets nothing.
//
// Intervals come from a clock, not from counting timer ticks: JUCE's 1 ms timer fires late
// (about 2166 ms for 2000 ticks), which would make every tapped time read short.
class TapTempo
{
public:
    // Milliseconds on a steady clock; tests replace it.
    using Clock = std::function<double()>;

    static double hiResMilliseconds();

    explicit TapTempo (int timeOutMilliseconds, Clock clockToUse = hiResMilliseconds);

    // One tap. Returns the mean interval of the running sequence, truncated to whole
    // milliseconds, or nothing when this tap starts a sequence.
    std::optional<int> tap();

    // Ends the sequence once the time-out has passed since the last tap; returns whether the
    // sequence ended now.
    bool endIfTimedOut();

    // Whole milliseconds since the last tap of the running sequence (0 when idle).
    int elapsedMs() const;

    Clock clock;

private:
    const int timeOutMs;
    bool tapping = false;
    double lastTapMs = 0.0;
    int tapSum = 0;
    int tapCount = 1;
};
