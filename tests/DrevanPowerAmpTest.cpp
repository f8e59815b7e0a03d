#include "controls/EmbeddedAssets.h"
#include "core/QuorvaneAudioProcessor.h"
#include "core/StateBlock.h"
#include "modules/DrevanPowerAmp.h"
#include "support/AllocationCounter.h"
#include "support/ImpulseFiles.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <cmath>
#include <condition_variable>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testing_support::readNormalisedResponse;

namespace
{
const juce::dsp::ProcessSpec stereoSpec { 44100.0, 512, 2 };

struct CabinetAsset
{
    const char* const& data;
    const int& size;
    int channels;
    int frames;
};

// The embedded responses' form: channel count and length in frames.
const CabinetAsset cabinetAssets[DrevanPowerAmp::numCabinets] = {
    { Assets::cabImpulseViy, Assets::cabImpulseViySize, 2, 13769 },
    { Assets::cabImpulseBes, Assets::cabImpulseBesSize, 2, 13769 },
    { Assets::cabImpulseMara, Assets::cabImpulseMaraSize, 2, 40637 },
    { Assets::cabImpulseOneEyedLikho, Assets::cabImpulseOneEyedLikhoSize, 2, 29768 },
    { Assets::cabImpulseChernobog, Assets::cabImpulseChernobogSize, 1, 3575 },
    { Assets::cabImpulseGorynych, Assets::cabImpulseGorynychSize, 1, 1024 },
    { Assets::cabImpulseLeshy, Assets::cabImpulseLeshySize, 1, 1024 },
    { Assets::cabImpulseNav, Assets::cabImpulseNavSize, 1, 6910 },
    { Assets::cabImpulseEvilSpirits, Assets::cabImpulseEvilSpiritsSize, 1, 3540 },
    { Assets::cabImpulseSwampDevil, Assets::cabImpulseSwampDevilSize, 1, 2216 },
    { Assets::cabImpulseCosmicDarkness, Assets::cabImpulseCosmicDarknessSize, 1, 1024 },
    { Assets::cabImpulseUntitled, Assets::cabImpulseUntitledSize, 1, 1024 },
};

juce::AudioBuffer<float> cabinetResponse (int cabinet, int size)
{
    const auto& asset = cabinetAssets[cabinet];
    return readNormalisedResponse (asset.data, (size_t) asset.size, size);
}

// What the module makes of a unit click on every channel, block by block.
juce::AudioBuffer<float> clickResponse (DrevanPowerAmp& amp, int numChannels, int numSamples, int blockSize = 512)
{
    juce::AudioBuffer<float> output (numChannels, numSamples);
    output.clear();
    for (int ch = 0; ch < numChannels; ++ch)
        output.setSample (ch, 0, 1.0f);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), numChannels, start,
                                        juce::jmin (blockSize, numSamples - start));
        amp.process (block);
    }
    return output;
}

void processSilence (DrevanPowerAmp& amp, int numBlocks, int numChannels = 2)
{
    // Kept between calls so that playing silence allocates nothing after the first time.
    static juce::AudioBuffer<float> blocks[2] { { 1, 512 }, { 2, 512 } };
    auto& block = blocks[juce::jlimit (1, 2, numChannels) - 1];
    for (int i = 0; i < numBlocks; ++i)
    {
        block.clear();
        amp.process (block);
    }
}

// Plays silence until the convolution holds a response of the given length (JUCE loads on its
// own thread and installs the result at a block boundary), then past the 50 ms cross-fade.
bool processUntilResponseSize (DrevanPowerAmp& amp, int size, int numChannels = 2)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (amp.getCurrentIRSize() != size)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        processSilence (amp, 1, numChannels);
        juce::Thread::sleep (1);
    }
    processSilence (amp, 12, numChannels);
    return true;
}

// Output channel ch must follow response channel ch (a mono response feeds every channel) for
// the response's length, and be silent after it.
::testing::AssertionResult followsResponse (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& response,
                                            float tolerance = 2.0e-5f)
{
    if (response.getNumSamples() == 0)
        return ::testing::AssertionFailure() << "no expected response";

    for (int ch = 0; ch < output.getNumChannels(); ++ch)
    {
        const int source = juce::jmin (ch, response.getNumChannels() - 1);
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const float expected = i < response.getNumSamples() ? response.getSample (source, i) : 0.0f;
            if (std::abs (output.getSample (ch, i) - expected) > tolerance)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << ": " << output.getSample (ch, i)
                                                     << " instead of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// The state-variable filter's trapezoidal structure, written out for the reference, block by block.
void applyStateVariable (juce::AudioBuffer<float>& buffer, double rate, float frequency, bool highPass, int blockSize = 512)
{
    const auto g = (float) std::tan (juce::MathConstants<double>::pi * frequency / rate);
    const auto r2 = (float) (1.0 / (1.0 / juce::MathConstants<double>::sqrt2));
    const auto h = (float) (1.0 / (1.0 + r2 * g + g * g));

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        float s1 = 0.0f, s2 = 0.0f;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = buffer.getSample (ch, i);
            const float yHigh = (x - s1 * r2 - s1 * g - s2) * h;
            const float yBand = yHigh * g + s1;
            s1 = yHigh * g + yBand;
            const float yLow = yBand * g + s2;
            s2 = yBand * g + yLow;
            buffer.setSample (ch, i, highPass ? yHigh : yLow);

            // JUCE's filter rounds tiny states to zero at the end of every block it is given.
            if ((i + 1) % blockSize == 0)
                for (auto* state : { &s1, &s2 })
                    if (! (*state < -1.0e-8f || *state > 1.0e-8f))
                        *state = 0.0f;
        }
    }
}

// While it lives, opens the writing end of a FIFO every few seconds if a reader waits on it,
// so a test that would freeze in open() goes on and fails instead of hanging.
class FifoValve
{
public:
    explicit FifoValve (const juce::File& fifo)
        : path (fifo.getFullPathName().toStdString()),
          thread ([this] {
              std::unique_lock<std::mutex> lock (mutex);
              while (! wake.wait_for (lock, std::chrono::seconds (3), [this] { return stopping; }))
              {
                  // Succeeds only while a reader is waiting for a writer.
                  const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0)
                  {
                      rescued = true;
                      ::close (fd);
                  }
              }
          })
    {
    }

    ~FifoValve()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    bool hadToRescue() const { return rescued.load(); }

private:
    std::string path;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::atomic<bool> rescued { false };
    std::thread thread;
};

juce::File makeFifo (const juce::File& file)
{
    ::mkfifo (file.getFullPathName().toRawUTF8(), 0600);
    return file;
}

juce::AudioBuffer<float> asChannels (const juce::AudioBuffer<float>& response, int numChannels, int numSamples)
{
    juce::AudioBuffer<float> result (numChannels, numSamples);
    result.clear();
    for (int ch = 0; ch < numChannels; ++ch)
        result.copyFrom (ch, 0, response, juce::jmin (ch, response.getNumChannels() - 1), 0,
                         juce::jmin (numSamples, response.getNumSamples()));
    return result;
}
} // namespace

//==============================================================================
TEST (DrevanPowerAmp, StartsAsTheAmpWithItsDefaultSettings)
{
    DrevanPowerAmp amp;
    EXPECT_EQ (amp.name, "Amp");
    EXPECT_FALSE (amp.bypassed.load());
    EXPECT_FALSE (amp.ready.load());
    ASSERT_NE (amp.icon, nullptr);
    EXPECT_NE (amp.icon->getNormalImage(), nullptr);
    EXPECT_EQ (amp.selectedCab.load(), 0);
    EXPECT_FALSE (amp.filtersOn.load());
    EXPECT_EQ (amp.irLengthSamples.load(), 1024);
    EXPECT_EQ (amp.lowCutHz.load(), 300.0f);
    EXPECT_EQ (amp.highCutHz.load(), 6000.0f);
    EXPECT_EQ (amp.sampleRate.load(), 44100);
    EXPECT_EQ (amp.userIrPath, juce::File());
}

TEST (DrevanPowerAmp, FirstPreparationLoadsCabinetZeroAt1024)
{
    DrevanPowerAmp amp;
    amp.prepare (stereoSpec);
    EXPECT_EQ (amp.getCurrentIRSize(), 1024);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), cabinetResponse (0, 1024)));
}

TEST (DrevanPowerAmp, OneChannelChainHearsTheResponsesFirstChannel)
{
    DrevanPowerAmp amp;
    amp.prepare ({ 44100.0, 512, 1 });
    auto response = cabinetResponse (0, 1024);
    response.setSize (1, response.getNumSamples(), true);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 1, 2048), response));
}

TEST (DrevanPowerAmp, PlaysEveryCabinetWholeWhenTheLengthIsZero)
{
    DrevanPowerAmp amp;
    amp.irLengthSamples = 0;

    for (int cabinet = 0; cabinet < DrevanPowerAmp::numCabinets; ++cabinet)
    {
        SCOPED_TRACE (cabinet);
        const auto& asset = cabinetAssets[cabinet];
        EXPECT_EQ (amp.cabinetImpulses[(size_t) cabinet].data, (const void*) asset.data);
        EXPECT_EQ (amp.cabinetImpulses[(size_t) cabinet].size, (juce::uint32) asset.size);

        const auto whole = cabinetResponse (cabinet, 0);
        ASSERT_EQ (whole.getNumChannels(), asset.channels);
        ASSERT_EQ (whole.getNumSamples(), asset.frames);

        amp.selectedCab = cabinet;
        amp.prepare (stereoSpec);
        EXPECT_EQ (amp.getCurrentIRSize(), asset.frames);
        EXPECT_TRUE (followsResponse (clickResponse (amp, 2, asset.frames + 1024), whole));
    }
}

TEST (DrevanPowerAmp, LengthIsHandedToTheConvolutionAsIs)
{
    struct Case { int length; int expectedSize; };
    // Cabinet 2 is 40637 frames long; the convolution caps a larger request at the whole
    // response, and a negative length (only from a damaged state block) asks for all of it.
    for (const auto& c : { Case { 2048, 2048 }, Case { 8, 8 }, Case { 0, 40637 }, Case { 100000, 40637 }, Case { -5, 40637 } })
    {
        SCOPED_TRACE (c.length);
        DrevanPowerAmp amp;
        amp.selectedCab = 2;
        amp.irLengthSamples = c.length;
        amp.prepare (stereoSpec);
        EXPECT_EQ (amp.getCurrentIRSize(), c.expectedSize);
        EXPECT_TRUE (followsResponse (clickResponse (amp, 2, c.expectedSize + 512), cabinetResponse (2, c.expectedSize)));
    }
}

TEST (DrevanPowerAmp, LoadsTheUserFileAndKeepsItSelected)
{
    testing_support::TemporaryFolder folder;
    const auto file = testing_support::writeWav (folder.file ("room.wav"), testing_support::makeDecayingNoise (2, 3000, 7));

    DrevanPowerAmp amp;
    amp.selectedCab = -1;
    amp.userIrPath = file;
    amp.prepare (stereoSpec);

    EXPECT_EQ (amp.selectedCab.load(), -1);
    EXPECT_EQ (amp.userIrPath, file);
    EXPECT_EQ (amp.getCurrentIRSize(), 1024);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), readNormalisedResponse (file, 1024)));
}

TEST (DrevanPowerAmp, MissingUserFileFallsBackToCabinetZeroAndKeepsThePath)
{
    testing_support::TemporaryFolder folder;
    const auto folderNamedLikeAWav = folder.file ("x.wav");
    folderNamedLikeAWav.createDirectory();

    for (const auto& path : { juce::File(), folder.file ("gone.wav"), folderNamedLikeAWav })
    {
        SCOPED_TRACE (path.getFullPathName());
        DrevanPowerAmp amp;
        amp.selectedCab = -1;
        amp.userIrPath = path;
        amp.prepare (stereoSpec);

        EXPECT_EQ (amp.selectedCab.load(), 0);
        EXPECT_EQ (amp.userIrPath, path);
        EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), cabinetResponse (0, 1024)));
    }
}

TEST (DrevanPowerAmp, CabinetOutsideTheTableFallsBackToCabinetZero)
{
    for (int stored : { 12, 100, -2, INT_MIN, INT_MAX })
    {
        SCOPED_TRACE (stored);
        DrevanPowerAmp amp;
        amp.selectedCab = stored;
        amp.prepare (stereoSpec);

        EXPECT_EQ (amp.selectedCab.load(), 0);
        EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), cabinetResponse (0, 1024)));
    }
}

//==============================================================================
// Files JUCE cannot decode: the last good response keeps playing.
class UndecodableImpulseFile : public ::testing::TestWithParam<const char*>
{
protected:
    juce::File makeBadFile()
    {
        const juce::String kind (GetParam());
        const auto good = testing_support::writeWav (folder.file ("good.wav"), testing_support::makeDecayingNoise (2, 4000, 3));
        juce::MemoryBlock bytes;
        good.loadFileAsData (bytes);
        const auto bad = folder.file ("bad.wav");

        if (kind == "text")
            bad.replaceWithText ("not a sound at all");
        else if (kind == "header cut")
            bad.replaceWithData (bytes.getData(), 20);
        else if (kind == "data cut")
        {
            // Cut inside the first frame, so not one whole frame is left (cut later, it plays the
            // frames it declares with the missing ones silent, as JUCE played it).
            const auto* begin = static_cast<const char*> (bytes.getData());
            const char tag[] = "data";
            const auto* dataChunk = std::search (begin, begin + bytes.getSize(), tag, tag + 4);
            bad.replaceWithData (begin, (size_t) (dataChunk - begin) + 8 + 5);
        }
        else if (kind == "no frames")
            testing_support::writeWav (bad, juce::AudioBuffer<float> (2, 0));
        else if (kind == "empty")
            bad.replaceWithText ({});
        else if (kind == "pipe")
            valve = std::make_unique<FifoValve> (makeFifo (bad));
        else if (kind.startsWith ("rate "))
        {
            // A whole, well-formed file whose header claims an absurd rate.
            const std::map<juce::String, juce::uint32> rates { { "rate 1 Hz", 1 }, { "rate 7999 Hz", 7999 },
                                                               { "rate 768001 Hz", 768001 }, { "rate 2 GHz", 2000000000 } };
            bad.replaceWithData (bytes.getData(), bytes.getSize());
            testing_support::rewriteWavHeader (bad, rates.at (kind));
        }

        return bad;
    }

    void TearDown() override
    {
        if (valve != nullptr)
        {
            EXPECT_FALSE (valve->hadToRescue()) << "the pipe was opened and waited on";
        }
        valve.reset();
    }

    testing_support::TemporaryFolder folder;
    std::unique_ptr<FifoValve> valve;
};

// Chosen as the page chooses a file: refused, with the reason on the page; a good one taken.
TEST_P (UndecodableImpulseFile, IsRefusedWithAReasonWhereAGoodFileIsTaken)
{
    DrevanPowerAmp amp;
    amp.selectedCab = -1;
    amp.userIrPath = makeBadFile();
    amp.loadImpulse();
    EXPECT_EQ (amp.selectedCab.load(), 0);
    EXPECT_TRUE (amp.getRefusalNotice().startsWith (juce::String::fromUTF8 ("Файл не загружен: ")));

    amp.selectedCab = -1;
    amp.userIrPath = folder.file ("good.wav");
    amp.loadImpulse();
    EXPECT_EQ (amp.selectedCab.load(), -1);
    EXPECT_EQ (amp.getRefusalNotice(), juce::String());
}

TEST_P (UndecodableImpulseFile, KeepsThePreviousCabinetPlayingAndSelected)
{
    DrevanPowerAmp amp;
    amp.selectedCab = 5;
    amp.prepare (stereoSpec);

    amp.selectedCab = -1;
    amp.userIrPath = makeBadFile();
    amp.prepare (stereoSpec);

    EXPECT_EQ (amp.selectedCab.load(), 5);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), cabinetResponse (5, 1024)));
}

TEST_P (UndecodableImpulseFile, KeepsThePreviousUserFile)
{
    DrevanPowerAmp amp;
    const auto bad = makeBadFile();
    const auto good = folder.file ("good.wav");
    amp.selectedCab = -1;
    amp.userIrPath = good;
    amp.prepare (stereoSpec);

    amp.userIrPath = bad;
    amp.prepare (stereoSpec);

    EXPECT_EQ (amp.selectedCab.load(), -1);
    EXPECT_EQ (amp.userIrPath, good);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), readNormalisedResponse (good, 1024)));
}

TEST_P (UndecodableImpulseFile, OnANewModulePlaysCabinetZero)
{
    DrevanPowerAmp amp;
    amp.selectedCab = -1;
    amp.userIrPath = makeBadFile();
    amp.prepare (stereoSpec);

    EXPECT_EQ (amp.selectedCab.load(), 0);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), cabinetResponse (0, 1024)));
}

INSTANTIATE_TEST_SUITE_P (DrevanPowerAmp, UndecodableImpulseFile,
                          ::testing::Values ("text", "header cut", "data cut", "no frames", "empty", "pipe", "rate 1 Hz",
                                             "rate 7999 Hz", "rate 768001 Hz", "rate 2 GHz"),
                          [] (const auto& paramInfo) {
                              return juce::String (paramInfo.param).retainCharacters ("abcdefghijklmnopqrstuvwxyzHGz0123456789").toStdString();
                          });

TEST (DrevanPowerAmp, UserFilesFrom8To768KilohertzDecode)
{
    testing_support::TemporaryFolder folder;
    for (juce::uint32 rate : { 8000u, 44100u, 768000u })
    {
        SCOPED_TRACE (rate);
        const auto file = testing_support::writeWav (folder.file ("edge.wav"), testing_support::makeDecayingNoise (1, 512, 5));
        testing_support::rewriteWavHeader (file, rate);
        DrevanPowerAmp amp;
        amp.selectedCab = -1;
        amp.userIrPath = file;
        amp.loadImpulse();
        EXPECT_EQ (amp.selectedCab.load(), -1);
        EXPECT_EQ (amp.getRefusalNotice(), juce::String());
    }
}

// Responses that would cost more than the chain can afford are cut to maxResponseTaps at the
// device's rate, whatever the file's own rate and the length asked for.
TEST (DrevanPowerAmp, ALongUserResponseIsCutToWhatPlaysInRealTime)
{
    struct Case
    {
        const char* name;
        juce::uint32 fileRate;
        juce::int64 frames;
        int length;
    };
    const Case cases[] = {
        { "ten minutes, whole", 44100, 10 * 60 * 44100, 0 },
        { "ten minutes at 8 kHz, whole", 8000, 10 * 60 * 8000, 0 },
        { "a length past the cut", 44100, 200000, 150000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testing_support::TemporaryFolder folder;
        const auto file = testing_support::writeWav (folder.file ("long.wav"), testing_support::makeDecayingNoise (1, 4096, 17));
        testing_support::rewriteWavHeader (file, c.fileRate, c.frames);

        DrevanPowerAmp amp;
        amp.selectedCab = -1;
        amp.userIrPath = file;
        amp.irLengthSamples = c.length;
        amp.prepare (stereoSpec);

        EXPECT_EQ (amp.selectedCab.load(), -1);
        EXPECT_LE (amp.getCurrentIRSize(), DrevanPowerAmp::maxResponseTaps);
        EXPECT_GE (amp.getCurrentIRSize(), DrevanPowerAmp::maxResponseTaps - 8) << "resampling rounds, nothing more";

        if (c.fileRate == 44100)
        {
            auto expected = readNormalisedResponse (file, DrevanPowerAmp::maxResponseTaps);
            expected.setSize (1, 2048, true);
            EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), expected));
        }
    }
}

// A pipe named x.wav, from the load button, a drop, or a state restored at start-up, is
// refused like a file that cannot be decoded, without opening it.
TEST (DrevanPowerAmp, APipeNamedLikeAWavIsRefusedFromEveryWayIn)
{
    testing_support::TemporaryFolder folder;
    const auto pipe = makeFifo (folder.file ("x.wav"));
    FifoValve valve (pipe);

    struct WayIn
    {
        const char* name;
        std::function<void (QuorvaneAudioProcessor&, DrevanPowerAmp&)> choose;
    };
    const WayIn waysIn[] = {
        { "load button", [&] (QuorvaneAudioProcessor&, DrevanPowerAmp& amp) {
              amp.chooseImpulseFile = [&] { return pipe; };
              amp.buttonClicked (&amp.loadButton);
          } },
        { "drop", [&] (QuorvaneAudioProcessor&, DrevanPowerAmp& amp) {
              amp.dropZone.filesDropped ({ pipe.getFullPathName() }, 10, 10);
          } },
        { "saved state at start-up", [&] (QuorvaneAudioProcessor& processor, DrevanPowerAmp&) {
              StateBlock state;
              state.powerAmp.selectedCab = -1;
              state.powerAmp.userIrPath = pipe.getFullPathName();
              juce::MemoryBlock block;
              state.write (block);
              processor.setStateInformation (block.getData(), (int) block.getSize());
              processor.prepareToPlay (44100.0, 512);
          } },
    };

    for (const auto& wayIn : waysIn)
    {
        SCOPED_TRACE (wayIn.name);
        QuorvaneAudioProcessor processor;
        auto& amp = *dynamic_cast<DrevanPowerAmp*> (processor.getModule (4));
        wayIn.choose (processor, amp);

        EXPECT_EQ (amp.selectedCab.load(), 0);
        EXPECT_TRUE (amp.cabButtons[0].selected) << "the page shows what plays";
    }
    EXPECT_FALSE (valve.hadToRescue()) << "the pipe was opened and waited on";
}

//==============================================================================
TEST (DrevanPowerAmp, FiltersRunLowPassThenHighPassOnlyWhileOn)
{
    auto makeAmp = [] (bool filtersOn)
    {
        auto amp = std::make_unique<DrevanPowerAmp>();
        amp->highCutHz = 5000.0f;
        amp->lowCutHz = 500.0f;
        amp->filtersOn = filtersOn;
        amp->prepare (stereoSpec);
        return amp;
    };

    const auto convolved = clickResponse (*makeAmp (false), 2, 4096);
    EXPECT_TRUE (followsResponse (convolved, asChannels (cabinetResponse (0, 1024), 2, 4096))) << "filters off";

    // The same convolution output, through the low-pass and then the high-pass. Linear filters
    // commute, so only exact arithmetic tells the order apart: compare sample for sample.
    auto expected = convolved;
    applyStateVariable (expected, 44100.0, 5000.0f, false);
    applyStateVariable (expected, 44100.0, 500.0f, true);
    EXPECT_TRUE (followsResponse (clickResponse (*makeAmp (true), 2, 4096), expected, 0.0f)) << "filters on";
}

TEST (DrevanPowerAmp, FiltersStandStillWhileOff)
{
    DrevanPowerAmp amp;
    amp.filtersOn = true;
    amp.prepare (stereoSpec);
    processSilence (amp, 1);

    // A click with the filters off leaves their state empty, so switching them on afterwards
    // gives the same as a freshly prepared module (whose filters also start empty).
    amp.filtersOn = false;
    clickResponse (amp, 2, 512);
    processSilence (amp, 40); // let the convolution's tail die away completely
    amp.filtersOn = true;
    const auto afterPause = clickResponse (amp, 2, 2048);

    DrevanPowerAmp fresh;
    fresh.filtersOn = true;
    fresh.prepare (stereoSpec);
    EXPECT_TRUE (followsResponse (afterPause, clickResponse (fresh, 2, 2048), 1.0e-6f));
}

TEST (DrevanPowerAmp, FiltersUseTheIntegerPartOfTheSampleRate)
{
    DrevanPowerAmp amp;
    amp.prepare ({ 48000.75, 512, 2 });
    EXPECT_EQ (amp.sampleRate.load(), 48000);
    EXPECT_EQ (amp.highCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 6000.0 / 48000.0));
    EXPECT_EQ (amp.lowCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 300.0 / 48000.0));
    EXPECT_EQ (amp.highCutFilter.state->type, juce::dsp::StateVariableFilter::StateVariableFilterType::lowPass);
    EXPECT_EQ (amp.lowCutFilter.state->type, juce::dsp::StateVariableFilter::StateVariableFilterType::highPass);
}

TEST (DrevanPowerAmp, ACutCornerAtOrAboveHalfTheRateIsPulledJustBelowIt)
{
    struct Case { double rate; float highCut; };
    // The default high cut on an 8 kHz device; a corner right at half the rate; one above it.
    for (const auto& c : { Case { 8000.0, 6000.0f }, Case { 16000.0, 8000.0f }, Case { 22050.0, 16000.0f } })
    {
        SCOPED_TRACE (c.rate);
        const juce::dsp::ProcessSpec spec { c.rate, 512, 2 };
        auto makeAmp = [&] (bool filtersOn)
        {
            auto amp = std::make_unique<DrevanPowerAmp>();
            amp->highCutHz = c.highCut;
            amp->filtersOn = filtersOn;
            amp->prepare (spec);
            return amp;
        };

        const auto corner = (float) (0.49 * c.rate);
        auto expected = clickResponse (*makeAmp (false), 2, 4096);
        applyStateVariable (expected, c.rate, corner, false);
        applyStateVariable (expected, c.rate, 300.0f, true);

        const auto heard = clickResponse (*makeAmp (true), 2, 4096);
        EXPECT_TRUE (followsResponse (heard, expected, 0.0f));
        EXPECT_GT (heard.getRMSLevel (0, 0, 4096), 1.0e-4f) << "not silent";
    }
}

TEST (DrevanPowerAmp, NewCornersReachTheFiltersAtTheNextBlock)
{
    DrevanPowerAmp amp;
    amp.prepare (stereoSpec);
    const auto before = amp.lowCutFilter.state->g;

    amp.highCutHz = 8000.0f;
    amp.updateFilters();
    EXPECT_EQ (amp.lowCutFilter.state->g, before) << "the audio thread's filters change only between blocks";

    processSilence (amp, 1);
    // Both corners are recomputed, whichever changed.
    EXPECT_EQ (amp.highCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 8000.0 / 44100.0));
    EXPECT_EQ (amp.lowCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 300.0 / 44100.0));
}

TEST (DrevanPowerAmp, CornerMovedBeforeAnyPreparationUses44100)
{
    DrevanPowerAmp amp;
    amp.lowCutHz = 120.0f;
    amp.updateFilters();
    processSilence (amp, 1);
    EXPECT_EQ (amp.lowCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 120.0 / 44100.0));
}

TEST (DrevanPowerAmp, DamagedCornersFromAStateBlockStayInsideTheKnobRanges)
{
    DrevanPowerAmp amp;
    amp.lowCutHz = std::numeric_limits<float>::quiet_NaN();
    amp.highCutHz = 90000.0f;
    amp.prepare (stereoSpec);
    EXPECT_EQ (amp.lowCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 300.0 / 44100.0));
    EXPECT_EQ (amp.highCutFilter.state->g, (float) std::tan (juce::MathConstants<double>::pi * 16000.0 / 44100.0));

    amp.filtersOn = true;
    const auto output = clickResponse (amp, 2, 2048);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));
}

//==============================================================================
TEST (DrevanPowerAmp, ProcessingAndLoadingOnTheAudioThreadAllocateNothing)
{
    testing_support::TemporaryFolder folder;
    const auto file = testing_support::writeWav (folder.file ("room.wav"), testing_support::makeDecayingNoise (2, 3000, 9));

    DrevanPowerAmp amp;
    amp.filtersOn = true;
    amp.prepare (stereoSpec);
    processSilence (amp, 2);

    // The page's requests settle on the message thread (reading file headers); only the
    // blocks are counted, including the ones that hand a response to JUCE and install it.
    std::size_t allocations = 0;
    auto counted = [&allocations] (auto&& blocks)
    {
        testing_support::ScopedAllocationCounter counter;
        blocks();
        allocations += counter.count();
    };

    counted ([&] { processSilence (amp, 20); });

    amp.irLengthSamples = 700;
    amp.selectedCab = 7;
    amp.loadImpulse();
    counted ([&] { EXPECT_TRUE (processUntilResponseSize (amp, 700)); });

    amp.irLengthSamples = 900;
    amp.selectedCab = -1;
    amp.userIrPath = file;
    amp.loadImpulse();
    counted ([&] { EXPECT_TRUE (processUntilResponseSize (amp, 900)); });

    amp.highCutHz = 9000.0f;
    amp.updateFilters();
    counted ([&] { processSilence (amp, 20); });
    EXPECT_EQ (allocations, 0u);
}

// A re-prepare on the audio thread (a routing change, a load switching between one and all
// channels) takes no lock and asks for no memory, with a cabinet and with a user's file alike;
// nor do the blocks after it.
TEST (DrevanPowerAmp, PreparationOnTheAudioThreadTakesNoLockAndAllocatesNothing)
{
    testing_support::TemporaryFolder folder;
    const auto file = testing_support::writeWav (folder.file ("room.wav"), testing_support::makeDecayingNoise (2, 3000, 29));

    for (const bool userFile : { false, true })
    {
        SCOPED_TRACE (userFile ? "user file" : "cabinet");
        DrevanPowerAmp amp;
        if (userFile)
        {
            amp.selectedCab = -1;
            amp.userIrPath = file;
        }
        amp.filtersOn = true;
        amp.prepare (stereoSpec);

        juce::AudioBuffer<float> mono (1, 512), stereo (2, 512);
        const auto cost = testing_support::runCountedOnAnotherThread ([&] {
            for (const auto numChannels : { 1u, 2u, 1u })
            {
                amp.prepare ({ stereoSpec.sampleRate, stereoSpec.maximumBlockSize, numChannels });
                auto& block = numChannels == 1 ? mono : stereo;
                for (int i = 0; i < 8; ++i)
                {
                    block.clear();
                    amp.process (block);
                }
            }
        });

        EXPECT_EQ (cost.locks, 0u);
        EXPECT_EQ (cost.allocations, 0u);
    }
}

// The same through the real road: routing changes and a switch between one and all channels,
// each re-preparing the whole chain at the start of a block on the audio thread.
TEST (DrevanPowerAmp, RoutingChangesOnTheAudioThreadTakeNoLockInTheWholeChain)
{
    QuorvaneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const auto cost = testing_support::runCountedOnAnotherThread ([&] {
        for (const int input : { 1, -1, 0, -1 })
        {
            processor.inputChannel = input;
            processor.preparePending = true;
            block.clear();
            processor.processBlock (block, midi);
        }
    });

    EXPECT_EQ (cost.locks, 0u);
    EXPECT_EQ (cost.allocations, 0u);
}

// A user file read for a 96 kHz device holds fewer frames than a 44.1 kHz device plays. A
// preparation at 44.1 kHz on another thread (a device may prepare there) plays the shorter
// response until the message thread has read the file again, then the whole one.
TEST (DrevanPowerAmp, ALowerRateOnAnotherThreadGetsTheWholeResponseOnceTheFileIsReadAgain)
{
    testing_support::TemporaryFolder folder;
    const auto file = testing_support::writeWav (folder.file ("hall.wav"), testing_support::makeDecayingNoise (1, 80000, 23));
    const int whole = DrevanPowerAmp::maxResponseTaps;

    DrevanPowerAmp amp;
    int reads = 0;
    amp.readImpulseFile = [&reads] (const juce::File& f, const ImpulseFileReader::Limits& limits) {
        ++reads;
        return ImpulseFileReader::read (f, limits);
    };
    amp.irLengthSamples = 0;
    amp.selectedCab = -1;
    amp.userIrPath = file;
    amp.prepare ({ 96000.0, 512, 2 });
    ASSERT_EQ (reads, 1);

    std::thread ([&] { amp.prepare (stereoSpec); }).join();
    EXPECT_LT (amp.getCurrentIRSize(), whole / 2) << "what was read for 96 kHz plays meanwhile";

    const bool wholeArrived = testing_support::pumpUntil ([&] {
        processSilence (amp, 1, 2);
        return amp.getCurrentIRSize() == whole;
    }, 10000);
    ASSERT_TRUE (wholeArrived) << "plays " << amp.getCurrentIRSize() << " taps";
    EXPECT_EQ (reads, 2);
    ASSERT_TRUE (processUntilResponseSize (amp, whole));

    auto expected = readNormalisedResponse (file, whole);
    expected.setSize (1, 2048, true);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), expected));
}

TEST (DrevanPowerAmp, PreparationOnTheAudioThreadLoadsWhatTheMessageThreadSettled)
{
    testing_support::TemporaryFolder folder;
    const auto file = testing_support::writeWav (folder.file ("room.wav"), testing_support::makeDecayingNoise (2, 3000, 11));

    DrevanPowerAmp amp;
    amp.prepare (stereoSpec);

    // A state load writes the settings directly; an audio-thread preparation right after it
    // cannot look at the file and reloads the choice settled last (cabinet 0).
    amp.selectedCab = -1;
    amp.userIrPath = file;
    amp.irLengthSamples = 1000;
    std::thread ([&] { amp.prepare (stereoSpec); }).join();
    ASSERT_TRUE (processUntilResponseSize (amp, 1000));
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), cabinetResponse (0, 1000)));

    // Once the message thread has looked at the new settings, the next one loads the file.
    testing_support::pumpMessageLoop (400);
    amp.irLengthSamples = 1100;
    std::thread ([&] { amp.prepare (stereoSpec); }).join();
    ASSERT_TRUE (processUntilResponseSize (amp, 1100));
    EXPECT_EQ (amp.selectedCab.load(), -1);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), readNormalisedResponse (file, 1100)));
}

// A state load naming another cabinet and length is heard from the next blocks on, also when a
// preparation on another thread follows it at once, and the page marks what plays.
class StateLoadOfAnotherCabinet : public ::testing::TestWithParam<bool>
{
};

TEST_P (StateLoadOfAnotherCabinet, PlaysAndMarksTheStoredCabinet)
{
    const bool prepareOnAnotherThread = GetParam();
    StateBlock stored;
    stored.powerAmp.selectedCab = 5;
    stored.powerAmp.irLengthSamples = 1000;
    juce::MemoryBlock block;
    stored.write (block);

    QuorvaneAudioProcessor processor;
    processor.inputChannel = -1;
    processor.prepareToPlay (44100.0, 512);
    auto& amp = *dynamic_cast<DrevanPowerAmp*> (processor.getModule (4));
    ASSERT_EQ (amp.getCurrentIRSize(), 1024);

    processor.setStateInformation (block.getData(), (int) block.getSize());
    if (prepareOnAnotherThread)
        std::thread ([&] { processor.prepareToPlay (44100.0, 512); }).join();

    // The power amplifier alone in the road.
    for (int slot = 0; slot < QuorvaneAudioProcessor::numSlots; ++slot)
        if (auto* module = processor.getModule (slot); module != nullptr && slot != 4)
            module->bypassed = true;

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> output (2, 2048);
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    for (int quietBlocks = 0; quietBlocks < 12 && juce::Time::getMillisecondCounter() < deadline;)
    {
        juce::AudioBuffer<float> silence (output.getArrayOfWritePointers(), 2, 512);
        silence.clear();
        processor.processBlock (silence, midi);
        quietBlocks = amp.getCurrentIRSize() == 1000 ? quietBlocks + 1 : 0;
        juce::Thread::sleep (1);
    }
    ASSERT_EQ (amp.getCurrentIRSize(), 1000);

    output.clear();
    output.setSample (0, 0, 1.0f);
    output.setSample (1, 0, 1.0f);
    for (int start = 0; start < output.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> part (output.getArrayOfWritePointers(), 2, start, 512);
        processor.processBlock (part, midi);
    }
    EXPECT_TRUE (followsResponse (output, cabinetResponse (5, 1000)));

    EXPECT_TRUE (amp.cabButtons[5].selected);
    EXPECT_EQ (amp.cabButtons[5].shownLength, 1000);
    EXPECT_FALSE (amp.cabButtons[0].selected);
}

INSTANTIATE_TEST_SUITE_P (DrevanPowerAmp, StateLoadOfAnotherCabinet, ::testing::Bool(),
                          [] (const auto& paramInfo) { return paramInfo.param ? "ThenPreparedOnAnotherThread" : "Alone"; });

TEST (DrevanPowerAmp, ResetAndSetParameterChangeNothing)
{
    DrevanPowerAmp amp;
    amp.prepare (stereoSpec);
    amp.reset();
    amp.setParameter (0, 0.5f);
    amp.setParameter (-3, 100.0f);
    EXPECT_EQ (amp.selectedCab.load(), 0);
    EXPECT_EQ (amp.irLengthSamples.load(), 1024);
    EXPECT_TRUE (followsResponse (clickResponse (amp, 2, 2048), cabinetResponse (0, 1024)));
}

TEST (DrevanPowerAmp, SitsInSlotFourReadyAndNeverBypassed)
{
    QuorvaneAudioProcessor processor;
    auto* amp = dynamic_cast<DrevanPowerAmp*> (processor.getModule (4));
    ASSERT_NE (amp, nullptr);
    EXPECT_TRUE (amp->ready.load());
    EXPECT_FALSE (amp->bypassed.load());
    EXPECT_EQ (amp->name, "Amp");

    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (amp->getCurrentIRSize(), 1024);
}

TEST (DrevanPowerAmp, HugeFileLoadsBesideTheAudioThread)
{
    testing_support::TemporaryFolder folder;
    constexpr int hugeLength = 1 << 20;
    const auto file = testing_support::writeWav (folder.file ("hall.wav"), testing_support::makeDecayingNoise (2, hugeLength, 13));

    DrevanPowerAmp amp;
    amp.prepare (stereoSpec);
    amp.irLengthSamples = 0;
    amp.selectedCab = -1;
    amp.userIrPath = file;
    amp.loadImpulse();

    // The block that hands the file over goes on with the old response: JUCE reads the file on
    // its own thread. A preparation on the audio thread meanwhile does not wait for it either.
    processSilence (amp, 1);
    EXPECT_EQ (amp.getCurrentIRSize(), 1024);
    const int reloadLength = DrevanPowerAmp::maxResponseTaps - 1; // tells the preparation's reload from the first load
    amp.irLengthSamples = reloadLength;
    std::thread ([&] { amp.prepare (stereoSpec); }).join();
    EXPECT_EQ (amp.getCurrentIRSize(), 1024);

    ASSERT_TRUE (processUntilResponseSize (amp, reloadLength));
    auto expected = readNormalisedResponse (file, reloadLength);
    const auto heard = clickResponse (amp, 2, 2048);
    expected.setSize (2, 2048, true);
    EXPECT_TRUE (followsResponse (heard, expected));
}
