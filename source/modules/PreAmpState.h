#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The preamplifier's part of the saved state block: 36 bytes, copied to and from the block byte
// for byte (the block is little-endian, as is every machine the program runs on). Flags are
// bytes rather than bool so that any byte read from a file is a valid value; non-zero means on.
struct PreAmpState
{
    float gain = 0.0f;
    float preLpfHz = 0.0f;
    float preHpfHz = 0.0f;
    float bassGain = 0.0f;
    float midGain = 0.0f;
    float clarityGain = 0.0f;
    float crackleGain = 0.0f;
    float master = 0.0f;
    std::uint8_t bypassed = 0;
    std::uint8_t secondStage = 0;
    std::uint8_t filler[2] {}; // no meaning; written as zeros, ignored when read
};

static_assert (std::is_trivially_copyable_v<PreAmpState>);
static_assert (sizeof (PreAmpState) == 36);
static_assert (offsetof (PreAmpState, preLpfHz) == 4);
static_assert (offsetof (PreAmpState, master) == 28);
static_assert (offsetof (PreAmpState, bypassed) == 32);
static_assert (offsetof (PreAmpState, secondStage) == 33);
