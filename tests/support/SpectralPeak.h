#pragma once

namespace testing_support
{
// Where, within two analysis bins of `nearHz`, the spectrum of samples[0 .. count) through a Hann
// window of its whole length peaks, found on a continuous frequency axis (as a transform padded a
// thousandfold would) to a ten-thousandth of a bin. For the partial near `nearHz` that is the
// frequency the stretch itself holds, free of any bin grid and of how a reader interpolates it.
double spectralPeakHz (const float* samples, int count, double sampleRate, double nearHz);
} // namespace testing_support
