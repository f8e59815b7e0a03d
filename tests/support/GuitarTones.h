#pragma once

#include "support/TunerPlayback.h"

#include <initializer_list>
#include <vector>

namespace testing_support
{
// Partials k = 1, 2, ... of a fundamental with the given amplitudes, each with its own phase.
// For a pluck each partial decays, the higher the faster (1/s: decay + k * decayPerHarmonic).
// Partials above the first may lie `stretch` (a share) above k times the fundamental, as on a
// real string, and a note may start `onsetSeconds` into the signal, silent before. A stray
// partial at `strayRatio` of the fundamental (a resonance, a sympathetic string) may ring with it,
// `strayBelowDb` under it and dying away as it does.
struct Tone
{
    std::vector<double> amplitudes;
    double decay = 0.0;
    double decayPerHarmonic = 0.0;
    double stretch = 0.0;
    double onsetSeconds = 0.0;
    double strayRatio = 0.0;
    double strayBelowDb = 0.0;

    double at (double hz, double seconds) const;
};

Tone sine();

// Eight partials falling as 1/k, with those listed silent.
Tone harmonicTone (std::initializer_list<int> missing = {});

// The fundamental at a fifth (-14 dB) of the second and third harmonics.
Tone weakFundamental();

// Twelve equal partials over a fundamental ten times (20 dB) weaker: its octave's product is
// all but as good as its own.
Tone weakFundamentalUnderManyHarmonics();

// A string plucked at `position` of its length (a sixth silences harmonics 6 and 12), dying away
// over the block with its upper partials first.
Tone pluck (double position);

// A pluck damped by the palm, dying away at `decay` (1/s) and its upper partials faster, struck
// `onsetSeconds` into the signal: a broad, short peak at each partial.
Tone mutedPluck (double decay, double onsetSeconds);

// The tone with every partial above the first `share` sharp of its whole-number place.
Tone stretched (Tone tone, double share);

// The tone with a stray partial at `ratio` of its fundamental, `belowDb` under it.
Tone withStray (Tone tone, double ratio, double belowDb);

// Fundamental and partials as an overdriven guitar gives them: the fundamental `fundamentalDb`
// under the strongest of the second and third partials and not much above the fourth to sixth.
Tone overdrivenSpectrum (double fundamentalDb);

// A plucked low string shaped like a steel-string acoustic's (`strongest` 2: the 2nd partial
// loudest) or a clean electric's (3: the 3rd), twelve partials in all, with the fundamental
// `fundamentalDb` under the loudest: so weak that the string's octave or twelfth looks like the
// note.
Tone lowString (double fundamentalDb, int strongest);

// The tone with none of its partials dying away: a string held at its first strength.
Tone sustained (Tone tone);

// `count` samples of strings sounding `string` at the notes `notesHz` together, over a little
// pickup hiss, through the overdrive and the high-gain preamp with their drive and gain all the
// way up, at the device rate.
std::vector<float> overdriven (const Tone& string, const std::vector<double>& notesHz, double sampleRate, int count);

// The same for a guitar plucked near the bridge.
std::vector<float> overdrivenGuitar (const std::vector<double>& notesHz, double sampleRate, int count);

// A recorded signal played back sample by sample; silence after its end.
TunerSignal recorded (std::vector<float> samples);
} // namespace testing_support
