#pragma once

#include <cstdint>

// The powers of two behind the four-lane exponentials (FourLaneExp), as
// tools/exptables/make_exp_tables.py works them out.
namespace FourLaneExpTables
{
extern const std::uint64_t doubleTable[256];
extern const std::uint64_t singleTable[32];
} // namespace FourLaneExpTables
