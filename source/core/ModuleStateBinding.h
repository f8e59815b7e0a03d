#pragma once

#include "core/AudioModule.h"
#include "core/StateBlock.h"

// Moves the modules' saved settings between the chain and a state block. Each slot holds a
// fixed module class, so a slot whose module is not in the chain simply leaves its part of the
// block as it is.
namespace ModuleStateBinding
{
void capture (const juce::OwnedArray<AudioModule>& modules, StateBlock& state);
void apply (const StateBlock& state, juce::OwnedArray<AudioModule>& modules);
} // namespace ModuleStateBinding
