#pragma once

// Finds the note a guitar plays in the spectrum of one analysed block.
//
// The block is looked at through a Hann window, applied to its spectrum: the window keeps a
// low string's partials from leaking into each other and gives every peak the same known shape,
// from which three bins tell where between them the partial really lies.
//
// Candidate fundamentals are the clear peaks of the guitar's range, and the whole-number
// fractions (a half, a third ... a sixth) of the strongest partials: a drive pedal or a palm mute
// can leave the fundamental under its own harmonics and broadened, no clear peak by itself, yet
// a partial with energy of its own right where the strong ones say it should be. Each candidate
// is scored by the harmonic product of its first six harmonics, each harmonic the strongest bin
// near where it should be (a few tenths of a percent either way, as real strings stretch their
// partials) and a weak or missing one held at a floor instead of zeroing the product.
//
// The best product picks a note, and the octave then follows the evidence. When one candidate
// lies at a whole multiple of another, the lower one explains every partial the higher one does;
// what decides between them is the energy in the partials that only the lower one explains
// (among its first twelve harmonics, those that are not multiples of the higher one):
// - a real weak fundamental explains a real share: a low string whose fundamental lies 20 dB or
//   more under its partials (down to the floor of 40 dB) still has its odd partials (under its
//   octave) or its 2nd and 4th (under its twelfth) strong, and is read at the fundamental;
// - a stray peak (a body resonance, a sub-octave from an effect) or a faint lower string ringing
//   on adds a few percent at most, and the higher candidate stays the note.
// Between a note and its octave or double octave a share under 1 % is enough, as both readings
// name the note; where the lower candidate would rename it (a twelfth, a seventeenth) it takes 7 %.
// Each step, up from a stray or down to a fundamental, is weighed against the next candidate, so
// that a string ringing under a note's octave must explain more than the note, not merely more
// than its octave.
// A candidate whose harmonics hold under a tenth of the energy that the fullest candidate's hold
// (mains hum and its harmonics under a note) is never the note, however full its row.
//
// Where it can still be fooled, because one spectrum fits two sounds:
// - a lower string ringing nearly as loud as the played one, where the played note is its 2nd to
//   6th harmonic, is read instead, with its own name: B3 over an E2 as loud reads E2. Nearly as
//   loud is within 10 to 12 dB, as the window weighs it: a string struck before the stretch began
//   weighs more than one struck at its start, where the window is near zero;
// - a string an octave under the played one, ringing 10 dB down, looks like one string with a weak
//   fundamental (a nylon low E's 1st and 3rd partials lie 20 dB under its 2nd): the lower octave
//   is read, with the same name.
class TunerPitchEstimator
{
public:
    // Fundamentals outside this range are never reported: below it lie hum and handling noise
    // under the lowest string of a bass or a seven-string guitar; above it no instrument plays.
    static constexpr double lowestFundamentalHz = 30.0;
    static constexpr double highestFundamentalHz = 4200.0;
    static constexpr int harmonics = 6;

    // A harmonic weaker than this share of the strongest peak counts as missing and costs the
    // product this factor instead of zeroing it; a candidate must reach the same share.
    static constexpr double weakestPartial = 0.01; // -40 dB

    // data holds the non-negative half of a real transform of transformSize points, as JUCE
    // leaves it: transformSize / 2 + 1 complex bins, real and imaginary parts interleaved. Each
    // bin k becomes data[k], the magnitude of bin k of the Hann-windowed block (periodic window,
    // 0.5 - 0.5 cos (2 pi n / transformSize)). In place, ascending: bin k needs bins k - 1 to
    // k + 1, and data[k] overwrites only bins below k - 1, whose values are kept as it runs.
    static void hannMagnitudesInPlace (float* data, int transformSize) noexcept;

    // The fundamental of the magnitudes of bins 0 .. numBins - 1, spaced binHz apart; 0 when the
    // spectrum holds no clear peak in the guitar's range (silence, noise alone, non-finite data).
    static double fundamentalHz (const float* magnitudes, int numBins, double binHz) noexcept;

    // The index of the first value strictly above every earlier one and above 0; 0 when none is.
    static int strongestBin (const float* values, int count) noexcept;

    // Where between bins the partial whose peak lies at bin `peak` is: the three-bin estimate that
    // is exact for one steady partial under a Hann window, in bins from `peak`, within +-0.5.
    static double peakOffset (const float* magnitudes, int peak) noexcept;

    // How far (in bins) harmonic k of a fundamental at `position` (in bins) may lie from k times
    // it: half a bin per step of k for the fundamental's own uncertainty, at least one bin, and a
    // share of the harmonic's frequency for a string's stretched partials.
    static double harmonicTolerance (int k, double position) noexcept;
};
