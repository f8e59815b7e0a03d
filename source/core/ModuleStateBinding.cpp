#include "core/ModuleStateBinding.h"

#include "modules/DrevanPowerAmp.h"
#include "modules/VelmoraHiGainPreAmp.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int preAmpSlot = 3;
constexpr int powerAmpSlot = 4;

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

static_assert (sizeof (PreAmpState) == StateBlock::preAmpRecordSize);
} // namespace

namespace ModuleStateBinding
{
void capture (const juce::OwnedArray<AudioModule>& modules, StateBlock& state)
{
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
}

void apply (const StateBlock& state, juce::OwnedArray<AudioModule>& modules)
{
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

    // A stored cabinet, file or length other than the one playing is loaded (with the power
    // amplifier's fall-backs) through its own hand-over, and its page marks what plays.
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
}
} // namespace ModuleStateBinding
