#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The twelve cabinet impulse responses: each is designed as a magnitude response (speaker
// resonance, box colour, presence, cone roll-off) and turned into a minimum-phase impulse,
// then given the small room that its length suggests. The numbers below are the design.
namespace cabinets
{
// Where the second microphone of a stereo cabinet sits, relative to the first.
struct MicPosition
{
    double presenceDb = 0.0;      // added to the presence peak
    double rolloffScale = 1.0;    // multiplies the roll-off corner
    double lowDb = 0.0;           // proximity: added to the resonance peak
    int delaySamples = 0;         // later arrival
    double reflectionGain = 0.0;  // a nearby surface's echo, as a fraction of the direct sound
    double reflectionMs = 0.0;
};

struct Bump
{
    double hz = 1000.0, db = 0.0, octaves = 0.5; // a bell on a logarithmic frequency axis
};

struct CabinetDesign
{
    const char* assetName;
    const char* character;   // what it is meant to sound like
    int channels;
    int frames;
    Bump resonance;          // the speaker's low resonance in the box
    int lowOrder;            // steepness below the resonance, in 6 dB per octave
    Bump box;                // box or baffle colour: a boxy hump or a scoop
    Bump presence;
    double rolloffHz;        // the cone's roll-off corner
    int rolloffOrder;        // steepness above it, in 6 dB per octave
    double roomDb;           // level of the room tail against the direct sound; below -90 = none
    double roomDecayMs;      // time for the tail to fall by 60 dB
    juce::uint32 seed;
    MicPosition secondMic;
};

const std::vector<CabinetDesign>& designs();

// The designed magnitude, in dB, at a frequency, for one microphone (0 or 1).
double designMagnitudeDb (const CabinetDesign& design, int mic, double hz);

// The impulse: channels x frames samples at 44100 Hz, peak at -1 dBFS, faded out at the end.
std::vector<std::vector<float>> synthesise (const CabinetDesign& design);

constexpr double sampleRate = 44100.0;
} // namespace cabinets
