// A state loaded under an open window shows at once: the control panel's knobs, readouts and
// boxes and every control of the page open take the loaded values, and the next small move of a
// knob steps from the loaded value instead of jumping from the one shown before.
#include "controls/TotalSettingsControl.h"
#include "core/QuorvaneAudioProcessor.h"
#include "editor/QuorvaneAudioProcessorEditor.h"
#include "modules/Delay.h"
#include "modules/DrevanPowerAmp.h"
#include "modules/Screamer.h"
#include "modules/SimpleReverb.h"
#include "modules/VelmoraHiGainPreAmp.h"
#include "modules/simpleNoiseGate.h"
#include "support/MessageLoop.h"
#include "support/MovedState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
namespace moved = testing_support::moved;

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Every knob, switch and choice moved, the three pedals that play by default switched off.
StateBlock everythingMovedOn (int currentSlot)
{
    auto state = moved::stateMadeBy (moved::everyModule);
    for (auto flip : { moved::noiseGateSwitchedOff, moved::overdriveSwitchedOff, moved::preAmpSwitchedOff })
        flip (state);
    state.processor.currentSlot = currentSlot;
    return state;
}

// What one control must show after the load. A knob also says what it writes when moved.
struct KnobShown
{
    const char* name;
    juce::Slider& knob;
    double loaded;
    std::function<double()> field;
    double tolerance = 0.0; // more than a thousandth of the step: a whole-number field truncates
};

struct SwitchShown
{
    const char* name;
    SwitchButton& button;
    bool loaded;
};

// A readout: a label, or a button's text.
struct TextShown
{
    const char* name;
    juce::Component& control;
    juce::String loaded;
};

juce::String textOf (juce::Component& control)
{
    if (auto* label = dynamic_cast<juce::Label*> (&control))
        return label->getText();
    if (auto* button = dynamic_cast<juce::Button*> (&control))
        return button->getButtonText();
    return {};
}

struct Shown
{
    std::vector<KnobShown> knobs;
    std::vector<SwitchShown> switches;
    std::vector<TextShown> texts;
};

template <typename Module>
Module& moduleIn (QuorvaneAudioProcessor& p, int slot)
{
    return dynamic_cast<Module&> (*p.getModule (slot));
}

// The page of each slot with its own controls, as the everything-moved state must show it.
struct PageCase
{
    const char* name;
    int slot;
    Shown (*shown) (QuorvaneAudioProcessor&, const StateBlock&);
};

Shown noiseGatePage (QuorvaneAudioProcessor& p, const StateBlock& s)
{
    auto& gate = moduleIn<simpleNoiseGate> (p, 0);
    return { { { "threshold", gate.thresholdSlider, s.noiseGate.threshold, [&gate] { return gate.threshold.load(); } },
               { "hold", gate.holdSlider, s.noiseGate.holdSeconds, [&gate] { return gate.holdSeconds.load(); } } },
             { { "foot switch", gate.footSwitch, false }, { "lamp", gate.lamp, false } },
             { { "hold readout", gate.holdLabel, utf8 ("20 (мс)") } } };
}

Shown overdrivePage (QuorvaneAudioProcessor& p, const StateBlock& s)
{
    auto& overdrive = moduleIn<Screamer> (p, 2);
    return { { { "drive", overdrive.driveSlider, s.overdrive.drive, [&overdrive] { return overdrive.drive.load(); } },
               { "tone", overdrive.toneSlider, s.overdrive.tone, [&overdrive] { return overdrive.tone.load(); } } },
             { { "foot switch", overdrive.footSwitch, false }, { "lamp", overdrive.lamp, false } },
             {} };
}

Shown preAmpPage (QuorvaneAudioProcessor& p, const StateBlock& s)
{
    auto& preAmp = moduleIn<VelmoraHiGainPreAmp> (p, 3);
    PreAmpState r;
    std::memcpy (&r, s.preAmp.data(), sizeof (r));
    auto knob = [] (const char* name, juce::Slider& slider, float loaded, std::atomic<float>& field) {
        return KnobShown { name, slider, loaded, [&field] { return field.load(); } };
    };
    return { { knob ("gain", preAmp.gainSlider, r.gain, preAmp.gain),
               knob ("pre low-pass", preAmp.preLpfSlider, r.preLpfHz, preAmp.preLpfHz),
               knob ("pre high-pass", preAmp.preHpfSlider, r.preHpfHz, preAmp.preHpfHz),
               knob ("bass", preAmp.bassSlider, r.bassGain, preAmp.bassGain),
               knob ("mid", preAmp.midSlider, r.midGain, preAmp.midGain),
               knob ("clarity", preAmp.claritySlider, r.clarityGain, preAmp.clarityGain),
               knob ("crackle", preAmp.crackleSlider, r.crackleGain, preAmp.crackleGain),
               knob ("master", preAmp.masterSlider, r.master, preAmp.master) },
             { { "power switch", preAmp.powerSwitch, r.bypassed == 0 },
               { "second stage switch", preAmp.secondStageSwitch, r.secondStage != 0 },
               { "second stage lamp", preAmp.secondStageLamp, r.secondStage != 0 } },
             { { "pre-EQ readout", preAmp.preEqLabel, utf8 ("предвар. eq") } } };
}

Shown powerAmpPage (QuorvaneAudioProcessor& p, const StateBlock& s)
{
    auto& amp = moduleIn<DrevanPowerAmp> (p, 4);
    return { { { "length", amp.lengthSlider, (double) s.powerAmp.irLengthSamples, [&amp] { return (double) amp.irLengthSamples.load(); }, 1.0 },
               { "low cut", amp.lowCutSlider, s.powerAmp.lowCutHz, [&amp] { return amp.lowCutHz.load(); } },
               { "high cut", amp.highCutSlider, s.powerAmp.highCutHz, [&amp] { return amp.highCutHz.load(); } } },
             { { "filter switch", amp.filterSwitch, true }, { "filter lamp", amp.filterLamp, true } },
             { { "length readout", amp.lengthLabel, utf8 ("длина\n3000\nсэмплов") },
               { "low cut readout", amp.lowCutLabel, utf8 ("120 Гц") },
               { "high cut readout", amp.highCutLabel, utf8 ("4500 Гц") },
               { "marked cabinet", amp.cabButtons[7], utf8 ("Навь\n(выбрано)\n(3000)") } } };
}

Shown reverbPage (QuorvaneAudioProcessor& p, const StateBlock& s)
{
    auto& reverb = moduleIn<SimpleReverb> (p, 5);
    return { { { "mix", reverb.mixSlider, s.reverb.wetLevel, [&reverb] { return reverb.wetLevel.load(); } },
               { "room", reverb.roomSlider, s.reverb.roomSize, [&reverb] { return reverb.roomSize.load(); } } },
             { { "foot switch", reverb.footSwitch, true }, { "lamp", reverb.lamp, true } },
             {} };
}

Shown delayPage (QuorvaneAudioProcessor& p, const StateBlock& s)
{
    auto& delay = moduleIn<Delay> (p, 6);
    return { { { "time", delay.timeSlider, s.delay.delayMs, [&delay] { return delay.delayMs.load(); } },
               { "mix", delay.mixSlider, 1.0f - s.delay.dryLevel, [&delay] { return 1.0f - delay.dryLevel.load(); } },
               { "feedback", delay.feedbackSlider, s.delay.feedback, [&delay] { return delay.feedback.load(); } } },
             { { "foot switch", delay.footSwitch, true }, { "lamp", delay.lamp, true } },
             { { "time readout", delay.timeLabel, utf8 ("350 мс") } } };
}

const PageCase pageCases[] = {
    { "NoiseGate", 0, noiseGatePage }, { "Overdrive", 2, overdrivePage }, { "PreAmp", 3, preAmpPage },
    { "PowerAmp", 4, powerAmpPage },   { "Reverb", 5, reverbPage },       { "Delay", 6, delayPage },
};

// The control panel's own controls, as the everything-moved state must show them.
Shown controlPanel (QuorvaneAudioProcessor& p, TotalSettingsControl& panel, const StateBlock& s)
{
    return { { { "input gain", panel.inputGainSlider, s.processor.inputGain, [&p] { return p.inputGain.load(); } },
               { "output gain", panel.outputGainSlider, s.processor.outputGain, [&p] { return p.outputGain.load(); } } },
             {},
             { { "input gain readout", panel.inputGainLabel, "150 %" }, { "output gain readout", panel.outputGainLabel, "60 %" } } };
}

// A window open on a slot of a processor prepared for a stereo device, its construction's own
// reports delivered and forgotten.
struct OpenWindow
{
    explicit OpenWindow (int slot)
    {
        processor.prepareToPlay (44100.0, 512);
        processor.currentSlot = slot;
        editor = std::make_unique<QuorvaneAudioProcessorEditor> (processor);
        testing_support::pumpMessageLoop (30);
        processor.preparePending = false;
    }

    void load (const StateBlock& state)
    {
        const auto bytes = moved::bytesOf (state);
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
    }

    QuorvaneAudioProcessor processor;
    std::unique_ptr<QuorvaneAudioProcessorEditor> editor;
};

// Within 100 ms of the load every control shows the loaded value; then a move of one percent of
// each knob's range writes the loaded value plus that step.
void expectShownAndSteppedFrom (const Shown& shown)
{
    for (const auto& k : shown.knobs)
        EXPECT_EQ (k.knob.getValue(), k.loaded) << k.name;
    for (const auto& s : shown.switches)
        EXPECT_EQ (s.button.state, s.loaded) << s.name;
    for (const auto& t : shown.texts)
        EXPECT_EQ (textOf (t.control), t.loaded) << t.name;

    for (const auto& k : shown.knobs)
    {
        const auto step = 0.01 * (k.knob.getMaximum() - k.knob.getMinimum());
        k.knob.setValue (k.loaded + step, juce::sendNotificationSync);
        EXPECT_NEAR (k.field(), k.loaded + step, juce::jmax (k.tolerance, 1.0e-3 * step)) << k.name;
    }
}

class StateLoadOnScreen : public ::testing::TestWithParam<PageCase>
{
};
} // namespace

TEST_P (StateLoadOnScreen, PanelAndOpenPageShowTheLoadedValuesAndStepFromThem)
{
    const auto& page = GetParam();
    OpenWindow window (page.slot);
    const auto state = everythingMovedOn (page.slot);
    window.load (state);
    testing_support::pumpMessageLoop (50);

    auto& panel = window.editor->controlPanel;
    EXPECT_EQ (window.editor->getShownSlot(), page.slot);
    EXPECT_EQ (panel.inputBox.getText(), utf8 ("Вход 0"));
    EXPECT_EQ (panel.outputBox.getText(), utf8 ("Выход 1"));
    EXPECT_FALSE (window.processor.preparePending.load()) << "showing a load prepares nothing again";

    expectShownAndSteppedFrom (page.shown (window.processor, state));
    expectShownAndSteppedFrom (controlPanel (window.processor, panel, state));
}

INSTANTIATE_TEST_SUITE_P (EveryPage, StateLoadOnScreen, ::testing::ValuesIn (pageCases),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

// A load that names another page shows it straight away, with its loaded values.
TEST (StateLoadOnScreenPage, ALoadNamingAnotherPageOpensItAtOnce)
{
    OpenWindow window (0);
    const auto state = everythingMovedOn (5);
    window.load (state);

    EXPECT_EQ (window.editor->getShownSlot(), 5);
    auto& reverb = moduleIn<SimpleReverb> (window.processor, 5);
    EXPECT_EQ (reverb.mixSlider.getParentComponent(), window.editor.get());
    EXPECT_EQ (moduleIn<simpleNoiseGate> (window.processor, 0).holdSlider.getParentComponent(), nullptr);
    EXPECT_EQ (reverb.roomSlider.getValue(), (double) state.reverb.roomSize);
}

// With all input channels chosen the output box offers and shows its one item; the output
// choice stored beside it stays as loaded, and a later save gives the loaded bytes back.
TEST (StateLoadOnScreenPanel, AllInputChannelsShowTheirOneOutputItemAndKeepTheStoredOutput)
{
    OpenWindow window (0);
    auto state = moved::stateMadeBy (moved::processorFields);
    state.processor.currentSlot = 0;
    state.processor.inputChannel = -1;
    state.processor.outputChannel = 0;
    window.load (state);
    testing_support::pumpMessageLoop (50);

    auto& panel = window.editor->controlPanel;
    EXPECT_EQ (panel.inputBox.getText(), utf8 ("Все каналы"));
    EXPECT_EQ (panel.outputBox.getNumItems(), 1);
    EXPECT_EQ (panel.outputBox.getText(), utf8 ("Все каналы"));

    juce::MemoryBlock saved;
    window.processor.getStateInformation (saved);
    EXPECT_EQ (saved, moved::bytesOf (state));
}
