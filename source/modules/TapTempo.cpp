#include "modules/TapTempo.h"

#include <juce_core/juce_core.h>

double TapTempo::hiResMilliseconds() { return juce::Time::getMillisecondCounterHiRes(); }

TapTempo::TapTempo (int timeOutMilliseconds, Clock clockToUse)
    : clock (std::move (clockToUse)), timeOutMs (timeOutMilliseconds)
{
}

std::optional<int> TapTempo::tap()
{
    // The timer that ends a sequence may not have run yet: a tap after the time-out starts
    // a new sequence all the same.
    endIfTimedOut();

    const double now = clock();

    if (! tapping)
    {
        tapping = true;
        tapCount = 1;
        tapSum = 0;
        lastTapMs = now;
        return std::nullopt;
    }

    tapSum += (int) (now - lastTapMs);
    tapCount += 1;
    lastTapMs = now;
    return tapSum / (tapCount - 1);
}

bool TapTempo::endIfTimedOut()
{
    if (! tapping || elapsedMs() < timeOutMs)
        return false;

    tapping = false;
    return true;
}

int TapTempo::elapsedMs() const
{
    return tapping ? (int) (clock() - lastTapMs) : 0;
}
