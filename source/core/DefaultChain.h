#pragma once

#include "core/AudioModule.h"

#include <memory>

// The module that the default chain puts in a slot (0..7), or nullptr for a slot whose
// module is not part of the program yet.
std::unique_ptr<AudioModule> createModuleForSlot (int slot);
