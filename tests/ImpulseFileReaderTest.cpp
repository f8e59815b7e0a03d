/*
 * Tests ImpulseFileReader::read and WaveFileLayout::find against WAV and RF64 files built byte by
 * byte in temporary folders, mostly through WavBytes and the testing_support helpers. An accepted
 * file is checked bit for bit against what JUCE's own AudioFormatReader returns for the same file,
 * through readWithJuce and sameBits. Files that must be refused are listed in badFiles, each with
 * the reader refusal and the layout refusal it should give, and a refused read must carry no
 * channels. Other tests pin how many frames are kept for a given device rate, how few bytes the
 * chunk walk asks for, and how enormous floats are rescaled.
 */
#include "controls/EmbeddedAssets.h"
#include "modules/ImpulseFileReader.h"
#include "support/ForbiddenToRead.h"
#include "support/ImpulseFiles.h"
#include "support/WavBytes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using testing_support::WavBytes;
using Refusal = ImpulseFileReader::Refusal;
using LayoutRefusal = WaveFileLayout::Refusal;

namespace
{
// File rates from 8000 to 768000 Hz are accepted (the Rate7999 and Rate1MHz cases are refused), at
// most 65536 taps are kept, and the device runs at 44100 Hz;
// ReadsNoMoreFramesThanTheConvolutionKeeps builds the same limits with other device rates.
const ImpulseFileReader::Limits limits44k { 8000.0, 768000.0, 65536, 44100.0 };

// What JUCE's own reader makes of the file: at most two channels, at most `maxFrames` frames.
juce::AudioBuffer<float> readWithJuce (const juce::File& file, int maxFrames)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // createReaderFor gives null for a file JUCE cannot parse; the empty buffer returned then
    // makes sameBits fail on shape.
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};
    // The frame count is the smaller of maxFrames and JUCE's reported length, so a file declaring
    // four gigabytes gives a 65536-frame reference when called with limits44k.maxTaps.
    const int frames = (int) juce::jmin ((juce::int64) maxFrames, reader->lengthInSamples);
    // Channels are clamped to one or two, so for files of three to sixty-four channels only the
    // first two are read; because sameBits also compares channel counts, the reader under test
    // must return exactly two channels for such files.
    juce::AudioBuffer<float> samples (juce::jlimit (1, 2, (int) reader->numChannels), frames);
    // Frames the file lacks are filled by JUCE's reader itself, which is the filling the cut-short
    // cases expect the reader under test to match.
    reader->read (samples.getArrayOfWritePointers(), samples.getNumChannels(), 0, frames);
    return samples;
}

::testing::AssertionResult sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Shapes are compared first, and the failure message shows both as channels x samples, e.g. 2
    // x 600 against 2 x 3000.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return ::testing::AssertionFailure() << a.getNumChannels() << " x " << a.getNumSamples() << " against "
                                             << b.getNumChannels() << " x " << b.getNumSamples();
    // memcmp compares raw bits rather than values, so 0.0 against -0.0 differs and two identical
    // NaNs match, unlike with ==; the tests want JUCE's samples to the bit.
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return ::testing::AssertionFailure() << "channel " << ch << " differs";
    return ::testing::AssertionSuccess();
}

// Noise that also reaches both ends of the integer range, where rounding and sign matter most.
juce::AudioBuffer<float> testSignal (int numChannels, int numSamples, int seed, float peak = 1.0f)
{
    auto signal = testing_support::makeDecayingNoise (numChannels, numSamples, seed);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Frames 0 and 1 become exactly +peak and -peak and the rest of the noise is scaled by
        // peak; with the default peak of 1.0 the gain leaves the noise unchanged. numSamples must
        // be at least 2.
        signal.setSample (ch, 0, peak);
        signal.setSample (ch, 1, -peak);
        signal.applyGain (ch, 2, numSamples - 2, peak);
    }
    return signal;
}

// One WAV encoding to test: the format tag (1 integer PCM, 3 IEEE float, 0xfffe extensible), bits
// per sample, channel count, and the sub-format code handed to WavBytes, 3 in the extensible float
// entries and 1 elsewhere.
struct Format
{
    const char* name;
    std::uint16_t tag;
    std::uint16_t bits;
    std::uint16_t channels;
    std::uint32_t subFormat;
};

// gtest prints a parameter through PrintTo when a case fails, so the format shows by its name.
void PrintTo (const Format& f, std::ostream* os) { *os << f.name; }

// Copies the encoding fields from f and the rate into a WavBytes before setSamples receives the
// samples.
WavBytes wavOf (const Format& f, const juce::AudioBuffer<float>& samples, std::uint32_t rate = 44100)
{
    WavBytes wav;
    wav.formatTag = f.tag;
    wav.bitsPerSample = f.bits;
    wav.subFormat = f.subFormat;
    wav.sampleRate = rate;
    wav.setSamples (samples);
    return wav;
}

// A file of exactly these bytes, none at all included.
juce::File fileHolding (const testing_support::TemporaryFolder& folder, const std::vector<unsigned char>& bytes)
{
    // Every call writes to the same name, so a later call in one folder replaces the file an
    // earlier call made.
    const auto file = folder.file ("f.wav");
    if (bytes.empty())
        file.create(); // replaceWithData would delete the file rather than leave it empty
    else
        file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// Each test instance gets its own TemporaryFolder as a fixture member, so files of one format
// never meet another's.
class ImpulseFileReaderFormats : public ::testing::TestWithParam<Format>
{
protected:
    testing_support::TemporaryFolder folder;
};
} // namespace

// Every encoding JUCE reads gives JUCE's own sample values, to the bit: what the chain plays
// from a file that loaded before does not change.
TEST_P (ImpulseFileReaderFormats, GivesTheSamplesJuceReads)
{
    const auto& format = GetParam();
    // 3001 frames stays below maxTaps, so the reader keeps all of them and the reference, capped
    // at 1 << 20, reads the same number.
    const auto file = wavOf (format, testSignal (format.channels, 3001, 4)).writeTo (folder.file ("f.wav"));

    const auto read = ImpulseFileReader::read (file, limits44k);
    // Printing both refusal codes as integers shows why a file was turned down without a printer
    // for either enum.
    ASSERT_TRUE (read.isUsable()) << (int) read.refusal << " " << (int) read.layoutRefusal;
    EXPECT_EQ (read.sampleRate, 44100.0);
    EXPECT_TRUE (sameBits (read.samples, readWithJuce (file, 1 << 20)));
}

// The cases run from 8-bit mono to 64-channel files; the lambda names each instance after
// Format::name, which therefore has to stay a valid gtest name, letters and digits only.
INSTANTIATE_TEST_SUITE_P (
    ImpulseFileReader, ImpulseFileReaderFormats,
    ::testing::Values (Format { "Int8Mono", 1, 8, 1, 1 }, Format { "Int16Stereo", 1, 16, 2, 1 },
                       Format { "Int24Mono", 1, 24, 1, 1 }, Format { "Int24ThreeChannels", 1, 24, 3, 1 },
                       Format { "Int32Stereo", 1, 32, 2, 1 }, Format { "Float32Stereo", 3, 32, 2, 1 },
                       Format { "ExtensibleInt24FourChannels", 0xfffe, 24, 4, 1 },
                       Format { "ExtensibleFloat32EightChannels", 0xfffe, 32, 8, 3 },
                       Format { "Int16NineChannels", 1, 16, 9, 1 }, Format { "Int24SixteenChannels", 1, 24, 16, 1 },
                       Format { "ExtensibleFloat32ThirtyTwoChannels", 0xfffe, 32, 32, 3 },
                       Format { "ExtensibleInt16SixtyFourChannels", 0xfffe, 16, 64, 1 }),
    [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST (ImpulseFileReader, GivesTheSamplesJuceReadsFromEveryEmbeddedCabinetWrittenAsAFile)
{
    using namespace Assets;
    // Each embedded asset is a pointer and a byte count; writing it out as a file sends it down
    // the same path a user's impulse file takes.
    const std::pair<const char*, int> cabinets[] = {
        { cabImpulseViy, cabImpulseViySize }, { cabImpulseBes, cabImpulseBesSize }, { cabImpulseMara, cabImpulseMaraSize },
        { cabImpulseOneEyedLikho, cabImpulseOneEyedLikhoSize }, { cabImpulseChernobog, cabImpulseChernobogSize },
        { cabImpulseGorynych, cabImpulseGorynychSize }, { cabImpulseLeshy, cabImpulseLeshySize },
        { cabImpulseNav, cabImpulseNavSize }, { cabImpulseEvilSpirits, cabImpulseEvilSpiritsSize },
        { cabImpulseSwampDevil, cabImpulseSwampDevilSize }, { cabImpulseCosmicDarkness, cabImpulseCosmicDarknessSize },
        { cabImpulseUntitled, cabImpulseUntitledSize },
    };

    testing_support::TemporaryFolder folder;
    int index = 0;
    for (const auto& [data, size] : cabinets)
    {
        // SCOPED_TRACE adds the index to any failure in this pass; the file name carries the same
        // number because index++ increments only after it is read.
        SCOPED_TRACE (index);
        const auto file = folder.file ("cabinet" + juce::String (index++) + ".wav");
        file.replaceWithData (data, (size_t) size);
        const auto read = ImpulseFileReader::read (file, limits44k);
        ASSERT_TRUE (read.isUsable());
        EXPECT_TRUE (sameBits (read.samples, readWithJuce (file, 1 << 20)));
    }
}

// JUCE does not read 64-bit floats at all; they are taken, each rounded to the nearest float.
TEST (ImpulseFileReader, TakesSixtyFourBitFloatsRoundedToFloat)
{
    testing_support::TemporaryFolder folder;
    // Built by hand because the samples go straight into wav.data: six doubles interleaved over
    // two channels make three frames.
    WavBytes wav;
    wav.formatTag = 3;
    wav.bitsPerSample = 64;
    wav.numChannels = 2;
    // 0.1 and 1.0 / 3.0 are not exactly representable as floats, so they test rounding; 1.5e-30 is
    // tiny yet still a normal float, and -2.0 lies outside [-1, 1].
    const double values[] = { 0.1, -0.7, 1.0 / 3.0, 1.5e-30, -2.0, 0.25 };
    // Each double's bit pattern is copied into a uint64 through memcpy and appended as eight
    // little-endian bytes.
    for (double v : values)
        testing_support::appendLittleEndian (wav.data, [v] { std::uint64_t b; std::memcpy (&b, &v, 8); return b; }(), 8);

    const auto read = ImpulseFileReader::read (wav.writeTo (folder.file ("wide.wav")), limits44k);
    ASSERT_TRUE (read.isUsable());
    ASSERT_EQ (read.samples.getNumSamples(), 3);
    // Value i belongs to channel i % 2 at frame i / 2, e.g. values[3] = 1.5e-30 goes to channel 1,
    // frame 1; each must equal the plain double-to-float conversion.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (read.samples.getSample (i % 2, i / 2), (float) values[i]) << i;
}

// What real files carry besides their sound is skipped, whatever it says.
TEST (ImpulseFileReader, SkipsOtherChunksAndToleratesWhatRealWritersLeave)
{
    testing_support::TemporaryFolder folder;
    const auto signal = testSignal (2, 500, 8);
    // The plain 24-bit stereo file of 500 frames is the reference; every variant below is derived
    // from its fields or bytes.
    const auto plain = wavOf ({ "", 1, 24, 2, 1 }, signal);

    auto decorated = plain;
    // Chunk bodies of 33 (odd), 60 and 7 bytes, filled with letters, 0xff and zeros, which a
    // reader must step over by their sizes alone.
    decorated.extraChunks = { { "LIST", std::vector<unsigned char> (33, 'x') },
                              { "smpl", std::vector<unsigned char> (60, 0xff) },
                              { "bext", std::vector<unsigned char> (7, 0) } };

    // A recorder that never came back to fill in the RIFF size.
    auto streamed = plain.bytes();
    // Bytes 4 to 7 hold the RIFF size; 0xffffffff declares far more than the file holds.
    streamed[4] = streamed[5] = streamed[6] = streamed[7] = 0xff;
    const auto streamedFile = folder.file ("streamed.wav");
    streamedFile.replaceWithData (streamed.data(), streamed.size());

    // An odd-sized data chunk whose pad byte is missing at the very end.
    WavBytes odd;
    odd.bitsPerSample = 8;
    // 301 one-byte mono frames make an odd-sized data chunk; removing the last byte below drops
    // its pad, so the file ends exactly where the sound does.
    odd.setSamples (testSignal (1, 301, 9));
    auto oddBytes = odd.bytes();
    oddBytes.pop_back();
    const auto oddFile = folder.file ("odd.wav");
    oddFile.replaceWithData (oddBytes.data(), oddBytes.size());

    // A tag that some tools append after the RIFF chunk, outside what it declares.
    auto tagged = plain.bytes();
    const char id3v1[] = "TAGTitle of the cabinet";
    // sizeof includes the terminating zero, and the resize pads the trailer with spaces to 128
    // bytes in all, the length of an ID3v1 tag.
    tagged.insert (tagged.end(), id3v1, id3v1 + sizeof (id3v1));
    tagged.resize (tagged.size() + 128 - sizeof (id3v1), 0x20);
    const auto taggedFile = folder.file ("tagged.wav");
    taggedFile.replaceWithData (tagged.data(), tagged.size());

    // The reference comes from the reader rather than from signal, so the variants are compared
    // with what the plain file gives after 24-bit quantisation.
    const auto expected = ImpulseFileReader::read (plain.writeTo (folder.file ("plain.wav")), limits44k);
    ASSERT_TRUE (expected.isUsable());
    // Each variant must both equal the plain file's samples and match JUCE's own read of that
    // variant.
    for (const auto& file : { decorated.writeTo (folder.file ("decorated.wav")), streamedFile, taggedFile })
    {
        const auto read = ImpulseFileReader::read (file, limits44k);
        ASSERT_TRUE (read.isUsable()) << file.getFileName();
        EXPECT_TRUE (sameBits (read.samples, expected.samples)) << file.getFileName();
        EXPECT_TRUE (sameBits (read.samples, readWithJuce (file, 1 << 20))) << file.getFileName();
    }
    // The odd file has no reference read here; it need only be accepted.
    EXPECT_TRUE (ImpulseFileReader::read (oddFile, limits44k).isUsable());
}

//==============================================================================
namespace
{
// A file JUCE could play, built on demand by bytes, with the frame count the reader must return
// for it.
struct JuceReadFile
{
    const char* name;
    std::function<std::vector<unsigned char>()> bytes;
    int expectedFrames;
};

void PrintTo (const JuceReadFile& f, std::ostream* os) { *os << f.name; }

// The same 1500-frame test signal as a plain WAV, written with an RF64 header so its sizes sit in
// a ds64 chunk.
std::vector<unsigned char> rf64Of (const Format& format)
{
    auto wav = wavOf (format, testSignal (format.channels, 1500, 21));
    wav.rf64 = true;
    return wav.bytes();
}

// The peak envelope some tools write after the sound (a levl chunk), the file cut one byte short.
std::vector<unsigned char> peakChunkCutByOneByte()
{
    // A 128-byte zero header with two bytes set, then 63 values descending from 200 to 14, 191
    // bytes in all; the chunk declares 192, one more than is written.
    std::vector<unsigned char> levl (128, 0);
    levl[0] = 1; // version
    levl[4] = 2; // 16-bit peaks
    for (int i = 0; i < 63; ++i)
        levl.push_back ((unsigned char) (200 - 3 * i));
    return testing_support::wavEndingInsideAChunkAfterItsData ("levl", (std::uint32_t) levl.size() + 1, levl);
}

// Third-order ambisonic B-format: sixteen channels, its own sub-format, which JUCE reads as PCM.
std::vector<unsigned char> ambisonicSixteenChannels()
{
    // A 16-channel extensible 24-bit file of 900 frames whose sub-format is overwritten below.
    auto bytes = wavOf ({ "", 0xfffe, 24, 16, 1 }, testSignal (16, 900, 24)).bytes();
    const unsigned char ambisonicPcm[16] = { 0x01, 0x00, 0x00, 0x00, 0x21, 0x07, 0xd3, 0x11,
                                             0x86, 0x44, 0xc8, 0xc1, 0xca, 0x00, 0x00, 0x00 };
    // Offset 20 is the start of the fmt body, after the 12-byte RIFF header and the 8-byte fmt
    // chunk header; the extensible sub-format sits 24 bytes into that body.
    std::memcpy (bytes.data() + 20 + 24, ambisonicPcm, sizeof (ambisonicPcm)); // the format body's sub-format
    return bytes;
}

// A file whose RIFF chunk ends after its sound, followed by a second data chunk of other samples
// that the RIFF size leaves out: only the first is the file's.
std::vector<unsigned char> secondDataChunkAfterTheRiffEnd()
{
    auto bytes = wavOf ({ "", 1, 16, 2, 1 }, testSignal (2, 500, 25)).bytes();
    // Only the data bytes of a second 800-frame signal are taken (3200 bytes); they go after the
    // RIFF chunk's end, whose size is left as it was, so a reader taking the later chunk would
    // return 800 frames instead of 500.
    const auto outside = wavOf ({ "", 1, 16, 2, 1 }, testSignal (2, 800, 26)).data;
    bytes.insert (bytes.end(), { 'd', 'a', 't', 'a' });
    testing_support::appendLittleEndian (bytes, outside.size(), 4);
    bytes.insert (bytes.end(), outside.begin(), outside.end());
    return bytes;
}

class ReadAsJuceRead : public ::testing::TestWithParam<JuceReadFile>
{
};
} // namespace

// RF64 files and recordings cut short played through JUCE; they give JUCE's samples to the bit,
// frames the file lacks (a partial last one included) read as JUCE filled them.
TEST_P (ReadAsJuceRead, GivesTheSamplesJuceReads)
{
    testing_support::TemporaryFolder folder;
    // fileHolding writes even an empty vector as a zero-byte file.
    const auto file = fileHolding (folder, GetParam().bytes());

    const auto read = ImpulseFileReader::read (file, limits44k);
    ASSERT_TRUE (read.isUsable()) << (int) read.refusal << " " << (int) read.layoutRefusal;
    EXPECT_EQ (read.samples.getNumSamples(), GetParam().expectedFrames);
    // The reference is capped at maxTaps like the reader, so a file declaring four gigabytes
    // compares 65536 frames.
    EXPECT_TRUE (sameBits (read.samples, readWithJuce (file, limits44k.maxTaps)));
}

// The three cut-short cases all expect 600 frames whether the cut falls on a frame boundary,
// inside a frame or inside a sample; cases declaring more than they hold expect the declared count
// up to maxTaps.
INSTANTIATE_TEST_SUITE_P (
    ImpulseFileReader, ReadAsJuceRead,
    ::testing::Values (
        JuceReadFile { "Rf64Int16Mono", [] { return rf64Of ({ "", 1, 16, 1, 1 }); }, 1500 },
        JuceReadFile { "Rf64Int24Stereo", [] { return rf64Of ({ "", 1, 24, 2, 1 }); }, 1500 },
        JuceReadFile { "Rf64ExtensibleFloat32FourChannels", [] { return rf64Of ({ "", 0xfffe, 32, 4, 3 }); }, 1500 },
        JuceReadFile { "CutShortByWholeFrames", [] { return testing_support::wavCutShort (600); }, 600 },
        JuceReadFile { "CutShortInsideAFrame", [] { return testing_support::wavCutShort (601); }, 600 },
        JuceReadFile { "CutShortInsideASample", [] { return testing_support::wavCutShort (1); }, 600 },
        JuceReadFile { "DeclaringFourGigabytes", [] {
                          auto bytes = testing_support::wavCutShort (0);
                          // Bytes 40 to 43 of a canonical 44-byte header are the data chunk's
                          // size; writing 0xfffffff0 little-endian declares about four gigabytes,
                          // of which 65536 frames are expected.
                          std::memcpy (bytes.data() + 40, "\xf0\xff\xff\xff", 4);
                          return bytes;
                      },
                       65536 },
        JuceReadFile { "Rf64CutShort", [] {
                          auto wav = wavOf ({ "", 1, 16, 2, 1 }, testSignal (2, 1000, 22));
                          wav.rf64 = true;
                          // 1000 stereo 16-bit frames are 4000 bytes; declaring 12000 makes 3000
                          // frames, two thirds of them missing from the file and expected as JUCE
                          // fills them.
                          wav.declaredDataSize = 3 * (std::int64_t) wav.data.size();
                          return wav.bytes();
                      },
                       3000 },
        JuceReadFile { "ZeroTail", [] { return testing_support::wavWithZeroTail (1 << 20); }, 500 },
        JuceReadFile { "TinyChunksAfterTheData", [] { return testing_support::wavWithTinyChunks (5000, false); }, 500 },
        JuceReadFile { "CutInsideAPeakChunkAfterTheData", [] { return peakChunkCutByOneByte(); }, 500 },
        JuceReadFile { "CutInsideAListChunkAfterTheData", [] {
                          // An INFO list with one 12-byte INAM entry; sizeof - 1 leaves out the
                          // literal's terminating zero, and the chunk declares 1000 bytes so the
                          // file ends inside it.
                          const char listBody[] = "INFOINAM\x0c\0\0\0Cabinet 4x12";
                          return testing_support::wavEndingInsideAChunkAfterItsData (
                              "LIST", 1000, std::vector<unsigned char> (listBody, listBody + sizeof (listBody) - 1));
                      },
                       500 },
        JuceReadFile { "AmbisonicSixteenChannels", ambisonicSixteenChannels, 900 },
        JuceReadFile { "SecondDataChunkAfterTheRiffEnd", secondDataChunkAfterTheRiffEnd, 500 },
        JuceReadFile { "ChunkClaimingThreeGigabytesAfterTheData", [] {
                          // An id3 chunk after the sound declaring 3000000000 bytes with only 60
                          // present.
                          return testing_support::wavEndingInsideAChunkAfterItsData ("id3 ", 3000000000u,
                                                                                     std::vector<unsigned char> (60, 0));
                      },
                       500 }),
    [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

// JUCE read every chunk whose header starts before the RIFF chunk's end, even one whose header
// runs past it: a RIFF size that ends inside the data chunk's header (29 to 35 for a 44-byte
// header, a writer that miscounted) played whole, and one that ends before it found no sound.
TEST (ImpulseFileReader, ReadsAsJuceDidWhereTheRiffSizeEndsInsideTheDataChunksHeader)
{
    testing_support::TemporaryFolder folder;
    const auto whole = wavOf ({ "", 1, 16, 2, 1 }, testSignal (2, 700, 27)).bytes();
    // The data chunk header must start at byte 36, which the riffSize bounds below rely on.
    ASSERT_EQ (std::memcmp (whole.data() + 36, "data", 4), 0);

    // The RIFF chunk ends at 8 + riffSize. At 28 it ends at 36, just where the data header starts,
    // and no sound is found; at 29 it ends at 37, one byte into that header, and all 700 frames
    // still play; 37 ends one byte into the samples.
    for (std::uint32_t riffSize = 27; riffSize <= 37; ++riffSize)
    {
        SCOPED_TRACE (riffSize);
        auto bytes = whole;
        // Bytes 4 to 7 get riffSize little-endian, lowest byte first.
        for (int i = 0; i < 4; ++i)
            bytes[(size_t) (4 + i)] = (unsigned char) (riffSize >> (8 * i));
        const auto file = fileHolding (folder, bytes);

        const auto read = ImpulseFileReader::read (file, limits44k);
        const auto juce = readWithJuce (file, limits44k.maxTaps);
        // The reader and JUCE must agree on where usability starts, at riffSize 29.
        EXPECT_EQ (read.isUsable(), riffSize >= 29) << (int) read.refusal << " " << (int) read.layoutRefusal;
        EXPECT_EQ (juce.getNumSamples() > 0, riffSize >= 29);
        if (read.isUsable())
        {
            EXPECT_EQ (read.samples.getNumSamples(), 700);
            EXPECT_TRUE (sameBits (read.samples, juce));
        }
    }
}

namespace
{
// The walk over bytes in memory, counting what it asks for.
struct CountedWalk
{
    explicit CountedWalk (const std::vector<unsigned char>& bytes)
    {
        // find takes the file size and a callback that copies size bytes from offset into
        // destination, returning false when that range runs past the end.
        layout = WaveFileLayout::find (bytes.size(), [&] (std::uint64_t offset, void* destination, std::size_t size) {
            // Each request is counted before the bounds check, so requests refused for running
            // past the end still count against the budget.
            ++reads;
            bytesRead += size;
            // Comparing size with bytes.size() - offset once offset is known to be in range avoids
            // the overflow offset + size could give.
            if (offset > bytes.size() || size > bytes.size() - offset)
                return false;
            std::memcpy (destination, bytes.data() + offset, size);
            return true;
        });
    }

    // The layout found, then how many reads it took and how many bytes they asked for.
    WaveFileLayout layout;
    int reads = 0;
    std::uint64_t bytesRead = 0;
};
} // namespace

// However large the file and whatever fills it after (or before) the sound, finding the sound
// takes a few reads of a few kilobytes: a zero-filled tail or a run of tiny chunks once cost a
// read for every ten bytes of it.
TEST (WaveFileLayout, FindsTheSoundInAFewReadsWhateverTheFileHolds)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        LayoutRefusal refusal;
    };
    // Tiny chunks or zeros after the sound still let the sound be found; before it, the walk gives
    // up with tooManyChunks, within the same read budget.
    const Case cases[] = {
        { "ZeroTailOf4MB", testing_support::wavWithZeroTail (4 << 20), LayoutRefusal::none },
        { "TinyChunksAfterTheData", testing_support::wavWithTinyChunks (400000, false), LayoutRefusal::none },
        { "TinyChunksBeforeTheData", testing_support::wavWithTinyChunks (400000, true), LayoutRefusal::tooManyChunks },
        { "ZerosBeforeTheData", [] {
              auto bytes = testing_support::wavWithZeroTail (0);
              // Inserting 4 MB of zeros at byte 36 puts them between the fmt chunk and the data
              // chunk header.
              bytes.insert (bytes.begin() + 36, 4 << 20, 0);
              return bytes;
          }(), LayoutRefusal::tooManyChunks },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const CountedWalk walk (c.bytes);
        EXPECT_EQ (walk.layout.refusal, c.refusal);
        if (c.refusal == LayoutRefusal::none)
        {
            EXPECT_EQ (walk.layout.numFrames, 500u);
        }
        // The budget holds for refused walks too: at most four reads and 16384 bytes, whatever the
        // file's size.
        EXPECT_LE (walk.reads, 4);
        EXPECT_LE (walk.bytesRead, 16384u);
    }
}

//==============================================================================
namespace
{
// A file the reader must refuse, with its reader refusal and, when the refusal comes from the
// layout, the layout's reason; layoutRefusal stays none for the rate and non-finite cases.
struct BadFile
{
    const char* name;
    std::function<std::vector<unsigned char>()> bytes;
    Refusal refusal;
    LayoutRefusal layoutRefusal = LayoutRefusal::none;
};

void PrintTo (const BadFile& f, std::ostream* os) { *os << f.name; }

// A mono file of 64 frames in WavBytes's default encoding, from which most bad files below are
// made by changing one field or byte.
WavBytes small16()
{
    WavBytes wav;
    wav.setSamples (testSignal (1, 64, 3));
    return wav;
}

// Sample-value cases expect nonFiniteSample, rate cases rateOutOfRange, and the rest
// notAUsableWave with the layout's reason.
const BadFile badFiles[] = {
    // Extensible, 65535 channels, a bit depth JUCE turns into 0: JUCE's loader wrote before its buffer.
    { "ChannelCountNear2To32", testing_support::wavWithHugeChannelCount, Refusal::notAUsableWave,
      LayoutRefusal::unsupportedEncoding },
    // A smpl chunk claiming 600 MB in a tiny file: JUCE built tens of millions of strings from it.
    { "SmplChunkClaiming600MB", testing_support::wavWithHugeSmplChunk, Refusal::notAUsableWave, LayoutRefusal::chunkPastEnd },
    { "BextChunkClaiming3GB", testing_support::wavWithHugeBextChunk, Refusal::notAUsableWave, LayoutRefusal::chunkPastEnd },
    { "NaNSample", [] { return testing_support::floatWavWith (std::numeric_limits<float>::quiet_NaN()); }, Refusal::nonFiniteSample },
    { "InfiniteSample", [] { return testing_support::floatWavWith (std::numeric_limits<float>::infinity()); },
      Refusal::nonFiniteSample },
    { "NegativeInfinityInAChannelNotPlayed",
      [] { return testing_support::floatWavWith (-std::numeric_limits<float>::infinity(), 3, 4); }, Refusal::nonFiniteSample },
    { "SixtyFourBitBeyondFloat", [] {
          // 1.0e300 is a finite double far beyond the largest float, written over sample 5 (eight
          // bytes per mono sample); converted to float it would be infinite, so it is refused as
          // non-finite.
          WavBytes wav;
          wav.formatTag = 3;
          wav.bitsPerSample = 64;
          wav.setSamples (testSignal (1, 16, 5));
          const double huge = 1.0e300;
          std::memcpy (wav.data.data() + 8 * 5, &huge, 8);
          return wav.bytes();
      },
      Refusal::nonFiniteSample },
    { "NotOneWholeFrameInTheFile", [] { return testing_support::wavCutShort (3600 - 5); }, Refusal::notAUsableWave,
      LayoutRefusal::noFrames },
    { "SecondDataChunkAfterTheFirst", [] {
          // The appended 4-byte data chunk lies inside the RIFF size set below, unlike the chunk
          // in secondDataChunkAfterTheRiffEnd, so it counts as a repeated chunk.
          auto bytes = small16().bytes();
          bytes.insert (bytes.end(), { 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4 });
          bytes[4] = (unsigned char) (bytes.size() - 8); // still under 256
          return bytes;
      },
      Refusal::notAUsableWave, LayoutRefusal::repeatedChunk },
    { "Rf64WithoutDs64", [] {
          auto bytes = small16().bytes();
          // RF64 in the first four bytes with an ordinary RIFF layout behind it, so no ds64 chunk
          // supplies the sizes.
          std::memcpy (bytes.data(), "RF64", 4);
          return bytes;
      },
      Refusal::notAUsableWave, LayoutRefusal::notRiffWave },
    { "Rf64Ds64TooShort", [] {
          auto wav = small16();
          wav.rf64 = true;
          auto bytes = wav.bytes();
          // Byte 16 is the low byte of the ds64 chunk's size field, the id sitting at 12; 24
          // declares fewer bytes than the RIFF size, data size and sample count need.
          bytes[16] = 24;
          return bytes;
      },
      Refusal::notAUsableWave, LayoutRefusal::notRiffWave },
    { "Rf64DataSizeZero", [] {
          auto wav = small16();
          wav.rf64 = true;
          // A declared data size of zero leaves no frames even though samples follow.
          wav.declaredDataSize = 0;
          return wav.bytes();
      },
      Refusal::notAUsableWave, LayoutRefusal::noFrames },
    { "Rf64DataSizeNegative", [] {
          // Setting the top bit makes the 64-bit data size negative, which must give noFrames.
          auto wav = small16();
          wav.rf64 = true;
          auto bytes = wav.bytes();
          bytes[35] = 0x80; // the top byte of the ds64 data size
          return bytes;
      },
      Refusal::notAUsableWave, LayoutRefusal::noFrames },
    { "TinyChunksBeforeTheData", [] { return testing_support::wavWithTinyChunks (1000, true); }, Refusal::notAUsableWave,
      LayoutRefusal::tooManyChunks },
    { "TwoDataChunks", [] {
          auto wav = small16();
          // A second data chunk of 8 zero bytes inside the RIFF chunk.
          wav.extraChunks = { { "data", std::vector<unsigned char> (8, 0) } };
          return wav.bytes();
      },
      Refusal::notAUsableWave, LayoutRefusal::repeatedChunk },
    { "TwelveBit", [] {
          auto wav = small16();
          // 12 bits is none of the 8, 16, 24, 32 or 64 the accepted cases use.
          wav.bitsPerSample = 12;
          return wav.bytes();
      },
      Refusal::notAUsableWave, LayoutRefusal::unsupportedEncoding },
    { "Adpcm", [] {
          auto wav = small16();
          // Format tag 2 with the other fields left as for PCM.
          wav.formatTag = 2;
          return wav.bytes();
      },
      Refusal::notAUsableWave, LayoutRefusal::unsupportedEncoding },
    { "SixteenBitFloat", [] {
          auto wav = small16();
          // Float tag 3 with the default bit depth; only 32- and 64-bit floats appear among the
          // accepted cases.
          wav.formatTag = 3;
          return wav.bytes();
      },
      Refusal::notAUsableWave, LayoutRefusal::unsupportedEncoding },
    { "SixtyFiveChannels", [] {
          WavBytes wav;
          // 65 channels, one more than the 64-channel case that reads.
          wav.setSamples (testSignal (65, 16, 6));
          return wav.bytes();
      },
      Refusal::notAUsableWave, LayoutRefusal::unsupportedChannels },
    { "NoChannels", [] {
          auto wav = small16();
          wav.numChannels = 0;
          // blockAlign is set by hand so the channel count is the field out of line.
          wav.blockAlign = 2;
          return wav.bytes();
      },
      Refusal::notAUsableWave, LayoutRefusal::unsupportedChannels },
    { "NoFrames", [] {
          auto wav = small16();
          // The data chunk is present but empty.
          wav.data.clear();
          return wav.bytes();
      },
      Refusal::notAUsableWave, LayoutRefusal::noFrames },
    { "NoDataChunk", [] {
          auto bytes = small16().bytes();
          // Keeping 36 bytes leaves the RIFF header and fmt chunk and cuts the file just before
          // the data chunk header.
          bytes.resize (36);
          return bytes;
      },
      Refusal::notAUsableWave, LayoutRefusal::noData },
    { "RiffButNotWave", [] {
          auto bytes = small16().bytes();
          // Bytes 8 to 11 hold the RIFF form type.
          std::memcpy (bytes.data() + 8, "AVI ", 4);
          return bytes;
      },
      Refusal::notAUsableWave, LayoutRefusal::notRiffWave },
    { "Empty", [] { return std::vector<unsigned char>(); }, Refusal::notAUsableWave, LayoutRefusal::notRiffWave },
    { "Rate7999", [] {
          auto wav = small16();
          // One below the 8000 Hz floor in limits44k.
          wav.sampleRate = 7999;
          return wav.bytes();
      },
      Refusal::rateOutOfRange },
    { "Rate1MHz", [] {
          auto wav = small16();
          // Above the 768000 Hz ceiling.
          wav.sampleRate = 1000000;
          return wav.bytes();
      },
      Refusal::rateOutOfRange },
    { "RateNegative", [] {
          auto wav = small16();
          // 0x80000000 is negative as a signed 32-bit value and far above the ceiling as an
          // unsigned one; either way it is refused.
          wav.sampleRate = 0x80000000u;
          return wav.bytes();
      },
      Refusal::rateOutOfRange },
};

class RefusedImpulseFile : public ::testing::TestWithParam<BadFile>
{
};
} // namespace

TEST_P (RefusedImpulseFile, IsRefusedForItsReason)
{
    testing_support::TemporaryFolder folder;
    const auto file = fileHolding (folder, GetParam().bytes());

    const auto read = ImpulseFileReader::read (file, limits44k);
    EXPECT_EQ (read.refusal, GetParam().refusal);
    EXPECT_EQ (read.layoutRefusal, GetParam().layoutRefusal);
    // A refusal comes with an empty buffer, not partly read samples.
    EXPECT_EQ (read.samples.getNumChannels(), 0);
}

INSTANTIATE_TEST_SUITE_P (ImpulseFileReader, RefusedImpulseFile, ::testing::ValuesIn (badFiles),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST (ImpulseFileReader, RefusesWhatIsNotARegularFile)
{
    testing_support::TemporaryFolder folder;
    const auto namedLikeAWav = folder.file ("x.wav");
    // A directory with a .wav name must not pass as a file.
    namedLikeAWav.createDirectory();

    // An empty File, a directory, a path that does not exist and an endless device are all refused
    // as not regular files.
    for (const auto& file : { juce::File(), namedLikeAWav, folder.file ("gone.wav"), juce::File ("/dev/zero") })
        EXPECT_EQ (ImpulseFileReader::read (file, limits44k).refusal, Refusal::notARegularFile) << file.getFullPathName();
}

// A WAV file the program may not read is a file all the same: it is refused for want of access,
// whether its own permissions forbid reading it or its folder's forbid looking inside.
TEST (ImpulseFileReader, RefusesForWantOfAccessAFileItMayNotRead)
{
    testing_support::TemporaryFolder folder;
    const auto wav = wavOf ({ "", 1, 16, 1, 1 }, testSignal (1, 64, 3));
    const auto closedFolder = folder.file ("closed");
    closedFolder.createDirectory();

    const struct
    {
        const char* name;
        juce::File file, forbidden;
    } cases[] = {
        { "ItsOwnPermissions", wav.writeTo (folder.file ("locked.wav")), folder.file ("locked.wav") },
        { "ItsFoldersPermissions", wav.writeTo (closedFolder.getChildFile ("cab.wav")), closedFolder },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each file is first shown to be readable, so the later refusal is due to the forbidden
        // access alone.
        ASSERT_TRUE (ImpulseFileReader::read (c.file, limits44k).isUsable());
        const testing_support::ForbiddenToRead forbidden (c.forbidden);
        // GTEST_SKIP returns from the whole test, so a case not yet run is skipped too.
        if (! forbidden.isInForce())
            GTEST_SKIP() << "running as root without the right to check access as another user";
        const auto read = ImpulseFileReader::read (c.file, limits44k);
        EXPECT_EQ (read.refusal, Refusal::accessDenied);
        EXPECT_EQ (read.samples.getNumChannels(), 0);
    }
}

// Only what the convolution keeps is read: maxTaps at the device's rate, in the file's own time.
TEST (ImpulseFileReader, ReadsNoMoreFramesThanTheConvolutionKeeps)
{
    testing_support::TemporaryFolder folder;
    struct Case { std::uint32_t fileRate; double deviceRate; int frames; int expected; };
    // Taps kept scale by fileRate / deviceRate: 65536 * 8000 / 44100 = 11888.3 gives 11888, 65536
    // * 96000 / 48000 = 131072, and 3000 frames stay 3000 being fewer than the cap.
    for (const auto& c : { Case { 44100, 44100.0, 100000, 65536 }, Case { 8000, 44100.0, 20000, 11888 },
                           Case { 96000, 48000.0, 200000, 131072 }, Case { 44100, 44100.0, 3000, 3000 } })
    {
        SCOPED_TRACE (c.fileRate);
        WavBytes wav;
        wav.sampleRate = c.fileRate;
        wav.setSamples (testSignal (1, c.frames, 1));
        const auto read = ImpulseFileReader::read (wav.writeTo (folder.file ("long.wav")), { 8000.0, 768000.0, 65536, c.deviceRate });
        ASSERT_TRUE (read.isUsable());
        EXPECT_EQ (read.samples.getNumSamples(), c.expected);
    }
}

// A float file may hold values near the largest float, whose squares and resampled sums become
// infinite; they come out scaled by an exact power of two, the shape untouched.
TEST (ImpulseFileReader, BringsEnormousFloatsIntoRangeByAPowerOfTwo)
{
    testing_support::TemporaryFolder folder;
    // testSignal puts +1 and -1 at frames 0 and 1, so after a gain of 2^120 the peak is 2^120,
    // about 1.3e36, which fits a float though its square does not.
    const auto shape = testSignal (2, 400, 12);
    auto enormous = shape;
    enormous.applyGain (std::ldexp (1.0f, 120));

    WavBytes wav;
    wav.formatTag = 3;
    wav.bitsPerSample = 32;
    wav.setSamples (enormous);
    const auto read = ImpulseFileReader::read (wav.writeTo (folder.file ("loud.wav")), limits44k);
    ASSERT_TRUE (read.isUsable());

    // The peak must come out at or above 2^19 and below 2^21.
    const float peak = read.samples.getMagnitude (0, read.samples.getNumSamples());
    EXPECT_GE (peak, std::ldexp (1.0f, 19));
    EXPECT_LT (peak, std::ldexp (1.0f, 21));
    // Frame 0 of shape is exactly 1.0, so the scale equals the output peak; exact equality for
    // every sample below holds only for a power-of-two scale.
    const float scale = read.samples.getSample (0, 0) / shape.getSample (0, 0);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ (read.samples.getSample (ch, i), shape.getSample (ch, i) * scale) << ch << " " << i;
}
