/*
 * Tests for the processor's saved state, a little-endian byte block that starts with an integer
 * tag. Four-byte ints and floats and one-byte flags follow at fixed offsets, grouped by module.
 * When the power amp's selectedCab is -1, a length and UTF-8 path are written at 86 and every
 * later field moves back by 4 plus the path's byte count. The tests read the bytes through small
 * helpers and build broken blocks by overwriting or cutting saved ones. They then check what a
 * load keeps, clamps or rejects, and that a load followed by a save gives back the same bytes.
 */
#include "core/QuorvaneAudioProcessor.h"
#include "core/StateBlock.h"
#include "modules/DrevanPowerAmp.h"
#include "modules/VelmoraHiGainPreAmp.h"
#include "support/ImpulseFiles.h"
#include "support/SavedState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Copies the block's bytes so the tests can index and change them freely.
std::vector<std::uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    auto* p = static_cast<const std::uint8_t*> (block.getData());
    return { p, p + block.getSize() };
}

// Assembles four bytes, lowest first, into a signed int; for example, the bytes 0xff 0xff 0xff
// 0xff give -1.
std::int32_t intAt (const std::vector<std::uint8_t>& b, size_t offset)
{
    return (std::int32_t) ((std::uint32_t) b[offset] | ((std::uint32_t) b[offset + 1] << 8)
                           | ((std::uint32_t) b[offset + 2] << 16) | ((std::uint32_t) b[offset + 3] << 24));
}

float floatAt (const std::vector<std::uint8_t>& b, size_t offset)
{
    // The float is rebuilt from the integer's bits with memcpy rather than a pointer cast, which
    // keeps the type punning well defined.
    const auto raw = (std::uint32_t) intAt (b, offset);
    float f;
    std::memcpy (&f, &raw, 4);
    return f;
}

using testing_support::saved;
} // namespace

TEST (StateBlock, NewProcessorWritesTheDefaultBlockAtItsOffsets)
{
    QuorvaneAudioProcessor processor;
    const auto b = bytesOf (saved (processor));
    // 118 bytes is the length when selectedCab is 0, so no path field is written.
    ASSERT_EQ (b.size(), 118u);

    EXPECT_EQ (intAt (b, 0), 228);
    EXPECT_EQ (floatAt (b, 4), 1.0f);
    EXPECT_EQ (floatAt (b, 8), 1.0f);
    EXPECT_EQ (intAt (b, 12), 0);
    EXPECT_EQ (intAt (b, 16), 1);
    EXPECT_EQ (intAt (b, 20), -1);

    struct FloatField { size_t offset; float value; };
    // With cabinet 0, the flag at 86 is followed by floats at 87 and 91, and the power amp's
    // bypass flag sits at 95.
    for (auto f : { FloatField { 24, 0.0006f }, { 29, 0.1f }, { 33, 0.2f }, { 37, 25.0f },
                    { 42, 0.5f }, { 46, 1250.0f }, { 50, 600.0f }, { 54, 0.77f }, { 58, 0.325f },
                    { 62, 0.7f }, { 66, 0.85f }, { 70, 1.0f }, { 87, 300.0f }, { 91, 6000.0f },
                    { 97, 0.5f }, { 101, 0.33f }, { 106, 200.0f }, { 110, 0.7f }, { 114, 0.7f } })
        EXPECT_EQ (floatAt (b, f.offset), f.value) << "offset " << f.offset;

    struct FlagField { size_t offset; std::uint8_t value; };
    for (auto f : { FlagField { 28, 0 }, { 41, 0 }, { 74, 0 }, { 75, 1 }, { 86, 0 }, { 95, 0 }, { 96, 1 }, { 105, 1 } })
        EXPECT_EQ (b[f.offset], f.value) << "offset " << f.offset;

    // The power amp's IR length and selected cabinet, which decides whether a path is written at
    // 86.
    EXPECT_EQ (intAt (b, 78), 1024);
    EXPECT_EQ (intAt (b, 82), 0);
}

TEST (StateBlock, AppendsAfterWhatTheMemoryBlockHolds)
{
    QuorvaneAudioProcessor processor;
    // The three bytes already in the block stay in front, so the saved state begins at offset 3
    // and the total is 3 + 118.
    juce::MemoryBlock block ("abc", 3);
    processor.getStateInformation (block);
    ASSERT_EQ (block.getSize(), 121u);
    EXPECT_EQ (std::memcmp (block.getData(), "abc", 3), 0);
}

TEST (StateBlock, ProcessorFieldsSurviveASaveAndLoad)
{
    QuorvaneAudioProcessor source;
    source.inputGain = 1.5f;
    source.outputGain = 0.25f;
    source.currentSlot = 4;
    source.inputChannel = -1;
    source.outputChannel = 0;
    const auto block = saved (source);

    QuorvaneAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (target.inputGain.load(), 1.5f);
    EXPECT_EQ (target.outputGain.load(), 0.25f);
    EXPECT_EQ (target.currentSlot, 4);
    EXPECT_EQ (target.inputChannel.load(), -1);
    EXPECT_EQ (target.outputChannel.load(), 0);
    // Comparing whole blocks covers every field, including fields that this test never set.
    EXPECT_EQ (saved (target), block) << "a load followed by a save gives the same bytes";
}

TEST (StateBlock, IgnoresShortOrUntaggedData)
{
    QuorvaneAudioProcessor processor;
    processor.inputGain = 0.5f;
    const auto before = saved (processor);

    // The tag alone, with no field after it, must change nothing.
    const std::uint8_t fourBytes[] = { 228, 0, 0, 0 };
    // The same tag value with its bytes in big-endian order does not read as the tag.
    const std::uint8_t bigEndianTag[] = { 0, 0, 0, 228, 0, 0, 0, 0 };
    processor.setStateInformation (fourBytes, sizeof (fourBytes));
    processor.setStateInformation (bigEndianTag, sizeof (bigEndianTag));
    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (saved (processor), before);
}

TEST (StateBlock, AFieldCutShortTakesTheBytesThatRemainAsItsLowestOrderBytes)
{
    QuorvaneAudioProcessor processor;
    processor.inputGain = 1.0f; // 0x3f800000
    // After the tag only one byte of the input gain remains.
    const std::uint8_t fiveBytes[] = { 228, 0, 0, 0, 0x01 };
    processor.setStateInformation (fiveBytes, sizeof (fiveBytes));

    std::uint32_t raw;
    const float gain = processor.inputGain.load();
    std::memcpy (&raw, &gain, 4);
    // The remaining byte 0x01 replaces only the lowest byte of 0x3f800000, and the upper three
    // bytes keep their old value; the output gain, which has no bytes at all, stays as it was.
    EXPECT_EQ (raw, 0x3f800001u);
    EXPECT_EQ (processor.outputGain.load(), 1.0f);
}

TEST (StateBlock, UserImpulsePathShiftsTheFieldsBehindIt)
{
    StateBlock state;
    state.powerAmp.selectedCab = -1;
    state.powerAmp.userIrPath = juce::String::fromUTF8 ("/home/гитара/cab.wav");
    state.powerAmp.highCutHz = 4321.0f;
    state.delay.dryLevel = 0.125f;

    juce::MemoryBlock block;
    state.write (block);
    const auto b = bytesOf (block);
    const auto n = (size_t) state.powerAmp.userIrPath.getNumBytesAsUTF8();
    ASSERT_EQ (n, 26u) << "six Cyrillic letters take two bytes each";
    // The 118 bytes, plus the 4-byte length, plus the path: the high cut that would sit at 91
    // moves to 95 + n.
    ASSERT_EQ (b.size(), 122u + n);
    EXPECT_EQ (intAt (b, 86), (std::int32_t) n);
    EXPECT_EQ (floatAt (b, 91 + 4 + n), 4321.0f);

    StateBlock loaded;
    ASSERT_TRUE (loaded.read (block.getData(), block.getSize()));
    EXPECT_EQ (loaded.powerAmp.userIrPath, state.powerAmp.userIrPath);
    EXPECT_EQ (loaded.powerAmp.highCutHz, 4321.0f);
    EXPECT_EQ (loaded.delay.dryLevel, 0.125f);
}

TEST (StateBlock, PathCutShortOrMissingLeavesWhatTheDataHolds)
{
    StateBlock state;
    state.powerAmp.selectedCab = -1;
    state.powerAmp.userIrPath = "/tmp/a-long-impulse-name.wav";
    juce::MemoryBlock block;
    state.write (block);

    // Data ending right after selectedCab: an empty path, every later field kept.
    StateBlock endsAfterCab;
    endsAfterCab.powerAmp.userIrPath = "/old.wav";
    endsAfterCab.powerAmp.lowCutHz = 123.0f;
    // Reading exactly 86 bytes stops before the length field; the path is then cleared, while
    // lowCutHz keeps the value set above.
    ASSERT_TRUE (endsAfterCab.read (block.getData(), 86));
    EXPECT_EQ (endsAfterCab.powerAmp.selectedCab, -1);
    EXPECT_TRUE (endsAfterCab.powerAmp.userIrPath.isEmpty());
    EXPECT_EQ (endsAfterCab.powerAmp.lowCutHz, 123.0f);

    // A length that claims more than remains takes only what remains.
    StateBlock cutInsidePath;
    // The length field claims the whole path, but only 8 path bytes follow, so only those 8
    // characters are read.
    ASSERT_TRUE (cutInsidePath.read (block.getData(), 86 + 4 + 8));
    EXPECT_EQ (cutInsidePath.powerAmp.userIrPath, "/tmp/a-l");

    // A zero byte ends the text.
    auto bytes = bytesOf (block);
    // Setting path byte 4, the second slash, to zero makes the text end there, which leaves
    // "/tmp".
    bytes[86 + 4 + 4] = 0;
    StateBlock zeroInside;
    ASSERT_TRUE (zeroInside.read (bytes.data(), bytes.size()));
    EXPECT_EQ (zeroInside.powerAmp.userIrPath, "/tmp");
}

TEST (StateBlock, PowerAmpIsNeverLoadedBypassed)
{
    StateBlock state;
    juce::MemoryBlock block;
    state.write (block);
    auto bytes = bytesOf (block);
    // With cabinet 0, offset 95 holds the power amp's bypass flag; setting it to 1 must still load
    // as not bypassed.
    bytes[95] = 1;

    StateBlock loaded;
    loaded.powerAmp.bypassed = true;
    ASSERT_TRUE (loaded.read (bytes.data(), bytes.size()));
    EXPECT_FALSE (loaded.powerAmp.bypassed);
}

TEST (StateBlock, AnyBytesAfterTheTagLoadWithoutHarm)
{
    QuorvaneAudioProcessor processor;
    juce::Random random (7);
    for (int trial = 0; trial < 500; ++trial)
    {
        // Each trial has between 5 and 204 bytes, so there is always at least one byte after the
        // tag.
        std::vector<std::uint8_t> data ((size_t) random.nextInt (200) + 5);
        for (auto& byte : data)
            byte = (std::uint8_t) random.nextInt (256);
        data[0] = 228;
        data[1] = data[2] = data[3] = 0;
        if (trial % 2 == 0 && data.size() > 86)
            data[82] = data[83] = data[84] = data[85] = 0xff; // a user path with a random length

        processor.setStateInformation (data.data(), (int) data.size());
        // The check covers the audio path as well as the load: after preparing, one block of a
        // sine wave must come out finite on both channels.
        processor.prepareToPlay (44100.0, 64);

        juce::AudioBuffer<float> block (2, 64);
        for (int i = 0; i < 64; ++i)
            block.setSample (0, i, 0.3f * std::sin (0.2f * (float) i)), block.setSample (1, i, block.getSample (0, i));
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (ch, i))) << "trial " << trial;
    }
}

TEST (StateBlock, PreAmpSettingsTravelInTheirRecord)
{
    QuorvaneAudioProcessor source;
    // Module 3 is the preamp; its record starts at offset 42.
    auto* preAmp = dynamic_cast<VelmoraHiGainPreAmp*> (source.getModule (3));
    ASSERT_NE (preAmp, nullptr);
    auto record = preAmp->getPreAmpState();
    record.gain = 0.9f;
    record.master = 1.5f;
    record.secondStage = 0;
    record.bypassed = 1;
    preAmp->setPreAmpState (record);

    const auto b = bytesOf (saved (source));
    // Eight floats run from 42 to 73, gain first and master last at 70; bytes 74 and 75 then hold
    // the bypass and second-stage flags.
    EXPECT_EQ (floatAt (b, 42), 0.9f);
    EXPECT_EQ (floatAt (b, 70), 1.5f);
    EXPECT_EQ (b[74], 1);
    EXPECT_EQ (b[75], 0);

    QuorvaneAudioProcessor target;
    target.setStateInformation (b.data(), (int) b.size());
    const auto loaded = dynamic_cast<VelmoraHiGainPreAmp*> (target.getModule (3))->getPreAmpState();
    EXPECT_EQ (loaded.gain, 0.9f);
    EXPECT_EQ (loaded.master, 1.5f);
    EXPECT_EQ (loaded.secondStage, 0);
    EXPECT_TRUE (target.getModule (3)->bypassed.load());
}

TEST (StateBlock, ARecordCutShortKeepsThePreAmpValuesItDoesNotCover)
{
    QuorvaneAudioProcessor processor;
    auto* preAmp = dynamic_cast<VelmoraHiGainPreAmp*> (processor.getModule (3));
    auto record = preAmp->getPreAmpState();
    record.master = 0.25f;
    preAmp->setPreAmpState (record);

    QuorvaneAudioProcessor fresh;
    auto b = bytesOf (saved (fresh));
    // The block is cut at 50, after the gain at 42 and the float at 46; the master at 70 lies
    // beyond it and so keeps the 0.25 set above.
    b.resize (42 + 8); // the block ends after the record's second field
    const float newGain = 0.125f;
    std::memcpy (b.data() + 42, &newGain, 4);
    processor.setStateInformation (b.data(), (int) b.size());

    const auto loaded = preAmp->getPreAmpState();
    EXPECT_EQ (loaded.gain, 0.125f);
    EXPECT_EQ (loaded.master, 0.25f);
}

TEST (StateBlock, NonFiniteSettingsKeepWhatWasHeld)
{
    QuorvaneAudioProcessor processor;
    auto b = bytesOf (saved (processor));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN input gain and an infinite preamp gain must both leave the values already held, 1.0
    // and 0.5.
    std::memcpy (b.data() + 4, &nan, 4);  // input gain
    std::memcpy (b.data() + 42, &inf, 4); // preamp gain
    processor.setStateInformation (b.data(), (int) b.size());

    EXPECT_EQ (processor.inputGain.load(), 1.0f);

    const float huge = 1.0e30f;
    std::memcpy (b.data() + 8, &huge, 4); // output gain
    processor.setStateInformation (b.data(), (int) b.size());
    // 1.0e30 is not rejected but clamped to 2.0; the preamp gain checked next still reads infinity
    // from the block, so it stays at 0.5.
    EXPECT_EQ (processor.outputGain.load(), 2.0f) << "held to the knob's range";
    EXPECT_EQ (dynamic_cast<VelmoraHiGainPreAmp*> (processor.getModule (3))->getPreAmpState().gain, 0.5f);
}

TEST (StateBlock, PowerAmpSettingsAndUserPathTravelAndShiftTheRest)
{
    QuorvaneAudioProcessor source;
    auto* powerAmp = dynamic_cast<DrevanPowerAmp*> (source.getModule (4));
    ASSERT_NE (powerAmp, nullptr);
    // The IR length and the -1 cabinet are written at 78 and 82, which puts the path and
    // everything behind it at shifted offsets.
    powerAmp->irLengthSamples = 2048;
    powerAmp->selectedCab = -1;
    // A file that is there: a load that names a missing one falls back to cabinet 0 at once.
    testing_support::TemporaryFolder folder;
    powerAmp->userIrPath = testing_support::writeWav (folder.file (juce::String::fromUTF8 ("кабинет.wav")),
                                                      testing_support::makeDecayingNoise (1, 512, 3));
    powerAmp->filtersOn = true;
    powerAmp->lowCutHz = 120.0f;
    powerAmp->highCutHz = 4500.0f;

    const auto b = bytesOf (saved (source));
    // The path is saved as a full path name, so n is counted on that string.
    const auto n = (size_t) powerAmp->userIrPath.getFullPathName().getNumBytesAsUTF8();
    ASSERT_EQ (b.size(), 122u + n);
    EXPECT_EQ (intAt (b, 78), 2048);
    EXPECT_EQ (intAt (b, 82), -1);
    EXPECT_EQ (intAt (b, 86), (std::int32_t) n);
    // The filters flag moves from 86 to 90 + n, and the low cut moves from 87 to 91 + n.
    EXPECT_EQ (b[90 + n], 1);
    EXPECT_EQ (floatAt (b, 91 + n), 120.0f);

    QuorvaneAudioProcessor target;
    auto* loaded = dynamic_cast<DrevanPowerAmp*> (target.getModule (4));
    // Setting the target bypassed first shows that the load clears it.
    loaded->bypassed = true;
    target.setStateInformation (b.data(), (int) b.size());
    EXPECT_EQ (loaded->irLengthSamples.load(), 2048);
    EXPECT_EQ (loaded->selectedCab.load(), -1);
    EXPECT_EQ (loaded->userIrPath, powerAmp->userIrPath);
    EXPECT_TRUE (loaded->filtersOn.load());
    EXPECT_EQ (loaded->highCutHz.load(), 4500.0f);
    EXPECT_FALSE (loaded->bypassed.load());
}

TEST (StateBlock, APathThatIsNotAFullPathNamesNoFile)
{
    StateBlock state;
    state.powerAmp.selectedCab = -1;
    state.powerAmp.userIrPath = "relative/cab.wav";
    juce::MemoryBlock block;
    state.write (block);

    QuorvaneAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());
    // The path is still read, but since it is not a full path, the power amp ends up with an empty
    // juce::File.
    EXPECT_EQ (dynamic_cast<DrevanPowerAmp*> (processor.getModule (4))->userIrPath, juce::File());
}

TEST (StateBlock, PreAmpSettingsFromADamagedBlockComeIntoTheirKnobRanges)
{
    QuorvaneAudioProcessor processor;
    auto b = bytesOf (saved (processor));
    // Eight floats overwrite the preamp record from gain at 42 up to master at 70, each one
    // outside its knob's range.
    const float values[] = { -3.0f, -1.0e6f, 1.0e9f, -2.0f, 40.0f, 0.0f, -7.0f, 1.0e37f }; // gain .. master
    std::memcpy (b.data() + 42, values, sizeof (values));
    processor.setStateInformation (b.data(), (int) b.size());

    const auto loaded = dynamic_cast<VelmoraHiGainPreAmp*> (processor.getModule (3))->getPreAmpState();
    EXPECT_EQ (loaded.gain, (float) VelmoraHiGainPreAmp::gainMin);
    EXPECT_EQ (loaded.master, (float) VelmoraHiGainPreAmp::masterMax);
    EXPECT_EQ (loaded.preLpfHz, (float) VelmoraHiGainPreAmp::preLpfMinHz);
    EXPECT_EQ (loaded.preHpfHz, (float) VelmoraHiGainPreAmp::preHpfMaxHz);
    EXPECT_EQ (loaded.bassGain, (float) VelmoraHiGainPreAmp::bassMin);
    EXPECT_EQ (loaded.midGain, (float) VelmoraHiGainPreAmp::midMax);
    EXPECT_EQ (loaded.clarityGain, (float) VelmoraHiGainPreAmp::clarityMin);
    EXPECT_EQ (loaded.crackleGain, (float) VelmoraHiGainPreAmp::crackleMin);
}

TEST (StateBlock, APathThatIsNotUtf8NamesNoFile)
{
    StateBlock state;
    state.powerAmp.selectedCab = -1;
    state.powerAmp.userIrPath = "/tmp/ab.wav";
    juce::MemoryBlock block;
    state.write (block);
    auto bytes = bytesOf (block);
    // Path byte 5 is set to 0xff; the whole path is then dropped, and even the old path set below
    // does not survive.
    bytes[90 + 5] = 0xff; // not a UTF-8 byte anywhere

    StateBlock loaded;
    loaded.powerAmp.userIrPath = "/old.wav";
    ASSERT_TRUE (loaded.read (bytes.data(), bytes.size()));
    EXPECT_TRUE (loaded.powerAmp.userIrPath.isEmpty());
}

TEST (StateBlock, AHugePreAmpMasterReachesTheSpeakersHeldToItsKnob)
{
    for (float master : { 1.0e6f, 1.0e37f, std::numeric_limits<float>::max() })
    {
        SCOPED_TRACE (master);
        QuorvaneAudioProcessor processor;
        auto b = bytesOf (saved (processor));
        // The master at offset 70 is clamped to its knob's maximum on load, which keeps a 0.5 sine
        // below 4 and finite after the whole chain.
        std::memcpy (b.data() + 70, &master, 4);
        processor.setStateInformation (b.data(), (int) b.size());
        processor.prepareToPlay (44100.0, 512);

        juce::AudioBuffer<float> block (2, 512);
        for (int i = 0; i < 512; ++i)
            for (int ch = 0; ch < 2; ++ch)
                block.setSample (ch, i, 0.5f * std::sin (0.05f * (float) i));
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);

        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (0, i)) && std::abs (block.getSample (0, i)) < 4.0f) << "sample " << i;
    }
}

// Any non-zero flag byte reads as true; a save writes it back as 1.
TEST (StateBlock, AFlagByteOfTwoReadsAsTrue)
{
    const size_t flagOffsets[] = { 28, 41, 74, 75, 86, 96, 105 }; // every flag but the power amp's bypass

    QuorvaneAudioProcessor processor;
    auto b = bytesOf (saved (processor));
    for (auto offset : flagOffsets)
        b[offset] = 0;
    processor.setStateInformation (b.data(), (int) b.size());
    for (auto offset : flagOffsets)
        b[offset] = 2;
    processor.setStateInformation (b.data(), (int) b.size());

    const auto after = bytesOf (saved (processor));
    for (auto offset : flagOffsets)
        EXPECT_EQ (after[offset], 1) << "offset " << offset;

    auto* preAmp = processor.getModule (3);
    EXPECT_TRUE (preAmp->bypassed.load());
    EXPECT_TRUE (dynamic_cast<VelmoraHiGainPreAmp*> (preAmp)->secondStage.load());
    EXPECT_TRUE (dynamic_cast<DrevanPowerAmp*> (processor.getModule (4))->filtersOn.load());
}

// Every field away from its default, in range, travels through a load and a save unchanged,
// whether its module holds it live or the processor keeps it for a module not in the chain.
TEST (StateBlock, EveryFieldSurvivesALoadAndASave)
{
    StateBlock state;
    // Input gain, output gain, slot, input channel and output channel, in the order of the block's
    // first fields after the tag.
    state.processor = { 0.5f, 1.5f, 6, 0, 1 };
    state.noiseGate = { 0.0008f, true, 0.3f };
    state.overdrive = { 0.6f, 40.0f, true };
    PreAmpState preAmp { 0.7f, 1500.0f, 400.0f, 1.1f, 0.2f, 1.2f, 0.5f, 1.5f, 1, 0, {} };
    // The preamp part of the state is raw bytes, so a PreAmpState is copied into it field for
    // field.
    std::memcpy (state.preAmp.data(), &preAmp, sizeof (preAmp));
    state.powerAmp.irLengthSamples = 2000;
    state.powerAmp.selectedCab = 7;
    state.powerAmp.filtersOn = true;
    state.powerAmp.lowCutHz = 150.0f;
    state.powerAmp.highCutHz = 9000.0f;
    state.reverb = { false, 0.8f, 0.25f };
    state.delay = { false, 350.0f, 0.4f, 0.5f };
    juce::MemoryBlock block;
    state.write (block);

    QuorvaneAudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());
    // Saving the processor gives byte-for-byte the block that StateBlock wrote, so every value
    // came through the load and the save unchanged.
    EXPECT_EQ (saved (processor), block);
}
