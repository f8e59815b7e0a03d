#pragma once

#include "core/StateBlock.h"

// Moves of each module's knobs, switches and choices in a state block, away from where a new
// processor has them, for the tests that load such states.
namespace testing_support::moved
{
// Gains 1.5 and 0.6, the page of slot 3, input channel 0 routed to output 1.
void processorFields (StateBlock& s);
// Threshold 0.0009, hold 0.02 s.
void noiseGateKnobs (StateBlock& s);
void noiseGateSwitchedOff (StateBlock& s); // with its knobs moved too
// Drive 0.8, tone 110.
void overdriveKnobs (StateBlock& s);
void overdriveSwitchedOff (StateBlock& s);
// Every knob moved, the second stage off.
void preAmpKnobsAndSecondStage (StateBlock& s);
void preAmpSwitchedOff (StateBlock& s);
// Cabinet 7 at 3000 samples, the cut filters on at 120 Hz and 4500 Hz.
void powerAmp (StateBlock& s);
// Switched on, room 0.75, mix 0.45.
void reverbOnWithItsKnobs (StateBlock& s);
// Switched on, 350 ms, feedback 0.35, mix 0.375 (dry 0.625).
void delayOnWithItsKnobs (StateBlock& s);

// Every module's knobs at once, every pedal still playing: the reverb and the delay on.
void everyModule (StateBlock& s);

// A state block with one of these moves made.
StateBlock stateMadeBy (void (*move) (StateBlock&));

// The bytes of a state block, as a state file holds them.
juce::MemoryBlock bytesOf (const StateBlock& state);
} // namespace testing_support::moved
