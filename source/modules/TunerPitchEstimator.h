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
// The best product wins unless a candidate at a half, a third ... of its frequency comes close:
// a string with a weak fundamental can give its own octave or twelfth almost as good a product,
// and then the lower note is the one played. A candidate must hold a fair share of the energy of
// the harmonics it claims: a faint stray peak under a note (hum, a resonance) borrows the note's
// partials as its harmonics, but not the note's strength, and never takes the reading. Another
// string ringing on below, or vibrato's sidebands, lie at no whole fraction and never win.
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

    // Products within this factor of the best are close enough for a candidate whose octave,
    // twelfth or higher harmonic the best is to win instead.
    static constexpr double closeProducts = 1000.0; // 60 dB over six harmonics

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
