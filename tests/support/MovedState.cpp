/*
 * Each function moves a fixed set of fields of a StateBlock in place. everyModule applies several
 * of them in turn, stateMadeBy applies one to a new block, and bytesOf serialises the block. The
 * pre-amp is set by building a PreAmpState and copying its bytes into the block's raw pre-amp
 * storage.
 */
#include "support/MovedState.h"

#include "modules/PreAmpState.h"

#include <cstring>

namespace testing_support::moved
{
namespace
{
void preAmp (StateBlock& s, bool switchedOff)
{
    // The record is built with all its fields at once and then copied byte for byte. s.preAmp must
    // therefore hold at least sizeof(PreAmpState) bytes.
    PreAmpState record { 0.9f, 1800.0f, 400.0f, 1.2f, 0.5f, 1.4f, 0.3f, 0.6f, 0, 0, {} };
    record.bypassed = switchedOff ? 1 : 0;
    std::memcpy (s.preAmp.data(), &record, sizeof (record));
}
} // namespace

void processorFields (StateBlock& s) { s.processor = { 1.5f, 0.6f, 3, 0, 1 }; }

void noiseGateKnobs (StateBlock& s)
{
    s.noiseGate.threshold = 0.0009f;
    s.noiseGate.holdSeconds = 0.02f;
}

void noiseGateSwitchedOff (StateBlock& s)
{
    noiseGateKnobs (s);
    s.noiseGate.bypassed = true;
}

void overdriveKnobs (StateBlock& s)
{
    s.overdrive.drive = 0.8f;
    s.overdrive.tone = 110.0f;
}

void overdriveSwitchedOff (StateBlock& s)
{
    overdriveKnobs (s);
    s.overdrive.bypassed = true;
}

void preAmpKnobsAndSecondStage (StateBlock& s) { preAmp (s, false); }
void preAmpSwitchedOff (StateBlock& s) { preAmp (s, true); }

void powerAmp (StateBlock& s)
{
    s.powerAmp.selectedCab = 7;
    s.powerAmp.irLengthSamples = 3000;
    s.powerAmp.filtersOn = true;
    s.powerAmp.lowCutHz = 120.0f;
    s.powerAmp.highCutHz = 4500.0f;
}

void reverbOnWithItsKnobs (StateBlock& s) { s.reverb = { false, 0.75f, 0.45f }; }
void delayOnWithItsKnobs (StateBlock& s) { s.delay = { false, 350.0f, 0.35f, 0.625f }; }

void everyModule (StateBlock& s)
{
    // The switched-off moves are left out, so every pedal stays on; each move here touches
    // different fields.
    for (auto move : { processorFields, noiseGateKnobs, overdriveKnobs, preAmpKnobsAndSecondStage, powerAmp,
                       reverbOnWithItsKnobs, delayOnWithItsKnobs })
        move (s);
}

StateBlock stateMadeBy (void (*move) (StateBlock&))
{
    StateBlock state;
    move (state);
    return state;
}

juce::MemoryBlock bytesOf (const StateBlock& state)
{
    juce::MemoryBlock bytes;
    // The bytes come from StateBlock::write.
    state.write (bytes);
    return bytes;
}
} // namespace testing_support::moved
