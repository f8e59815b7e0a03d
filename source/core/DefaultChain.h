#pragma once

#include "core/AudioModule.h"

#include <memory>

// The module that the default chain puts in a slot (0..7); nullptr for a number outside 0..7.
std::unique_ptr<AudioModule> createModuleForSlot (int slot);
