#pragma once

#include <cstddef>
#include <vector>

// What the probe plays into the program's two inputs, and where in the recording each
// behaviour shows. Two stretches: the guitar on the second input alone (the program must
// carry it to both outputs), then, after a silent gap that lets any tail die away, a louder
// guitar on the first input alone (the program must ignore it).
struct ProbeSchedule
{
    struct Window
    {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    static ProbeSchedule make (double sampleRate);

    double sampleRate = 0.0;
    std::vector<float> firstInput;
    std::vector<float> secondInput;

    // Measured parts of the recording, clear of the edges of each stretch so that the
    // round-trip latency and the chain's own tails do not matter.
    Window carried;
    Window ignored;

    std::size_t length() const { return firstInput.size(); }
};
