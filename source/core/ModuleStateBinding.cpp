#include "core/ModuleStateBinding.h"

#include "modules/Delay.h"
#include "modules/DrevanPowerAmp.h"
#include "modules/Screamer.h"
#include "modules/SimpleReverb.h"
#include "modules/VelmoraHiGainPreAmp.h"
#include "modules/simpleNoiseGate.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int noiseGateSlot = 0;
constexpr int overdriveSlot = 2;
constexpr int preAmpSlot = 3;
constexpr int powerAmpSlot = 4;
constexpr int reverbSlot = 5;
constexpr int delaySlot = 6;

template <typename ModuleClass>
ModuleClass* moduleIn (const juce::OwnedArray<AudioModule>& modules, int slot)
{
    return dynamic_cast<ModuleClass*> (modules[slot]);
}

void keepHeldWhereNotFinite (float& loaded, float held)
{
    if (! std::isfinite (loaded))
        loaded = held;
}

// A loaded knob value: one that is not finite keeps what is held, a finite one is held to the
// knob's range (a tone past it could put a corner beyond half the rate, a huge hold time has no
// whole number of samples, a room size above about 1.07 or a feedback above 1 grows without end,
// a delay time outside its range reads past the ring).
void storeWithinKnobRange (std::atomic<float>& field, float loaded, double minimum, double maximum)
{
    if (std::isfinite (loaded))
        field.store ((float) juce::jlimit (minimum, maximum, (double) loaded));
}

static_assert (sizeof (PreAmpState) == StateBlock::preAmpRecordSize);
} // namespace

namespace ModuleStateBinding
{
void capture (const juce::OwnedArray<AudioModule>& modules, StateBlock& state)
{
    if (auto* gate = moduleIn<simpleNoiseGate> (modules, noiseGateSlot))
    {
        state.noiseGate.threshold = gate->threshold.load();
        state.noiseGate.bypassed = gate->bypassed.load();
        state.noiseGate.holdSeconds = gate->holdSeconds.load();
    }

    if (auto* overdrive = moduleIn<Screamer> (modules, overdriveSlot))
    {
        state.overdrive.drive = overdrive->drive.load();
        state.overdrive.tone = overdrive->tone.load();
        state.overdrive.bypassed = overdrive->bypassed.load();
    }

    if (auto* preAmp = moduleIn<VelmoraHiGainPreAmp> (modules, preAmpSlot))
    {
        const auto record = preAmp->getPreAmpState();
        std::memcpy (state.preAmp.data(), &record, sizeof (record));
    }

    if (auto* powerAmp = moduleIn<DrevanPowerAmp> (modules, powerAmpSlot))
    {
        auto& saved = state.powerAmp;
        saved.irLengthSamples = powerAmp->irLengthSamples.load();
        saved.selectedCab = powerAmp->selectedCab.load();
        saved.userIrPath = powerAmp->userIrPath.getFullPathName();
        saved.filtersOn = powerAmp->filtersOn.load();
        saved.lowCutHz = powerAmp->lowCutHz.load();
        saved.highCutHz = powerAmp->highCutHz.load();
        saved.bypassed = powerAmp->bypassed.load();
    }

    if (auto* reverb = moduleIn<SimpleReverb> (modules, reverbSlot))
    {
        state.reverb.bypassed = reverb->bypassed.load();
        state.reverb.roomSize = reverb->roomSize.load();
        state.reverb.wetLevel = reverb->wetLevel.load();
    }

    if (auto* delay = moduleIn<Delay> (modules, delaySlot))
    {
        state.delay.bypassed = delay->bypassed.load();
        state.delay.delayMs = delay->delayMs.load();
        state.delay.feedback = delay->feedback.load();
        state.delay.dryLevel = delay->dryLevel.load();
    }
}

void apply (const StateBlock& state, juce::OwnedArray<AudioModule>& modules)
{
    if (auto* gate = moduleIn<simpleNoiseGate> (modules, noiseGateSlot))
    {
        storeWithinKnobRange (gate->threshold, state.noiseGate.threshold, simpleNoiseGate::thresholdMin,
                              simpleNoiseGate::thresholdMax);
        gate->bypassed.store (state.noiseGate.bypassed);
        storeWithinKnobRange (gate->holdSeconds, state.noiseGate.holdSeconds, simpleNoiseGate::holdMin,
                              simpleNoiseGate::holdMax);
    }

    // A loaded tone reaches the filters at the overdrive's next block.
    if (auto* overdrive = moduleIn<Screamer> (modules, overdriveSlot))
    {
        storeWithinKnobRange (overdrive->drive, state.overdrive.drive, Screamer::driveMin, Screamer::driveMax);
        storeWithinKnobRange (overdrive->tone, state.overdrive.tone, Screamer::toneMin, Screamer::toneMax);
        overdrive->bypassed.store (state.overdrive.bypassed);
    }

    if (auto* preAmp = moduleIn<VelmoraHiGainPreAmp> (modules, preAmpSlot))
    {
        PreAmpState record;
        std::memcpy (&record, state.preAmp.data(), sizeof (record));

        // A value that is not a finite number would drive the clipper to a full-scale DC rail:
        // such a field keeps what the preamplifier holds. Finite settings outside their knobs'
        // ranges are brought inside them (a master of 1e37 would reach the speakers as inf).
        const auto held = preAmp->getPreAmpState();
        keepHeldWhereNotFinite (record.gain, held.gain);
        keepHeldWhereNotFinite (record.preLpfHz, held.preLpfHz);
        keepHeldWhereNotFinite (record.preHpfHz, held.preHpfHz);
        keepHeldWhereNotFinite (record.bassGain, held.bassGain);
        keepHeldWhereNotFinite (record.midGain, held.midGain);
        keepHeldWhereNotFinite (record.clarityGain, held.clarityGain);
        keepHeldWhereNotFinite (record.crackleGain, held.crackleGain);
        keepHeldWhereNotFinite (record.master, held.master);
        preAmp->setPreAmpState (VelmoraHiGainPreAmp::withSettingsInRange (record));
    }

    // The cut filters follow at the next block; a stored cabinet, file or length other than the
    // one playing is loaded (with the power amplifier's fall-backs) through its own hand-over,
    // and its page marks what plays.
    if (auto* powerAmp = moduleIn<DrevanPowerAmp> (modules, powerAmpSlot))
    {
        const auto& loaded = state.powerAmp;
        powerAmp->irLengthSamples.store (loaded.irLengthSamples);
        powerAmp->selectedCab.store (loaded.selectedCab);
        // Only a full path names a file; anything else would be taken relative to wherever
        // the program happens to run.
        powerAmp->userIrPath = juce::File::isAbsolutePath (loaded.userIrPath) ? juce::File (loaded.userIrPath)
                                                                             : juce::File();
        powerAmp->filtersOn.store (loaded.filtersOn);
        powerAmp->lowCutHz.store (loaded.lowCutHz);
        powerAmp->highCutHz.store (loaded.highCutHz);
        powerAmp->bypassed.store (loaded.bypassed);
        powerAmp->takeLoadedSettings();
    }

    // The reverb's engine takes the loaded values at its next block, as from a knob.
    if (auto* reverb = moduleIn<SimpleReverb> (modules, reverbSlot))
    {
        reverb->bypassed.store (state.reverb.bypassed);
        storeWithinKnobRange (reverb->roomSize, state.reverb.roomSize, SimpleReverb::roomSizeMin, SimpleReverb::roomSizeMax);
        storeWithinKnobRange (reverb->wetLevel, state.reverb.wetLevel, SimpleReverb::wetLevelMin, SimpleReverb::wetLevelMax);
        reverb->takeLoadedSettings();
    }

    if (auto* delay = moduleIn<Delay> (modules, delaySlot))
    {
        delay->bypassed.store (state.delay.bypassed);
        storeWithinKnobRange (delay->delayMs, state.delay.delayMs, Delay::delayMsMin, Delay::delayMsMax);
        storeWithinKnobRange (delay->feedback, state.delay.feedback, Delay::feedbackMin, Delay::feedbackMax);
        storeWithinKnobRange (delay->dryLevel, state.delay.dryLevel, Delay::mixMin, Delay::mixMax);
    }
}
} // namespace ModuleStateBinding
