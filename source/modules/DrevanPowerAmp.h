#pragma once

#include "controls/DefaultLookAndFeel.h"
#include "controls/FramedTextButton.h"
#include "controls/PageLink.h"
#include "controls/SwitchButton.h"
#include "core/AudioModule.h"
#include "modules/FftScratchArena.h"
#include "modules/ImpulseFileReader.h"
#include "modules/LatestValueMailbox.h"
#include "modules/WebAddresses.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <thread>

// The power amplifier and cabinet: convolves the guitar with one of twelve embedded cabinet
// responses or with the user's WAV file, then optionally cuts lows and highs with two
// state-variable filters. Never bypassed.
//
// Threads: the page and state loads write the settings on the message thread while the audio
// thread convolves. The convolution is only ever touched by the thread that runs prepare or
// process (JUCE's Convolution must not be loaded or reset while another thread is inside
// process), and the filters' shared parameters are rewritten only there too; the page hands both
// over through pending flags that the next block acts on. The module is built on the message
// thread, and prepare tells that thread from the others by the id kept then: JUCE's own test
// takes a mutex, which the audio thread must not.
class DrevanPowerAmp : public AudioModule,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       private juce::Timer
{
public:
    static constexpr int numCabinets = 12;
    // The most channels the processor's buses carry: the convolution and the cut filters are
    // always prepared for this many.
    static constexpr juce::uint32 busChannels = 2;
    // The longest response handed to the convolution, in taps at the device's rate; longer
    // responses are cut here. Its cost grows with its length: 1.6 times the longest cabinet at
    // 44.1 kHz, it still convolves stereo about 65 times faster than real time in 512-sample
    // blocks and 8 times in 64-sample ones (bench PowerAmp_LongResponse), where a million taps
    // falls behind.
    static constexpr int maxResponseTaps = 65536;
    // A user file's rate must lie in this range; anything else is refused as undecodable (a
    // 1 Hz header would be resampled into millions of taps).
    static constexpr double minFileRate = 8000.0, maxFileRate = 768000.0;
    // The rate of the embedded cabinet responses.
    static constexpr double cabinetRate = 44100.0;

    // Where the page's link points: the maker's site, page about the impulse responses.
    static constexpr const char* makerSiteAddress = WebAddresses::makerSite;

    // One cabinet button: a framed text button that can mark itself as the chosen cabinet.
    class CabButton : public FramedTextButton
    {
    public:
        CabButton();

        // Adds the "selected" mark and the loaded length under the name.
        void markSelected (int length);
        // Puts the plain name back.
        void clearMark();

        bool selected = false;
        int shownLength = 1024;
        juce::String cabinetName;

    private:
        void showMarkedText();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabButton)
    };

    // The zone that takes a WAV file dragged from the desktop.
    class FileLoadWithDragAndDrop : public juce::Component,
                                    public juce::FileDragAndDropTarget
    {
    public:
        explicit FileLoadWithDragAndDrop (DrevanPowerAmp* ownerModule);

        void paint (juce::Graphics& g) override;
        bool isInterestedInFileDrag (const juce::StringArray& files) override;
        void filesDropped (const juce::StringArray& files, int x, int y) override;

        DrevanPowerAmp* owner;

    private:
        static bool looksLikeWav (const juce::String& path);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileLoadWithDragAndDrop)
    };

    // One embedded cabinet response: the WAV bytes (not owned) and their count.
    struct CabinetImpulse
    {
        const void* data;
        juce::uint32 size;
    };

    DrevanPowerAmp();
    ~DrevanPowerAmp() override;

    void process (juce::AudioBuffer<float>& buffer) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void setParameter (int index, float value) override;
    void paintPage (bool skipBackground, juce::Graphics& g) override;
    void showControls (juce::Component& parent) override;
    void hideControls (juce::Component& parent) override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    // Message thread (the page after a cabinet click, a dialog file or a drop; a state load):
    // settles which response selectedCab and userIrPath name (keeping the one that plays where
    // they name nothing usable, and saying why on the page), asks the audio thread to load it at
    // its next block, and marks on the page what will play.
    void loadImpulse();
    // Message thread: asks the audio thread to recompute both cut filters at its next block.
    void updateFilters();

    void showIrLength();
    void showHighCut();
    void showLowCut();

    // Makes the page's buttons agree with selectedCab: that cabinet marked, the rest plain.
    void markSelectedCabinet();

    // Message thread only (the processor hands a load from elsewhere over to it), after a state
    // load rewrote the settings: the cut filters are recomputed at the next block, and when the
    // settings name another response than the one settled last (cabinet, file or length), that
    // one is loaded as a page request is.
    void takeLoadedSettings();

    // Message thread: why the last file chosen (button, drop or saved state) was not taken, as the
    // page shows it under the roller of its impulse panel; empty after a choice that was taken.
    const juce::String& getRefusalNotice() const noexcept { return refusalNotice; }
    // Where the page draws that line, in the editor's coordinates.
    static juce::Rectangle<int> refusalNoticeArea() { return { 500, 377, 300, 19 }; }
    static constexpr float refusalNoticeFontHeight = 16.0f;
    // The line for a file the reader refused.
    static juce::String refusalNoticeFor (const ImpulseFileReader::Result& refused, const juce::File& file);

    // Reads a user's file for the device's rate. Replaceable so a test can count the reads.
    std::function<ImpulseFileReader::Result (const juce::File&, const ImpulseFileReader::Limits&)> readImpulseFile =
        ImpulseFileReader::read;

    // Audio thread: forgets everything the convolution and the cut filters hold of past samples.
    void clearProcessingMemory() override;

    // The button text of each cabinet, by index.
    static juce::String cabinetName (int index);

    // The load button's dialog; returns the chosen file, or a default File when cancelled.
    // Replaceable so the page can be driven without a window.
    std::function<juce::File()> chooseImpulseFile;

    // The length of the response the convolution plays now. Read it on the thread that runs
    // process (JUCE swaps responses there).
    int getCurrentIRSize() const { return convolution.getCurrentIRSize(); }

private:
    // Which response the convolution should hold: cabinet 0..11, or the user's file (-1), and
    // the length asked for when the page chose it (the mark shows that length). Message thread.
    struct ImpulseChoice
    {
        int cabinet = 0;
        juce::File file;
        int length = 1024;
        double sourceRate = cabinetRate; // the response's own rate, which JUCE resamples from
        // A user file's samples as read when it was chosen: the file itself is read again for this
        // choice only when a device rate needs more of it than was read, so a refused file can
        // fall back to it whatever became of the file.
        std::shared_ptr<const juce::AudioBuffer<float>> samples;
        // The read stopped at the frames the device rate of the time needed: the file may hold more.
        bool cutAtReadLimit = false;
    };

    // A choice as the loading thread takes it. A user response goes to JUCE as samples, moved
    // into the convolution (which frees them on its own thread); two copies come with every
    // choice, so the page's load and a preparation after it find one each without allocating.
    struct ImpulseHandOver
    {
        int cabinet = 0;
        int length = 1024;
        double sourceRate = cabinetRate;
        bool cutAtReadLimit = false;
        std::array<juce::AudioBuffer<float>, 2> copies;
        int copiesUsed = 0; // loading side
    };

    void timerCallback() override;

    // Constructor step: lays the cabinet buttons out in their grid, marks the chosen one and
    // gives the load button its native dialog (DrevanPowerAmpPage.cpp, with the rest of the page).
    void buildPage();

    // Settles which response the settings name: a refused file (missing, a folder, not a usable
    // WAV) keeps the last good response and says why; a cabinet the table lacks gives cabinet 0.
    void settleChoice();
    // Whether the settings name another response than the one settled last.
    bool settingsChangedSinceSettled() const;
    // Whether a device at this rate needs more of the settled file than was read.
    bool settledSamplesTooShortFor (double deviceRate) const;
    // The settled file read again for the rate prepared now, and handed to the loading thread.
    void rereadSettledFileForRate();
    // The page after a settle: the cabinet that plays marked, the refusal line redrawn.
    void showWhatPlays();
    // Takes the newest settled choice and queues it: at its own length after a page request,
    // at the current length in a preparation.
    enum class LengthFrom { choice, setting };
    void loadChosenImpulse (LengthFrom lengthFrom, double deviceRate);
    void recomputeFilterParameters();
    void prepareConvolution (const juce::dsp::ProcessSpec& spec, bool mayBlock);
    void useUserFile (const juce::File& file);
    void rememberSettingsShownOnPage();
    bool pageSettingsChangedElsewhere() const;
    void publishChoice (const ImpulseChoice& choice);
    // How large a user file is read for the device's rate: what the convolution may keep of it.
    ImpulseFileReader::Limits readingLimits() const;
    // How many frames of a response at sourceRate make the longest response at the device's rate.
    static juce::int64 longestFrames (double sourceRate, double deviceRate);
    // The part of a block that the convolution and the filters were prepared for, and no more.
    void processPiece (juce::AudioBuffer<float>& buffer, int start, int numSamples, size_t numChannels);

    static juce::File chooseWithNativeDialog();

    using SvfParameters = juce::dsp::StateVariableFilter::Parameters<float>;

    // JUCE's state-variable filter for one channel, built where its deprecation notice is
    // silenced (the duplicator would otherwise call the deprecated constructor itself).
    struct CutFilterChannel : juce::dsp::StateVariableFilter::Filter<float>
    {
        explicit CutFilterChannel (SvfParameters::Ptr sharedParameters);
    };

    using CutFilter = juce::dsp::ProcessorDuplicator<CutFilterChannel, SvfParameters>;

public:
    FileLoadWithDragAndDrop dropZone { this };

    // Touched only by the thread running prepare or process.
    juce::dsp::Convolution convolution;
    // FFTW's scratch for the convolution's transforms on the audio thread. A transform of n
    // points takes about 4n bytes; a megabyte covers blocks far larger than any device gives.
    FftScratchArena fftScratch { 1u << 20 };
    CutFilter highCutFilter;
    CutFilter lowCutFilter;

    // Written by prepare (either thread), read by the filter recomputation: relaxed atomic.
    // Starts at 44100 so a cut knob moved before any preparation computes something sane.
    std::atomic<int> sampleRate { 44100 };

    AudioModule::defaultLookAndFeel lookAndFeel;
    juce::Viewport cabViewport;
    std::array<CabButton, numCabinets> cabButtons;

    const std::array<CabinetImpulse, numCabinets> cabinetImpulses;

    CabButton loadButton;
    juce::Slider lengthSlider, highCutSlider, lowCutSlider;
    SwitchButton filterSwitch;
    SwitchButton filterLamp;
    juce::Label lengthLabel, highCutLabel, lowCutLabel;
    juce::Component cabGrid;
    PageLink infoLink;

    // Message thread only (page, state block); the audio thread gets files through the mailbox.
    juce::File userIrPath;
    // Written by the page and the state block on the message thread, read at the next load on
    // either thread: relaxed atomics (each is a single value; loads are ordered by the flags).
    std::atomic<int> selectedCab { 0 };
    std::atomic<bool> filtersOn { false };
    std::atomic<int> irLengthSamples { 1024 };
    std::atomic<float> lowCutHz { 300.0f };
    std::atomic<float> highCutHz { 6000.0f };

private:
    // The settled choice, handed from the message thread to whichever thread loads next.
    LatestValueMailbox<ImpulseHandOver> impulseMailbox;
    // Hand-over flags: set (release) by the page after publishing; the next block takes them
    // with exchange (acquire) and loads the response / recomputes the filters.
    std::atomic<bool> impulseLoadPending { false };
    std::atomic<bool> filterUpdatePending { false };
    // Hand-over flag: set (release) by a load that found both copies of a user response used;
    // the message thread's timer takes it (acquire) and sends the choice again.
    std::atomic<bool> reloadWanted { false };
    // Hand-over flag: set (release) by a load at a device rate that needs more of the user's file
    // than was read; the message thread's timer takes it (acquire), reads the file again and
    // sends it. Until then the shorter response plays.
    std::atomic<bool> rereadWanted { false };

    // The thread that built the module, JUCE's message thread; compared without a lock.
    const std::thread::id messageThread = std::this_thread::get_id();

    // Loading side only: what the convolution was last prepared for, and how many channels
    // the filters were (none before the first preparation: process then leaves the block alone).
    double convolutionRate = 0.0;
    juce::uint32 convolutionBlockSize = 0;
    int preparedChannels = 0;

    // Message thread only: the last choice that could be used, and the settings as the page
    // and the mailbox last saw them (a state load changes them behind the page's back).
    ImpulseChoice lastGoodChoice;
    int settledCab = 0;
    juce::File settledFile;
    int pageCab = 0;
    int pageLength = 1024;
    juce::File pageFile;
    juce::String refusalNotice;
    // The editor the page is shown on, to repaint the refusal line; null while hidden.
    juce::Component::SafePointer<juce::Component> pageParent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrevanPowerAmp)
};
