#include "core/ModuleStateBinding.h"

#include "modules/VelmoraHiGainPreAmp.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int preAmpSlot = 3;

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
}

void apply (const StateBlock& state, juce::OwnedArray<AudioModule>& modules)
{
    if (auto* preAmp = moduleIn<VelmoraHiGainPreAmp> (modules, preAmpSlot))
    {
        PreAmpState record;
        std::memcpy (&record, state.preAmp.data(), sizeof (record));

        // A value that is not a finite number would drive the clipper to a full-scale DC rail:
        // such a field keeps what the preamplifier holds.
        const auto held = preAmp->getPreAmpState();
        keepHeldWhereNotFinite (record.gain, held.gain);
        keepHeldWhereNotFinite (record.preLpfHz, held.preLpfHz);
        keepHeldWhereNotFinite (record.preHpfHz, held.preHpfHz);
        keepHeldWhereNotFinite (record.bassGain, held.bassGain);
        keepHeldWhereNotFinite (record.midGain, held.midGain);
        keepHeldWhereNotFinite (record.clarityGain, held.clarityGain);
        keepHeldWhereNotFinite (record.crackleGain, held.crackleGain);
        keepHeldWhereNotFinite (record.master, held.master);
        preAmp->setPreAmpState (record);
    }
}
} // namespace ModuleStateBinding
