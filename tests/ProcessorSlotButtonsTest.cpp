/*
 * Checks the eight slot buttons the processor owns. It tests their name and alpha as built, how
 * refreshSlotButtons copies each module's name and icon onto its button, and that getModule
 * rejects indices outside the slots. NamedProbe gives a probe a name and an icon built from
 * embedded image data, so the copy can be observed.
 */
#include "controls/EmbeddedAssets.h"
#include "controls/HoverButton.h"
#include "core/QuorvaneAudioProcessor.h"
#include "support/ProbeModule.h"

#include <gtest/gtest.h>

namespace
{
class NamedProbe : public testing_support::ProbeModule
{
public:
    NamedProbe (const juce::String& moduleName, const char* iconData, int iconSize)
    {
        name = moduleName;
        // makeIcon builds the module's icon from the embedded image bytes; the test later compares
        // the button's drawable bounds with it.
        makeIcon (iconData, iconSize);
    }
};
} // namespace

TEST (ProcessorSlotButtons, EightButtonsNamedLolLiveWithTheProcessor)
{
    QuorvaneAudioProcessor processor;
    ASSERT_EQ (processor.numSlotButtons, 8);
    for (int i = 0; i < processor.numSlotButtons; ++i)
    {
        ASSERT_NE (processor.slotButtons[i], nullptr);
        EXPECT_EQ (processor.slotButtons[i]->getName(), "lol");
        EXPECT_NEAR (processor.slotButtons[i]->getAlpha(), 0.76f, 1.0f / 255.0f); // JUCE keeps alpha in 8 bits
    }
}

TEST (ProcessorSlotButtons, RefreshCopiesEachModulesNameAndIconOntoItsButton)
{
    QuorvaneAudioProcessor processor;
    // Ownership passes to the processor; only slots 3 and 4 get named modules.
    processor.modules.set (3, new NamedProbe ("preAmp", Assets::preAmpIconImage, Assets::preAmpIconImageSize), true);
    processor.modules.set (4, new NamedProbe ("Amp", Assets::cabinetIconImage, Assets::cabinetIconImageSize), true);

    // The buttons are the processor's own, handed back to it with their count.
    processor.refreshSlotButtons (processor.slotButtons, processor.numSlotButtons);

    auto* preAmpButton = processor.slotButtons[3];
    EXPECT_EQ (preAmpButton->getButtonText(), "preAmp");
    EXPECT_EQ (processor.slotButtons[4]->getButtonText(), "Amp");
    ASSERT_NE (preAmpButton->getNormalImage(), nullptr);
    ASSERT_NE (preAmpButton->getOverImage(), nullptr) << "an icon without an over image gives its normal one";
    EXPECT_EQ (preAmpButton->getDownImage(), preAmpButton->getOverImage()) << "the other images stay empty";

    // Equal drawable bounds show that the icon's picture was carried over at its own size, 200
    // wide.
    const auto iconBounds = processor.getModule (3)->icon->getNormalImage()->getDrawableBounds();
    EXPECT_EQ (preAmpButton->getNormalImage()->getDrawableBounds(), iconBounds);
    EXPECT_EQ (iconBounds.getWidth(), 200.0f);
}

TEST (ProcessorSlotButtons, ModulesOutsideTheSlotsAreNotFound)
{
    QuorvaneAudioProcessor processor;
    // A negative index, one past the last slot, and a very large index all give null.
    EXPECT_EQ (processor.getModule (-1), nullptr);
    EXPECT_EQ (processor.getModule (8), nullptr);
    EXPECT_EQ (processor.getModule (1 << 30), nullptr);
}
