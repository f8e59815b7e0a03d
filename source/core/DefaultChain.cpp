/*
 * Builds a new module of the fixed class each chain slot holds. The processor fills its slots in
 * order from this and runs them in that order, so the slot number is the position in the signal
 * chain.
 */
#include "core/DefaultChain.h"
#include "modules/Delay.h"
#include "modules/DrevanPowerAmp.h"
#include "modules/InfoCenter.h"
#include "modules/Screamer.h"
#include "modules/SimpleReverb.h"
#include "modules/Tuner.h"
#include "modules/VelmoraHiGainPreAmp.h"
#include "modules/simpleNoiseGate.h"

std::unique_ptr<AudioModule> createModuleForSlot (int slot)
{
    switch (slot)
    {
        case 0: return std::make_unique<simpleNoiseGate>(); // noise gate
        case 1: return std::make_unique<Tuner>(); // tuner
        case 2: return std::make_unique<Screamer>(); // overdrive
        case 3: return std::make_unique<VelmoraHiGainPreAmp>(); // high-gain preamplifier
        case 4: return std::make_unique<DrevanPowerAmp>(); // power amplifier and cabinet
        case 5: return std::make_unique<SimpleReverb>(); // reverb
        case 6: return std::make_unique<Delay>(); // delay with tap tempo
        case 7: return std::make_unique<InfoCenter>(); // credits page
        // Other numbers give an empty slot, which the processor skips.
        default: return nullptr;
    }
}
