// tarnwick_assetgen: draws every picture and synthesises every cabinet impulse the program
// carries, writing them into assets/; or, with --contact-sheet, lays the current assets out
// for review. See README.md in this folder.
#include "AssetFiles.h"
#include "CabinetDesign.h"
#include "ContactSheet.h"
#include "ControlArt.h"
#include "IconArt.h"
#include "PageArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>

namespace
{
// One output picture: name is both the key that --only matches and the base of the .png file name,
// and draw renders the picture on demand, so pictures that are not wanted are never drawn.
struct PictureJob
{
    const char* name;
    std::function<juce::Image()> draw;
};

// Pictures are written in this order; on/off and tinted variants reuse one drawing function with a
// fixed argument.
std::vector<PictureJob> pictureJobs()
{
    using namespace controlart;
    return {
        { "editorBackgroundImage", pageart::editorBackground },
        { "preAmpPageImage", pageart::preAmpPage },
        { "screamerPageImage", pageart::screamerPage },
        { "noiseGatePageImage", pageart::noiseGatePage },
        { "reverbPageImage", pageart::reverbPage },
        { "delayPageImage", pageart::delayPage },
        { "powerAmpPageImage", pageart::powerAmpPage },
        { "parchmentPageImage", pageart::parchmentPage },
        { "footSwitchOnImage", [] { return footSwitch (true); } },
        { "footSwitchOffImage", [] { return footSwitch (false); } },
        { "ledOnImage", [] { return lamp (true); } },
        { "ledOffImage", [] { return lamp (false); } },
        { "toggleSwitchOnImage", [] { return toggleSwitch (true); } },
        { "toggleSwitchOffImage", [] { return toggleSwitch (false); } },
        { "rockerSwitchOnImage", [] { return rockerSwitch (true); } },
        { "rockerSwitchOffImage", [] { return rockerSwitch (false); } },
        { "knobFilmstripImage", knobFilmstrip },
        { "pedalIconImage", iconart::pedalIcon },
        { "preAmpIconImage", iconart::preAmpIcon },
        { "cabinetIconImage", iconart::cabinetIcon },
        { "buttonFrameImage", [] { return buttonFrame (FrameTint::darkRed); } },
        { "buttonFrameHoverImage", [] { return buttonFrame (FrameTint::lightGrey); } },
        { "buttonFrameLitImage", [] { return buttonFrame (FrameTint::brightRed); } },
    };
}

// Reports to standard error and gives exit status 1, so callers can write return fail (...).
int fail (const juce::String& message)
{
    std::cerr << "tarnwick_assetgen: " << message << std::endl;
    return 1;
}

void usage()
{
    std::cout << "usage: tarnwick_assetgen [--assets DIR] [--only NAME]... [--images] [--impulses]\n"
                 "       tarnwick_assetgen [--assets DIR] --contact-sheet OUTDIR\n"
                 "Without --images or --impulses both are made. DIR defaults to the repository's assets/.\n";
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceGui; // fonts and image codecs

    // Assets default to the assets folder under TARNWICK_SOURCE_DIR; paths given to --assets and
    // --contact-sheet are resolved against the current working directory, so relative paths work.
    auto assetDir = juce::File (TARNWICK_SOURCE_DIR).getChildFile ("assets");
    juce::File sheetDir;
    bool images = false, impulses = false;
    juce::StringArray only;

    // Arguments are read in one pass; next() consumes the following argument by advancing i, and
    // yields an empty string when none is left.
    for (int i = 1; i < argc; ++i)
    {
        const auto arg = juce::String (argv[i]);
        auto next = [&] { return i + 1 < argc ? juce::String (argv[++i]) : juce::String(); };
        if (arg == "--assets")
            assetDir = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (arg == "--contact-sheet")
            sheetDir = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (arg == "--images")
            images = true;
        else if (arg == "--impulses")
            impulses = true;
        else if (arg == "--only")
            only.add (next());
        else
        {
            // Any unknown argument stops the run after printing usage; only --help counts as
            // success.
            usage();
            return arg == "--help" ? 0 : 1;
        }
    }

    // Once parsing is done, contact-sheet mode takes precedence: it only reads assets and ignores
    // --images, --impulses and --only.
    if (sheetDir != juce::File())
    {
        if (auto error = contactsheet::write (assetDir, sheetDir); error.isNotEmpty())
            return fail (error);
        std::cout << "contact sheets: " << sheetDir.getChildFile ("images-contact-sheet.png").getFullPathName() << "\n"
                  << "                " << sheetDir.getChildFile ("impulses-contact-sheet.png").getFullPathName() << std::endl;
        return 0;
    }

    // Selecting neither kind means both.
    if (! images && ! impulses)
        images = impulses = true;
    assetDir.createDirectory();
    // An empty --only list selects every asset; otherwise a name must match exactly, as
    // StringArray::contains compares case-sensitively by default.
    auto wanted = [&] (const char* name) { return only.isEmpty() || only.contains (name); };

    if (images)
        for (const auto& job : pictureJobs())
        {
            if (! wanted (job.name))
                continue;
            const auto file = assetDir.getChildFile (juce::String (job.name) + ".png");
            // The first failure ends the run with status 1; files written before it stay on disk.
            if (auto error = assetfiles::writePng (job.draw(), file); error.isNotEmpty())
                return fail (error);
            std::cout << "wrote " << file.getFullPathName() << std::endl;
        }

    if (impulses)
        for (const auto& design : cabinets::designs())
        {
            if (! wanted (design.assetName))
                continue;
            const auto file = assetDir.getChildFile (juce::String (design.assetName) + ".wav");
            // Each impulse is synthesised from its design and written as a 24-bit WAV named after
            // assetName.
            if (auto error = assetfiles::writeWav24 (cabinets::synthesise (design), file); error.isNotEmpty())
                return fail (error);
            std::cout << "wrote " << file.getFullPathName() << std::endl;
        }
    return 0;
}
