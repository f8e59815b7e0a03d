#include "modules/DrevanPowerAmp.h"

#include "controls/EmbeddedAssets.h"
#include "modules/InPlaceFilterDesign.h"

// JUCE 7 marks the state-variable filter deprecated; its arithmetic is exactly the cut filters'.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
DrevanPowerAmp::CutFilterChannel::CutFilterChannel (SvfParameters::Ptr sharedParameters)
    : juce::dsp::StateVariableFilter::Filter<float> (std::move (sharedParameters))
{
}

namespace
{
// Knob ranges of the page; a corner from a stored state is held inside them before use.
constexpr float lowCutMinimum = 1.0f, lowCutMaximum = 1000.0f;
constexpr float highCutMinimum = 4000.0f, highCutMaximum = 16000.0f;

float usableCorner (float hz, float minimum, float maximum, float fallback)
{
    return std::isfinite (hz) ? juce::jlimit (minimum, maximum, hz) : fallback;
}
} // namespace

DrevanPowerAmp::DrevanPowerAmp()
    : cabinetImpulses ({ {
          { Assets::cabImpulseViy, (juce::uint32) Assets::cabImpulseViySize },
          { Assets::cabImpulseBes, (juce::uint32) Assets::cabImpulseBesSize },
          { Assets::cabImpulseMara, (juce::uint32) Assets::cabImpulseMaraSize },
          { Assets::cabImpulseOneEyedLikho, (juce::uint32) Assets::cabImpulseOneEyedLikhoSize },
          { Assets::cabImpulseChernobog, (juce::uint32) Assets::cabImpulseChernobogSize },
          { Assets::cabImpulseGorynych, (juce::uint32) Assets::cabImpulseGorynychSize },
          { Assets::cabImpulseLeshy, (juce::uint32) Assets::cabImpulseLeshySize },
          { Assets::cabImpulseNav, (juce::uint32) Assets::cabImpulseNavSize },
          { Assets::cabImpulseEvilSpirits, (juce::uint32) Assets::cabImpulseEvilSpiritsSize },
          { Assets::cabImpulseSwampDevil, (juce::uint32) Assets::cabImpulseSwampDevilSize },
          { Assets::cabImpulseCosmicDarkness, (juce::uint32) Assets::cabImpulseCosmicDarknessSize },
          { Assets::cabImpulseUntitled, (juce::uint32) Assets::cabImpulseUntitledSize },
      } }),
      filterSwitch (Assets::toggleSwitchOnImage, Assets::toggleSwitchOffImage,
                    Assets::toggleSwitchOnImageSize, Assets::toggleSwitchOffImageSize),
      filterLamp (Assets::ledOnImage, Assets::ledOffImage, Assets::ledOnImageSize, Assets::ledOffImageSize)
{
    name = "Amp";
    makeIcon (Assets::cabinetIconImage, Assets::cabinetIconImageSize);

    buildPage();

    // The first preparation finds cabinet 0 waiting even if it runs on the audio thread.
    settleChoice();
    rememberSettingsShownOnPage();

    // A state load hands its settings over itself (takeLoadedSettings); anything else that
    // writes them directly is noticed here, so that a preparation on the audio thread (which
    // may not look at files) loads what they name.
    startTimer (250);
}

DrevanPowerAmp::~DrevanPowerAmp()
{
    stopTimer();
}

//==============================================================================
void DrevanPowerAmp::process (juce::AudioBuffer<float>& buffer)
{
    // A plain read first: the flags are rarely set, and most blocks need not write them.
    if (impulseLoadPending.load (std::memory_order_relaxed) && impulseLoadPending.exchange (false, std::memory_order_acquire))
        loadChosenImpulse (LengthFrom::choice, convolutionRate);

    if (filterUpdatePending.load (std::memory_order_relaxed) && filterUpdatePending.exchange (false, std::memory_order_acquire))
        recomputeFilterParameters();

    // The convolution handles at most two channels and the filters the channels they were
    // prepared for; the processor never hands more, this only keeps a mistake from crashing.
    const auto numChannels = (size_t) juce::jmin (buffer.getNumChannels(), preparedChannels);
    if (numChannels == 0)
        return;

    // Nor does it hand a block longer than prepared: JUCE's cross-fade between two responses
    // would write past its own buffers. Cut here too, as a mistake would cost a crash.
    const int numSamples = buffer.getNumSamples();
    const int longest = juce::jmax (1, (int) convolutionBlockSize);
    for (int start = 0; start < numSamples; start += longest)
        processPiece (buffer, start, juce::jmin (longest, numSamples - start), numChannels);
}

void DrevanPowerAmp::processPiece (juce::AudioBuffer<float>& buffer, int start, int numSamples, size_t numChannels)
{
    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), numChannels, (size_t) start, (size_t) numSamples);
    juce::dsp::ProcessContextReplacing<float> context (block);
    {
        const FftScratchArena::Scope fftScratchOnThisThread (fftScratch);
        convolution.process (context);
    }

    if (filtersOn.load (std::memory_order_relaxed))
    {
        highCutFilter.process (context);
        lowCutFilter.process (context);
    }
}

void DrevanPowerAmp::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate.store ((int) spec.sampleRate, std::memory_order_relaxed);

    // Only the message thread may look at files and wait for JUCE's loader. There the response
    // is queued first, so the convolution's preparation finishes loading it at once and the
    // chain never plays dry while it loads; the settled file is read again only when the
    // settings changed behind the page's back or this rate needs more of it than was read. On
    // any other thread the preparation loads the choice the message thread settled last, and
    // JUCE reads it on its own thread afterwards.
    const bool onMessageThread = std::this_thread::get_id() == messageThread;
    impulseLoadPending.store (false, std::memory_order_relaxed);

    if (onMessageThread)
    {
        if (settingsChangedSinceSettled() || settledSamplesTooShortFor (spec.sampleRate))
        {
            settleChoice();
            showWhatPlays();
        }
        else
        {
            // Fresh copies of what was read, for this preparation and the loads after it.
            lastGoodChoice.length = irLengthSamples.load();
            publishChoice (lastGoodChoice);
        }

        loadChosenImpulse (LengthFrom::setting, spec.sampleRate);
        prepareConvolution (spec, true);
    }
    else
    {
        prepareConvolution (spec, false);
        loadChosenImpulse (LengthFrom::setting, spec.sampleRate);
    }

    filterUpdatePending.store (false, std::memory_order_relaxed);
    recomputeFilterParameters();

    // One filter per channel of the bus, whatever the routing: a switch between one and all
    // channels, prepared again on the audio thread, then makes and frees no filter.
    auto filterSpec = spec;
    filterSpec.numChannels = busChannels;
    highCutFilter.prepare (filterSpec);
    highCutFilter.reset();
    lowCutFilter.prepare (filterSpec);
    lowCutFilter.reset();
    preparedChannels = (int) juce::jmin (spec.numChannels, busChannels);
}

void DrevanPowerAmp::reset() {}

void DrevanPowerAmp::clearProcessingMemory()
{
    convolution.reset();
    highCutFilter.reset();
    lowCutFilter.reset();
}

void DrevanPowerAmp::setParameter (int, float) {}

void DrevanPowerAmp::prepareConvolution (const juce::dsp::ProcessSpec& spec, bool mayBlock)
{
    // Prepared for two channels whatever the routing, so a switch between one channel and
    // all channels needs no new preparation. Preparing empties JUCE's loading queue on the
    // calling thread, waiting for a file being read; the audio thread skips it when nothing
    // that the convolution depends on has changed (the reload below still resets it).
    if (! mayBlock && spec.sampleRate == convolutionRate && spec.maximumBlockSize == convolutionBlockSize)
        return;

    convolution.prepare ({ spec.sampleRate, spec.maximumBlockSize, busChannels });
    convolutionRate = spec.sampleRate;
    convolutionBlockSize = spec.maximumBlockSize;
}

void DrevanPowerAmp::loadChosenImpulse (LengthFrom lengthFrom, double deviceRate)
{
    using Convolution = juce::dsp::Convolution;

    impulseMailbox.takeLatest();
    auto& choice = impulseMailbox.current();
    const int length = lengthFrom == LengthFrom::choice ? choice.length : irLengthSamples.load (std::memory_order_relaxed);
    auto size = (size_t) juce::jmax (0, length);

    // JUCE reads `size` frames (0: all) at the response's own rate and resamples them to the
    // device's: at most as many frames as make maxResponseTaps there.
    const auto longest = (size_t) longestFrames (choice.sourceRate, deviceRate);
    if (size == 0 || size > longest)
        size = longest;

    // Both calls only queue the response: JUCE prepares it on its own thread.
    if (choice.cabinet < 0)
    {
        if (choice.copiesUsed >= (int) choice.copies.size())
        {
            // Both copies went to earlier loads of this same choice, which the convolution holds
            // or is about to: the message thread sends fresh ones for the length asked now.
            reloadWanted.store (true, std::memory_order_release);
            convolution.reset();
            return;
        }

        // The first `size` frames, as JUCE would read them from the file: shortened in place,
        // without reallocating, and moved on.
        auto& samples = choice.copies[(size_t) choice.copiesUsed++];
        if (choice.cutAtReadLimit && (juce::int64) longest > (juce::int64) samples.getNumSamples())
            rereadWanted.store (true, std::memory_order_release);
        const int frames = (int) juce::jmin ((juce::int64) size, (juce::int64) samples.getNumSamples());
        samples.setSize (samples.getNumChannels(), frames, true, false, true);
        convolution.loadImpulseResponse (std::move (samples), choice.sourceRate, Convolution::Stereo::yes,
                                         Convolution::Trim::no, Convolution::Normalise::yes);
    }
    else
    {
        const auto& entry = cabinetImpulses[(size_t) juce::jlimit (0, numCabinets - 1, choice.cabinet)];
        convolution.loadImpulseResponse (entry.data, entry.size, Convolution::Stereo::yes, Convolution::Trim::no,
                                         size, Convolution::Normalise::yes);
    }

    convolution.reset();
}

void DrevanPowerAmp::recomputeFilterParameters()
{
    const auto rate = (double) sampleRate.load (std::memory_order_relaxed);
    if (rate <= 0.0)
        return;

    // A corner at or above half the rate (the default 6 kHz high cut on an 8 kHz device) would
    // make the filter blow up or fall silent: it is pulled below Nyquist as the preamp's are.
    using InPlaceFilterDesign::belowNyquist;

    highCutFilter.state->type = SvfParameters::Type::lowPass;
    highCutFilter.state->setCutOffFrequency (
        rate, belowNyquist (usableCorner (highCutHz.load (std::memory_order_relaxed), highCutMinimum, highCutMaximum, 6000.0f), rate));

    lowCutFilter.state->type = SvfParameters::Type::highPass;
    lowCutFilter.state->setCutOffFrequency (
        rate, belowNyquist (usableCorner (lowCutHz.load (std::memory_order_relaxed), lowCutMinimum, lowCutMaximum, 300.0f), rate));
}

//==============================================================================
void DrevanPowerAmp::loadImpulse()
{
    settleChoice();
    impulseLoadPending.store (true, std::memory_order_release);
    showWhatPlays();
}

void DrevanPowerAmp::updateFilters()
{
    filterUpdatePending.store (true, std::memory_order_release);
}

void DrevanPowerAmp::settleChoice()
{
    const int cab = selectedCab.load();
    ImpulseChoice choice;
    juce::String notice;

    if (cab == -1)
    {
        const auto limits = readingLimits();
        auto read = readImpulseFile (userIrPath, limits);

        if (read.isUsable())
        {
            choice.cabinet = -1;
            choice.file = userIrPath;
            choice.sourceRate = read.sampleRate;
            choice.cutAtReadLimit = read.samples.getNumSamples() >= longestFrames (read.sampleRate, limits.deviceRate);
            choice.samples = std::make_shared<const juce::AudioBuffer<float>> (std::move (read.samples));
        }
        else
        {
            // Not a file at all, or not one to play (see ImpulseFileReader): what plays now
            // keeps playing, from the samples read when it was chosen, and the settings say what
            // that is. A new module's previous response is cabinet 0; the refused path stays,
            // but with a cabinet selected the next save no longer stores it.
            notice = refusalNoticeFor (read, userIrPath);
            choice = lastGoodChoice;

            selectedCab = choice.cabinet;
            if (choice.cabinet < 0)
                userIrPath = choice.file;
        }
    }
    else if (juce::isPositiveAndBelow (cab, numCabinets))
    {
        choice.cabinet = cab;
    }
    else
    {
        // Only a damaged state block can name a cabinet the table does not have.
        selectedCab = 0;
    }

    choice.length = irLengthSamples.load();
    lastGoodChoice = choice;
    settledCab = selectedCab.load();
    settledFile = userIrPath;
    publishChoice (choice);

    if (notice != refusalNotice)
    {
        refusalNotice = notice;
        if (pageParent != nullptr)
            pageParent->repaint (refusalNoticeArea());
    }
}

bool DrevanPowerAmp::settingsChangedSinceSettled() const
{
    const int cab = selectedCab.load();
    return cab != settledCab || (cab == -1 && userIrPath != settledFile);
}

juce::int64 DrevanPowerAmp::longestFrames (double sourceRate, double deviceRate)
{
    // The reader never reads for a device slower than the slowest file it takes; nor is a
    // response cut for one. Before any preparation the cabinets' rate stands in.
    const auto rate = deviceRate > 0.0 ? juce::jmax (deviceRate, minFileRate) : cabinetRate;
    return ImpulseFileReader::framesForTaps (maxResponseTaps, sourceRate, rate);
}

bool DrevanPowerAmp::settledSamplesTooShortFor (double deviceRate) const
{
    return lastGoodChoice.cabinet < 0 && lastGoodChoice.cutAtReadLimit && lastGoodChoice.samples != nullptr
           && longestFrames (lastGoodChoice.sourceRate, deviceRate) > lastGoodChoice.samples->getNumSamples();
}

void DrevanPowerAmp::rereadSettledFileForRate()
{
    const auto deviceRate = (double) sampleRate.load (std::memory_order_relaxed);
    if (! settledSamplesTooShortFor (deviceRate))
        return;

    // Whatever became of the file since, the shorter response it gave keeps playing unless this
    // read gives more of it.
    auto read = readImpulseFile (lastGoodChoice.file, readingLimits());
    lastGoodChoice.cutAtReadLimit = false;
    if (! read.isUsable() || read.samples.getNumSamples() <= lastGoodChoice.samples->getNumSamples())
        return;

    lastGoodChoice.sourceRate = read.sampleRate;
    lastGoodChoice.cutAtReadLimit = read.samples.getNumSamples() >= longestFrames (read.sampleRate, deviceRate);
    lastGoodChoice.samples = std::make_shared<const juce::AudioBuffer<float>> (std::move (read.samples));
    lastGoodChoice.length = irLengthSamples.load();
    publishChoice (lastGoodChoice);
    impulseLoadPending.store (true, std::memory_order_release);
}

void DrevanPowerAmp::publishChoice (const ImpulseChoice& choice)
{
    ImpulseHandOver handOver;
    handOver.cabinet = choice.cabinet;
    handOver.length = choice.length;
    handOver.sourceRate = choice.sourceRate;
    handOver.cutAtReadLimit = choice.cutAtReadLimit;
    if (choice.samples != nullptr)
        for (auto& copy : handOver.copies)
            copy.makeCopyOf (*choice.samples);

    impulseMailbox.publish (std::move (handOver));
}

ImpulseFileReader::Limits DrevanPowerAmp::readingLimits() const
{
    return { minFileRate, maxFileRate, maxResponseTaps, (double) sampleRate.load (std::memory_order_relaxed) };
}

void DrevanPowerAmp::timerCallback()
{
    if (settingsChangedSinceSettled())
    {
        // Settled for the next preparation, which may run on the audio thread.
        settleChoice();
        showWhatPlays();
    }
    else if (rereadWanted.exchange (false, std::memory_order_acquire))
    {
        rereadSettledFileForRate();
    }
    else if (reloadWanted.exchange (false, std::memory_order_acquire))
    {
        // The last choice again, for the length set now; its file is not read again.
        lastGoodChoice.length = irLengthSamples.load();
        publishChoice (lastGoodChoice);
        impulseLoadPending.store (true, std::memory_order_release);
    }
}

void DrevanPowerAmp::takeLoadedSettings()
{
    jassert (std::this_thread::get_id() == messageThread);

    // The corners are recomputed at the next block whatever else the load changed.
    updateFilters();

    if (settingsChangedSinceSettled() || irLengthSamples.load() != lastGoodChoice.length)
        loadImpulse();
    else
        showWhatPlays();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
