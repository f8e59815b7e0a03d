#include "controls/EmbeddedAssets.h"
#include "core/QuorvaneAudioProcessor.h"
#include "core/StateBlock.h"
#include "modules/DrevanPowerAmp.h"
#include "support/AllocationCounter.h"
#include "support/FiniteSamples.h"
#include "support/ForbiddenToRead.h"
#include "support/ImpulseFiles.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

// A user's impulse file, from the load button, a drop or a saved state: what loaded before plays
// exactly as before, and a file that is not one to play changes nothing at all.
namespace
{
using testing_support::allFinite;
using testing_support::WavBytes;

const juce::dsp::ProcessSpec stereoSpec { 44100.0, 512, 2 };

juce::AudioBuffer<float> guitarLikeNoise (int numSamples)
{
    auto noise = testing_support::makeDecayingNoise (2, numSamples, 77);
    for (int i = 0; i < numSamples; i += 300)
        noise.setSample (0, i, 0.9f); // a few plucks
    return noise;
}

// Runs the signal through in 512-sample blocks.
template <typename Process>
juce::AudioBuffer<float> playThrough (Process&& process, juce::AudioBuffer<float> signal)
{
    for (int start = 0; start < signal.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start, juce::jmin (512, signal.getNumSamples() - start));
        process (block);
    }
    return signal;
}

struct UserFile
{
    const char* name;
    std::function<juce::File (const juce::File& folder)> write;
    int length;
};

void PrintTo (const UserFile& f, std::ostream* os) { *os << f.name; }

juce::File cabinetAsFile (const juce::File& folder, const char* data, int size)
{
    const auto file = folder.getChildFile ("cabinet.wav");
    file.replaceWithData (data, (size_t) size);
    return file;
}

juce::File encoded (const juce::File& folder, std::uint16_t tag, std::uint16_t bits, int channels, std::uint32_t rate,
                    std::uint32_t subFormat = 1)
{
    WavBytes wav;
    wav.formatTag = tag;
    wav.bitsPerSample = bits;
    wav.subFormat = subFormat;
    wav.sampleRate = rate;
    auto response = testing_support::makeDecayingNoise (channels, 5000, 31 + channels);
    response.applyGain (0.9f);
    wav.setSamples (response);
    return wav.writeTo (folder.getChildFile ("user.wav"));
}

juce::File bytesFile (const juce::File& folder, const std::vector<unsigned char>& bytes)
{
    const auto file = folder.getChildFile ("download.wav");
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

juce::File rf64 (const juce::File& folder, std::uint16_t bits, int channels, std::int64_t declaredDataSize = -1)
{
    WavBytes wav;
    wav.rf64 = true;
    wav.bitsPerSample = bits;
    wav.setSamples (testing_support::makeDecayingNoise (channels, 5000, 41));
    wav.declaredDataSize = declaredDataSize;
    return wav.writeTo (folder.getChildFile ("user.wav"));
}

std::vector<unsigned char> withTagAfterTheRiffChunk (std::vector<unsigned char> bytes)
{
    const char tag[] = "TAG\0cabinet from a tagging tool";
    bytes.insert (bytes.end(), tag, tag + sizeof (tag));
    bytes.resize (bytes.size() + 128 - sizeof (tag), 0);
    return bytes;
}

class LoadedBefore : public ::testing::TestWithParam<UserFile>
{
};
} // namespace

// JUCE's convolution given the file itself, as the module gave it until now, against the module
// given the same file: the same output to the bit.
TEST_P (LoadedBefore, PlaysTheSameToTheBit)
{
    testing_support::TemporaryFolder folder;
    const auto file = GetParam().write (folder.file ({}));
    const int length = GetParam().length;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto fileRate = std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file))->sampleRate;
    const auto longest = (size_t) std::floor (DrevanPowerAmp::maxResponseTaps * fileRate / stereoSpec.sampleRate);

    using Convolution = juce::dsp::Convolution;
    Convolution before;
    before.loadImpulseResponse (file, Convolution::Stereo::yes, Convolution::Trim::no,
                                length == 0 ? longest : (size_t) length, Convolution::Normalise::yes);
    before.prepare ({ stereoSpec.sampleRate, stereoSpec.maximumBlockSize, 2 });

    DrevanPowerAmp amp;
    amp.selectedCab = -1;
    amp.userIrPath = file;
    amp.irLengthSamples = length;
    amp.prepare (stereoSpec);
    ASSERT_EQ (amp.getCurrentIRSize(), before.getCurrentIRSize());

    const auto signal = guitarLikeNoise (8 * 512);
    const auto expected = playThrough ([&] (juce::AudioBuffer<float>& block) {
        juce::dsp::AudioBlock<float> audio (block);
        before.process (juce::dsp::ProcessContextReplacing<float> (audio));
    }, signal);
    const auto heard = playThrough ([&] (juce::AudioBuffer<float>& block) { amp.process (block); }, signal);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (heard.getReadPointer (ch), expected.getReadPointer (ch), sizeof (float) * 8 * 512), 0) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P (
    UserImpulseFile, LoadedBefore,
    ::testing::Values (
        UserFile { "CabinetViyAsAFile", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseViy, Assets::cabImpulseViySize); }, 1024 },
        UserFile { "CabinetBesWhole", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseBes, Assets::cabImpulseBesSize); }, 0 },
        UserFile { "CabinetMaraWhole", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseMara, Assets::cabImpulseMaraSize); }, 0 },
        UserFile { "CabinetOneEyedLikho", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseOneEyedLikho, Assets::cabImpulseOneEyedLikhoSize); }, 2048 },
        UserFile { "CabinetChernobog", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseChernobog, Assets::cabImpulseChernobogSize); }, 0 },
        UserFile { "CabinetGorynych", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseGorynych, Assets::cabImpulseGorynychSize); }, 1024 },
        UserFile { "CabinetLeshy", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseLeshy, Assets::cabImpulseLeshySize); }, 1024 },
        UserFile { "CabinetNav", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseNav, Assets::cabImpulseNavSize); }, 0 },
        UserFile { "CabinetEvilSpirits", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseEvilSpirits, Assets::cabImpulseEvilSpiritsSize); }, 512 },
        UserFile { "CabinetSwampDevil", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseSwampDevil, Assets::cabImpulseSwampDevilSize); }, 0 },
        UserFile { "CabinetCosmicDarkness", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseCosmicDarkness, Assets::cabImpulseCosmicDarknessSize); }, 1024 },
        UserFile { "CabinetUntitled", [] (auto& f) { return cabinetAsFile (f, Assets::cabImpulseUntitled, Assets::cabImpulseUntitledSize); }, 0 },
        UserFile { "Int8Mono", [] (auto& f) { return encoded (f, 1, 8, 1, 44100); }, 0 },
        UserFile { "Int16Stereo48k", [] (auto& f) { return encoded (f, 1, 16, 2, 48000); }, 0 },
        UserFile { "Int24Stereo", [] (auto& f) { return encoded (f, 1, 24, 2, 44100); }, 1024 },
        UserFile { "Int24FourChannels96k", [] (auto& f) { return encoded (f, 0xfffe, 24, 4, 96000); }, 3000 },
        UserFile { "Int24SixteenChannels48k", [] (auto& f) { return encoded (f, 1, 24, 16, 48000); }, 0 },
        UserFile { "Float32ThirtyTwoChannels", [] (auto& f) { return encoded (f, 0xfffe, 32, 32, 44100, 3); }, 2048 },
        UserFile { "Int32Mono22k", [] (auto& f) { return encoded (f, 1, 32, 1, 22050); }, 0 },
        UserFile { "Float32Stereo", [] (auto& f) { return encoded (f, 3, 32, 2, 44100); }, 0 },
        UserFile { "Float32ExtensibleMono8k", [] (auto& f) { return encoded (f, 0xfffe, 32, 1, 8000, 3); }, 700 },
        UserFile { "Rf64Int24Stereo", [] (auto& f) { return rf64 (f, 24, 2); }, 0 },
        UserFile { "Rf64Int16MonoCutShort", [] (auto& f) { return rf64 (f, 16, 1, 30000); }, 0 },
        UserFile { "CutShortByWholeFrames", [] (auto& f) { return bytesFile (f, testing_support::wavCutShort (1200)); }, 0 },
        UserFile { "CutShortInsideAFrame", [] (auto& f) { return bytesFile (f, testing_support::wavCutShort (1201)); }, 0 },
        UserFile { "CutShortDeclaringFourGigabytes", [] (auto& f) {
                      auto bytes = testing_support::wavCutShort (0);
                      std::memcpy (bytes.data() + 40, "\xf0\xff\xff\xff", 4);
                      return bytesFile (f, bytes);
                  },
                   2048 },
        UserFile { "RiffSizeEndingInsideTheDataChunksHeader", [] (auto& f) {
                      auto bytes = testing_support::wavCutShort (0);
                      std::memcpy (bytes.data() + 4, "\x20\0\0\0", 4); // 32: four bytes into the data chunk's header
                      return bytesFile (f, bytes);
                  },
                   0 },
        UserFile { "TagAfterTheRiffChunk", [] (auto& f) {
                      return bytesFile (f, withTagAfterTheRiffChunk (testing_support::wavCutShort (0)));
                  },
                   0 },
        UserFile { "ZeroTail", [] (auto& f) { return bytesFile (f, testing_support::wavWithZeroTail (1 << 20)); }, 0 },
        UserFile { "CutInsideAChunkAfterTheData", [] (auto& f) {
                      return bytesFile (f, testing_support::wavEndingInsideAChunkAfterItsData ("levl", 2000, std::vector<unsigned char> (128, 1)));
                  }, 0 },
        UserFile { "TinyChunksAfterTheData", [] (auto& f) { return bytesFile (f, testing_support::wavWithTinyChunks (5000, false)); }, 0 }),
    [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

//==============================================================================
namespace
{
struct HostileFile
{
    const char* name;
    std::function<juce::File (const juce::File& folder)> make;
    const char* reason; // as the page gives it after "Файл не загружен: "
    bool readForbidden = false; // the file is good, but the program may not read it
};

// Takes read access away from a file that asks for it, for as long as the result lives.
std::unique_ptr<testing_support::ForbiddenToRead> forbidIfAsked (const HostileFile& hostile, const juce::File& file)
{
    return hostile.readForbidden ? std::make_unique<testing_support::ForbiddenToRead> (file) : nullptr;
}

juce::File atRate (const juce::File& folder, std::uint32_t rate)
{
    WavBytes wav;
    wav.sampleRate = rate;
    wav.setSamples (testing_support::makeDecayingNoise (1, 2000, 8));
    return wav.writeTo (folder.getChildFile ("rate.wav"));
}

juce::File compressedWav (const juce::File& folder)
{
    WavBytes wav;
    wav.formatTag = 2; // Microsoft ADPCM
    wav.bitsPerSample = 4;
    wav.data.assign (2048, 0x11);
    return wav.writeTo (folder.getChildFile ("adpcm.wav"));
}

juce::File cutInsideItsHeader (const juce::File& folder)
{
    const auto good = testing_support::writeWav (folder.getChildFile ("whole.wav"), testing_support::makeDecayingNoise (1, 500, 4));
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    const auto file = folder.getChildFile ("cut.wav");
    file.replaceWithData (bytes.getData(), 30);
    return file;
}

const HostileFile hostileFiles[] = {
    { "HugeChannelCount", [] (auto& f) { return bytesFile (f, testing_support::wavWithHugeChannelCount()); },
      "неподдерживаемая кодировка" },
    { "SmplChunkClaiming600MB", [] (auto& f) { return bytesFile (f, testing_support::wavWithHugeSmplChunk()); }, "он повреждён" },
    { "BextChunkClaiming3GB", [] (auto& f) { return bytesFile (f, testing_support::wavWithHugeBextChunk()); }, "он повреждён" },
    { "CutInsideItsHeader", cutInsideItsHeader, "он повреждён" },
    { "Compressed", compressedWav, "неподдерживаемая кодировка" },
    { "NotAWave", [] (auto& f) {
          const auto file = f.getChildFile ("notes.wav");
          file.replaceWithText ("not a sound at all");
          return file;
      }, "это не WAV" },
    { "NaNSample", [] (auto& f) { return bytesFile (f, testing_support::floatWavWith (std::numeric_limits<float>::quiet_NaN())); },
      "сэмпл не является числом" },
    { "FolderNamedLikeAWav", [] (auto& f) {
          const auto folder = f.getChildFile ("x.wav");
          folder.createDirectory();
          return folder;
      }, "это не файл" },
    { "Missing", [] (auto& f) { return f.getChildFile ("gone.wav"); }, "он не найден" },
    { "Rate4kHz", [] (auto& f) { return atRate (f, 4000); }, "неподдерживаемая частота дискретизации" },
    { "Rate1MHz", [] (auto& f) { return atRate (f, 1000000); }, "неподдерживаемая частота дискретизации" },
    { "NoReadPermission", [] (auto& f) { return testing_support::writeWav (f.getChildFile ("locked.wav"), testing_support::makeDecayingNoise (2, 3000, 9)); },
      "нет прав на чтение", true },
};

enum class WayIn
{
    loadButton,
    drop,
    savedState
};

struct Refusal
{
    HostileFile file;
    WayIn wayIn;
    bool userFilePlaysBefore; // else cabinet 5
};

void PrintTo (const Refusal& r, std::ostream* os) { *os << r.file.name; }

std::vector<Refusal> everyRefusal()
{
    std::vector<Refusal> all;
    for (const auto& file : hostileFiles)
        for (auto wayIn : { WayIn::loadButton, WayIn::drop, WayIn::savedState })
            for (bool userFile : { false, true })
                all.push_back ({ file, wayIn, userFile });
    return all;
}

class RefusedUserFile : public ::testing::TestWithParam<Refusal>
{
protected:
    void SetUp() override
    {
        processor.inputChannel = -1;
        processor.prepareToPlay (44100.0, 512);
    }

    // Plays silence until JUCE has installed what was queued and the cross-fade is over.
    void settle()
    {
        juce::AudioBuffer<float> block (2, 512);
        for (int i = 0; i < 40; ++i)
        {
            block.clear();
            amp.process (block);
            juce::Thread::sleep (2);
        }
    }

    juce::AudioBuffer<float> clickResponse()
    {
        juce::AudioBuffer<float> output (2, 2048);
        output.clear();
        output.setSample (0, 0, 1.0f);
        output.setSample (1, 0, 1.0f);
        return playThrough ([this] (juce::AudioBuffer<float>& block) { amp.process (block); }, output);
    }

    void choose (const juce::File& file, WayIn wayIn)
    {
        switch (wayIn)
        {
            case WayIn::loadButton:
                amp.chooseImpulseFile = [file] { return file; };
                amp.buttonClicked (&amp.loadButton);
                break;
            case WayIn::drop:
                amp.dropZone.filesDropped ({ file.getFullPathName() }, 10, 10);
                break;
            case WayIn::savedState:
            {
                StateBlock state;
                state.processor.inputChannel = -1; // the chain on both channels, as set up
                state.powerAmp.selectedCab = -1;
                state.powerAmp.userIrPath = file.getFullPathName();
                juce::MemoryBlock block;
                state.write (block);
                processor.setStateInformation (block.getData(), (int) block.getSize());
                break;
            }
        }
    }

    testing_support::TemporaryFolder folder;
    QuorvaneAudioProcessor processor;
    DrevanPowerAmp& amp = *dynamic_cast<DrevanPowerAmp*> (processor.getModule (4));
};
} // namespace

TEST_P (RefusedUserFile, LeavesThePreviousImpulsePlayingAndMarkedAndSaysWhy)
{
    const auto& c = GetParam();
    const auto good = testing_support::writeWav (folder.file ("good.wav"), testing_support::makeDecayingNoise (2, 3000, 5));
    if (c.userFilePlaysBefore)
        amp.dropZone.filesDropped ({ good.getFullPathName() }, 10, 10);
    else
        amp.buttonClicked (&amp.cabButtons[5]);
    settle();
    const auto before = clickResponse();

    const auto file = c.file.make (folder.file ({}));
    auto forbidden = forbidIfAsked (c.file, file);
    if (forbidden != nullptr && ! forbidden->isInForce())
        GTEST_SKIP() << "running as root without the right to check access as another user";
    choose (file, c.wayIn);
    if (c.wayIn == WayIn::savedState)
        processor.prepareToPlay (44100.0, 512); // as the program does when it starts with that state
    forbidden.reset(); // the good file is read again below, whoever may read the folder
    settle();

    EXPECT_EQ (amp.selectedCab.load(), c.userFilePlaysBefore ? -1 : 5);
    if (c.userFilePlaysBefore)
    {
        EXPECT_EQ (amp.userIrPath, good);
    }
    for (int i = 0; i < DrevanPowerAmp::numCabinets; ++i)
        EXPECT_EQ (amp.cabButtons[(size_t) i].selected, ! c.userFilePlaysBefore && i == 5) << "cabinet " << i;

    const auto after = clickResponse();
    ASSERT_TRUE (allFinite (after));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < after.getNumSamples(); ++i)
            ASSERT_NEAR (after.getSample (ch, i), before.getSample (ch, i), 1.0e-6f) << "channel " << ch << " sample " << i;

    EXPECT_EQ (amp.getRefusalNotice(), juce::String::fromUTF8 ("Файл не загружен: ") + juce::String::fromUTF8 (c.file.reason));

    // The next choice that is taken, a file or a cabinet, takes the line away.
    if (c.userFilePlaysBefore)
        amp.buttonClicked (&amp.cabButtons[2]);
    else
        amp.dropZone.filesDropped ({ good.getFullPathName() }, 10, 10);
    EXPECT_EQ (amp.getRefusalNotice(), juce::String());
}

namespace
{
std::string testName (const Refusal& r)
{
    const char* const ways[] = { "LoadButton", "Drop", "SavedState" };
    return std::string (r.file.name) + "From" + ways[(int) r.wayIn] + (r.userFilePlaysBefore ? "WhileAUserFilePlays" : "WhileACabinetPlays");
}
} // namespace

INSTANTIATE_TEST_SUITE_P (UserImpulseFile, RefusedUserFile, ::testing::ValuesIn (everyRefusal()),
                          [] (const auto& paramInfo) { return testName (paramInfo.param); });

// At start-up, with the state naming such a file, the program plays cabinet 0 and marks it.
TEST (UserImpulseFile, ARefusedFileInTheStateAtStartUpPlaysCabinetZero)
{
    testing_support::TemporaryFolder folder;
    for (const auto& hostile : hostileFiles)
    {
        SCOPED_TRACE (hostile.name);
        StateBlock state;
        state.powerAmp.selectedCab = -1;
        const auto file = hostile.make (folder.file ({}));
        const auto forbidden = forbidIfAsked (hostile, file);
        if (forbidden != nullptr && ! forbidden->isInForce())
            continue; // root without the right to check access as another user
        state.powerAmp.userIrPath = file.getFullPathName();
        juce::MemoryBlock block;
        state.write (block);

        QuorvaneAudioProcessor processor;
        processor.setStateInformation (block.getData(), (int) block.getSize());
        processor.prepareToPlay (44100.0, 512);
        auto& amp = *dynamic_cast<DrevanPowerAmp*> (processor.getModule (4));
        EXPECT_EQ (amp.selectedCab.load(), 0);
        EXPECT_TRUE (amp.cabButtons[0].selected);
        EXPECT_EQ (amp.getCurrentIRSize(), 1024);
    }
}

// The file a saved state names is read when the state is restored and not again when the device
// prepares the chain at start-up.
TEST (UserImpulseFile, ASavedStatesFileIsReadOnceAtStartUp)
{
    testing_support::TemporaryFolder folder;
    const auto file = testing_support::writeWav (folder.file ("room.wav"), testing_support::makeDecayingNoise (2, 3000, 41));
    StateBlock state;
    state.powerAmp.selectedCab = -1;
    state.powerAmp.userIrPath = file.getFullPathName();
    juce::MemoryBlock block;
    state.write (block);

    for (const double deviceRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (deviceRate);
        QuorvaneAudioProcessor processor;
        auto& amp = *dynamic_cast<DrevanPowerAmp*> (processor.getModule (4));
        int reads = 0;
        amp.readImpulseFile = [&reads] (const juce::File& f, const ImpulseFileReader::Limits& limits) {
            ++reads;
            return ImpulseFileReader::read (f, limits);
        };

        processor.setStateInformation (block.getData(), (int) block.getSize());
        processor.prepareToPlay (deviceRate, 512);
        EXPECT_EQ (reads, 1);
        EXPECT_EQ (amp.selectedCab.load(), -1);
        EXPECT_EQ (amp.getRefusalNotice(), juce::String());
    }
}

// The same shape in a float file, once as it is and once 2^100 times louder, plays the same to
// the bit: the loud one's sums would otherwise overflow to infinity and turn into NaN.
TEST (UserImpulseFile, EnormousFloatSamplesPlayAsTheirShape)
{
    testing_support::TemporaryFolder folder;
    auto shape = testing_support::makeDecayingNoise (2, 3000, 19);
    auto writeFloats = [&] (const juce::String& name, float gain) {
        WavBytes wav;
        wav.formatTag = 3;
        wav.bitsPerSample = 32;
        wav.sampleRate = 48000; // resampled, where the sums grow largest
        auto samples = shape;
        samples.applyGain (gain);
        wav.setSamples (samples);
        return wav.writeTo (folder.file (name));
    };

    juce::AudioBuffer<float> heard[2];
    int index = 0;
    for (const auto& file : { writeFloats ("plain.wav", 1.0f), writeFloats ("loud.wav", std::ldexp (1.0f, 100)) })
    {
        DrevanPowerAmp amp;
        amp.selectedCab = -1;
        amp.userIrPath = file;
        amp.prepare (stereoSpec);
        ASSERT_EQ (amp.selectedCab.load(), -1);
        heard[index++] = playThrough ([&] (juce::AudioBuffer<float>& block) { amp.process (block); }, guitarLikeNoise (4 * 512));
    }

    ASSERT_TRUE (allFinite (heard[1]));
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (heard[0].getReadPointer (ch), heard[1].getReadPointer (ch), sizeof (float) * 4 * 512), 0);
}

// The convolution cross-fades into a new response inside buffers the size of the prepared block;
// a longer block meanwhile once wrote past them. It is played in prepared-size pieces instead.
TEST (UserImpulseFile, ABlockLongerThanPreparedDuringACrossFadeIsPlayedInPieces)
{
    DrevanPowerAmp amp;
    amp.prepare ({ 44100.0, 64, 2 });
    juce::AudioBuffer<float> small (2, 64);
    for (int i = 0; i < 4; ++i)
    {
        small.clear();
        amp.process (small);
    }

    amp.irLengthSamples = 700;
    amp.buttonClicked (&amp.cabButtons[3]);
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (amp.getCurrentIRSize() != 700 && juce::Time::getMillisecondCounter() < deadline)
    {
        small.clear();
        amp.process (small); // the block that installs the new response starts the cross-fade
        juce::Thread::sleep (1);
    }
    ASSERT_EQ (amp.getCurrentIRSize(), 700);

    auto large = guitarLikeNoise (4096);
    testing_support::ScopedAllocationCounter counter;
    amp.process (large);
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_TRUE (allFinite (large));
    EXPECT_GT (large.getMagnitude (0, 4096), 0.0f);
}
