#include "core/DefaultChain.h"
#include "modules/Delay.h"
#include "modules/DrevanPowerAmp.h"
#include "modules/SimpleReverb.h"
#include "modules/VelmoraHiGainPreAmp.h"

std::unique_ptr<AudioModule> createModuleForSlot (int slot)
{
    switch (slot)
    {
        case 0: return nullptr; // noise gate
        case 1: return nullptr; // tuner
        case 2: return nullptr; // overdrive
        case 3: return std::make_unique<VelmoraHiGainPreAmp>(); // high-gain preamplifier
        case 4: return std::make_unique<DrevanPowerAmp>(); // power amplifier and cabinet
        case 5: return std::make_unique<SimpleReverb>(); // reverb
        case 6: return std::make_unique<Delay>(); // delay with tap tempo
        case 7: return nullptr; // credits page
        default: return nullptr;
    }
}
