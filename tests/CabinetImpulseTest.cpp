/*
 * Checks the embedded cabinet impulse responses. Each one is decoded from in-memory WAV bytes, and
 * every channel gets one zero-padded FFT that is read at smoothed frequencies to test resonance,
 * presence, roll-off and DC; the time-domain tests look at where the peak falls, how early the
 * energy arrives and how quiet the tail is. Stereo cabinets must differ between their channels,
 * and every cabinet must differ from every other. cabinets() feeds both the parameterised suite
 * and the plain tests, and the last test pairs its shapes with that list by index, so both must
 * keep the same order.
 */
#include "controls/EmbeddedAssets.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int fftOrder = 16;
// 65536 points, so a bin is 44100 / 65536, about 0.673 Hz; samples past this length are ignored by
// MagnitudeResponse.
constexpr int fftSize = 1 << fftOrder;

struct Cabinet
{
    const char* name;
    const char* data;
    int size;
};

// Lets GoogleTest print the parameter as its name instead of raw bytes.
void PrintTo (const Cabinet& c, std::ostream* os) { *os << c.name; }

std::vector<Cabinet> cabinets()
{
    using namespace Assets;
    return {
        { "Viy", cabImpulseViy, cabImpulseViySize },
        { "Bes", cabImpulseBes, cabImpulseBesSize },
        { "Mara", cabImpulseMara, cabImpulseMaraSize },
        { "OneEyedLikho", cabImpulseOneEyedLikho, cabImpulseOneEyedLikhoSize },
        { "Chernobog", cabImpulseChernobog, cabImpulseChernobogSize },
        { "Gorynych", cabImpulseGorynych, cabImpulseGorynychSize },
        { "Leshy", cabImpulseLeshy, cabImpulseLeshySize },
        { "Nav", cabImpulseNav, cabImpulseNavSize },
        { "EvilSpirits", cabImpulseEvilSpirits, cabImpulseEvilSpiritsSize },
        { "SwampDevil", cabImpulseSwampDevil, cabImpulseSwampDevilSize },
        { "CosmicDarkness", cabImpulseCosmicDarkness, cabImpulseCosmicDarknessSize },
        { "Untitled", cabImpulseUntitled, cabImpulseUntitledSize },
    };
}

juce::AudioBuffer<float> decode (const Cabinet& c)
{
    juce::WavAudioFormat wav;
    // The reader takes the memory stream; the final true has JUCE delete the stream if the bytes
    // do not open as WAV, leaving reader null.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (c.data, (size_t) c.size, false), true));
    juce::AudioBuffer<float> ir;
    if (reader != nullptr)
    {
        // On a failed open the buffer keeps zero samples, which each test's ASSERT_GT on the
        // sample count catches.
        ir.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&ir, 0, ir.getNumSamples(), 0, true, true);
    }
    return ir;
}

// One channel's magnitude response, read on a sixth-of-an-octave smoothed scale.
class MagnitudeResponse
{
public:
    // performFrequencyOnlyForwardTransform needs a buffer twice the FFT size; entries past the
    // impulse stay zero as padding. sum collects the plain sample total for dcDb.
    MagnitudeResponse (const juce::AudioBuffer<float>& ir, int channel)
        : bins ((size_t) fftSize * 2, 0.0f)
    {
        for (int n = 0; n < juce::jmin (fftSize, ir.getNumSamples()); ++n)
        {
            bins[(size_t) n] = ir.getSample (channel, n);
            sum += ir.getSample (channel, n);
        }
        juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (bins.data());
    }

    double db (double hz) const
    {
        // Averages the bins within a semitone either side, a sixth of an octave in all. At 100 Hz:
        // k0 = floor(94.39 * 1.4861) = 140 and k1 = ceil(105.95 * 1.4861) = 158, so 19 bins. The
        // jmax with 1 keeps the DC bin out.
        const int k0 = juce::jmax (1, (int) std::floor (hz * std::pow (2.0, -1.0 / 12.0) * fftSize / sampleRate));
        const int k1 = juce::jmax (k0, (int) std::ceil (hz * std::pow (2.0, 1.0 / 12.0) * fftSize / sampleRate));
        double power = 0.0;
        for (int k = k0; k <= k1; ++k)
            power += (double) bins[(size_t) k] * bins[(size_t) k];
        // Mean power per bin in dB, so it equals 20·log10 of an average magnitude; the tiny offset
        // keeps log10 off zero.
        return 10.0 * std::log10 (power / (k1 - k0 + 1) + 1.0e-30);
    }

    // The frequency of the highest smoothed level between two frequencies.
    double peakBetween (double lo, double hi) const
    {
        double best = lo, bestDb = -1.0e9;
        // Steps a 48th of an octave; the first point always wins its comparison, so the result
        // stays within [lo, hi].
        for (double f = lo; f <= hi; f *= std::pow (2.0, 1.0 / 48.0))
            if (db (f) > bestDb)
            {
                bestDb = db (f);
                best = f;
            }
        return best;
    }

    double meanDb (double lo, double hi) const
    {
        double total = 0.0;
        int count = 0;
        for (double f = lo; f <= hi; f *= std::pow (2.0, 1.0 / 48.0), ++count)
            total += db (f);
        // Needs lo <= hi, otherwise count stays 0 and this divides by zero.
        return total / count;
    }

    // The first frequency above `from` where the level falls `drop` dB below `reference`.
    double fallsBelow (double from, double reference, double drop) const
    {
        for (double f = from; f < 20000.0; f *= std::pow (2.0, 1.0 / 48.0))
            if (db (f) < reference - drop)
                return f;
        // No drop found below 20 kHz yields 20000, which then fails the 8 kHz corner bound.
        return 20000.0;
    }

    // The sample sum equals DFT bin 0, so this is the 0 Hz magnitude on the same 20·log10 scale as
    // db().
    double dcDb() const { return 20.0 * std::log10 (std::abs (sum) + 1.0e-30); }

private:
    std::vector<float> bins;
    double sum = 0.0;
};

class CabinetImpulse : public ::testing::TestWithParam<Cabinet>
{
};

TEST_P (CabinetImpulse, SoundsLikeAGuitarCabinet)
{
    const auto ir = decode (GetParam());
    ASSERT_GT (ir.getNumSamples(), 0);

    for (int ch = 0; ch < ir.getNumChannels(); ++ch)
    {
        SCOPED_TRACE ("channel " + std::to_string (ch));
        const MagnitudeResponse response (ir, ch);

        // Low resonance between 70 and 130 Hz, with the response falling away below it.
        const double resonanceHz = response.peakBetween (40.0, 250.0);
        const double resonanceDb = response.db (resonanceHz);
        EXPECT_GE (resonanceHz, 70.0);
        EXPECT_LE (resonanceHz, 130.0);
        // 40 Hz is the bottom of the search range, so the level there must sit 6 dB under the
        // peak.
        EXPECT_LT (response.db (40.0), resonanceDb - 6.0) << "rolls off below the resonance";

        // A presence region between 1.5 and 4 kHz, standing above the middle.
        const double presenceHz = response.peakBetween (1000.0, 5000.0);
        const double presenceDb = response.db (presenceHz);
        // Lift is measured against the average over 0.7–1.1 kHz, not against a single point.
        const double presenceLift = presenceDb - response.meanDb (700.0, 1100.0);
        EXPECT_GE (presenceHz, 1500.0);
        EXPECT_LE (presenceHz, 4000.0);
        EXPECT_GE (presenceLift, 1.0) << "presence above the middle";

        // A steep roll-off from 5 to 7 kHz on: 6 dB down between 4.5 and 8 kHz, another
        // 20 dB within the octave above it, and nothing much left at 12 kHz.
        const double cornerHz = response.fallsBelow (presenceHz, presenceDb, 6.0);
        // Compares the corner with the frequency one octave above it.
        const double octaveDrop = response.db (cornerHz) - response.db (cornerHz * 2.0);
        EXPECT_GE (cornerHz, 4500.0);
        EXPECT_LE (cornerHz, 8000.0);
        EXPECT_GE (octaveDrop, 20.0) << "dB per octave above the corner";
        EXPECT_LT (response.db (12000.0), presenceDb - 25.0);

        // No DC: the sum of the samples (the response at 0 Hz) far below the resonance.
        const double peakBin = std::pow (10.0, resonanceDb / 20.0);
        EXPECT_LT (response.dcDb(), 20.0 * std::log10 (peakBin) - 30.0);

        std::cout << "    " << GetParam().name << " ch" << ch << ": resonance " << juce::roundToInt (resonanceHz)
                  << " Hz, presence " << juce::roundToInt (presenceHz) << " Hz (+" << juce::String (presenceLift, 1)
                  << " dB over 0.7-1.1 kHz), roll-off -6 dB at " << juce::roundToInt (cornerHz) << " Hz, then "
                  << juce::String (octaveDrop, 1) << " dB/oct, DC " << juce::String (response.dcDb() - 20.0 * std::log10 (peakBin), 1)
                  << " dB" << std::endl;
    }
}

TEST_P (CabinetImpulse, StartsWithItsEnergyAndFadesToSilence)
{
    const auto ir = decode (GetParam());
    ASSERT_GT (ir.getNumSamples(), 0);
    const int n = ir.getNumSamples();

    // getMagnitude spans every channel, so only the loudest channel has to land between 0.5 and 1.
    EXPECT_LT (ir.getMagnitude (0, n), 1.0f) << "peak below 0 dBFS";
    EXPECT_GT (ir.getMagnitude (0, n), 0.5f) << "and not far below it";

    for (int ch = 0; ch < ir.getNumChannels(); ++ch)
    {
        const auto* x = ir.getReadPointer (ch);
        int peakAt = 0;
        double total = 0.0, early = 0.0;
        for (int i = 0; i < n; ++i)
        {
            if (std::abs (x[i]) > std::abs (x[peakAt]))
                peakAt = i;
            total += (double) x[i] * x[i];
            // 10 ms is 441 samples at this rate; the 2 ms limit below is 88 samples.
            if (i < (int) (0.010 * sampleRate))
                early += (double) x[i] * x[i];
        }
        EXPECT_LT (peakAt, (int) (0.002 * sampleRate)) << "the loudest moment in the first 2 ms";
        EXPECT_GT (early / total, 0.8) << "most of the energy in the first 10 ms";

        // The last tenth is quiet, and the very end is silence.
        const double peak = std::abs (x[peakAt]);
        // RMS of the last tenth must be more than 40 dB under the peak, a ratio below 0.01.
        const auto tail = ir.getRMSLevel (ch, n - n / 10, n / 10);
        EXPECT_LT (20.0 * std::log10 (tail / peak + 1.0e-30), -40.0) << "channel " << ch;
        // The final sample must sit 80 dB under the peak.
        EXPECT_LT (std::abs (x[n - 1]), peak * 1.0e-4) << "channel " << ch;
    }
}

// Each test instance is named after its cabinet's name, so those names must be unique and usable
// as test names.
INSTANTIATE_TEST_SUITE_P (EveryCabinet, CabinetImpulse, ::testing::ValuesIn (cabinets()),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (CabinetImpulses, StereoCabinetsHearTwoMicrophonePositions)
{
    int stereo = 0;
    for (const auto& c : cabinets())
    {
        const auto ir = decode (c);
        if (ir.getNumChannels() < 2)
            continue;
        ++stereo;
        const MagnitudeResponse a (ir, 0), b (ir, 1);
        double largest = 0.0;
        // Each channel is centred on its own 200–5000 Hz mean, so a plain level difference between
        // the channels cancels; some 1/24-octave point between 200 Hz and 8 kHz must still differ
        // by more than 1.5 dB.
        for (double f = 200.0; f <= 8000.0; f *= std::pow (2.0, 1.0 / 24.0))
            largest = std::max (largest, std::abs ((a.db (f) - a.meanDb (200.0, 5000.0)) - (b.db (f) - b.meanDb (200.0, 5000.0))));
        EXPECT_GT (largest, 1.5) << c.name << ": the two channels are not one microphone copied";
    }
    // Exactly four of the listed cabinets must be stereo.
    EXPECT_EQ (stereo, 4);
}

TEST (CabinetImpulses, EachSoundsDifferentFromEveryOther)
{
    // Compare the shapes (each centred on its own level) between 80 Hz and 8 kHz.
    std::vector<std::vector<double>> shapes;
    for (const auto& c : cabinets())
    {
        // Only the first channel is compared.
        const MagnitudeResponse response (decode (c), 0);
        const double mean = response.meanDb (80.0, 8000.0);
        std::vector<double> shape;
        // Twelfth-octave steps give about 80 points; every shape gets the same count because every
        // loop uses the same arithmetic.
        for (double f = 80.0; f <= 8000.0; f *= std::pow (2.0, 1.0 / 12.0))
            shape.push_back (response.db (f) - mean);
        shapes.push_back (std::move (shape));
    }

    // Names are looked up by the same index as shapes, relying on cabinets() returning the same
    // order each time.
    const auto all = cabinets();
    double closest = 1.0e9;
    juce::String closestPair;
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
        {
            double squares = 0.0;
            for (size_t k = 0; k < shapes[i].size(); ++k)
                squares += std::pow (shapes[i][k] - shapes[j][k], 2.0);
            // RMS difference in dB between two centred shapes; each pair must be more than 1.5 dB
            // apart, and the closest pair is printed either way.
            const double rms = std::sqrt (squares / (double) shapes[i].size());
            EXPECT_GT (rms, 1.5) << all[i].name << " and " << all[j].name << " sound alike";
            if (rms < closest)
            {
                closest = rms;
                closestPair = juce::String (all[i].name) + " and " + all[j].name;
            }
        }
    std::cout << "    closest pair: " << closestPair << ", " << juce::String (closest, 2) << " dB RMS apart" << std::endl;
}
} // namespace
