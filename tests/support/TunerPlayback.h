#pragma once

#include "modules/Tuner.h"

#include <functional>
#include <memory>

namespace testing_support
{
// A test signal: the value of sample number n.
using TunerSignal = std::function<float (int)>;

// A tuner prepared for the rate. It holds 768 KiB of buffers: always on the heap.
std::unique_ptr<Tuner> preparedTuner (double sampleRate, int blockSize = 512);

// Plays `count` samples of the signal (by sample number from `first`) through process in blocks
// of `blockSize`, the signal on each of `channels` channels, as an audio device would.
void playThroughTuner (Tuner& tuner, int count, const TunerSignal& signal, int first = 0, int blockSize = 512, int channels = 1);
} // namespace testing_support
