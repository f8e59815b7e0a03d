#include "core/StateBlock.h"

#include <algorithm>
#include <cstring>

namespace
{
class Writer
{
public:
    explicit Writer (juce::MemoryBlock& dest) : out (dest, true) {}

    void int32 (std::int32_t v) { out.writeInt (v); }
    void float32 (float v) { out.writeFloat (v); }
    void flag (bool v) { out.writeByte (v ? 1 : 0); }
    void bytes (const void* data, size_t n) { out.write (data, n); }

private:
    juce::MemoryOutputStream out; // trims the memory block to the written end when destroyed
};

// Reads fields in order as far as the data goes: a field cut short takes the bytes that remain
// as its lowest-order bytes and keeps the rest of its value.
class Reader
{
public:
    Reader (const std::uint8_t* d, size_t n) : data (d), size (n) {}

    size_t remaining() const { return size - position; }

    void int32 (std::int32_t& v)
    {
        auto raw = (std::uint32_t) v;
        littleEndian (raw);
        v = (std::int32_t) raw;
    }

    void float32 (float& v)
    {
        std::uint32_t raw;
        std::memcpy (&raw, &v, sizeof (raw));
        littleEndian (raw);
        std::memcpy (&v, &raw, sizeof (raw));
    }

    void flag (bool& v)
    {
        if (remaining() > 0)
            v = data[position++] != 0;
    }

    // Overwrites as many leading bytes of dest as remain, at most n.
    void bytes (void* dest, size_t n)
    {
        const auto k = juce::jmin (n, remaining());
        std::memcpy (dest, data + position, k);
        position += k;
    }

    // Up to n bytes as UTF-8 text, ending at the first zero byte if any.
    juce::String text (size_t n)
    {
        const auto k = juce::jmin (n, remaining());
        const auto* start = reinterpret_cast<const char*> (data + position);
        position += k;
        const auto length = (size_t) (std::find (start, start + k, '\0') - start);

        // Bytes that are not UTF-8 cannot name a file the program could save back: no path.
        if (! juce::CharPointer_UTF8::isValidString (start, (int) length))
            return {};

        return juce::String::fromUTF8 (start, (int) length);
    }

private:
    void littleEndian (std::uint32_t& v)
    {
        std::uint8_t b[4] = { (std::uint8_t) v, (std::uint8_t) (v >> 8), (std::uint8_t) (v >> 16), (std::uint8_t) (v >> 24) };
        bytes (b, 4);
        v = (std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16) | ((std::uint32_t) b[3] << 24);
    }

    const std::uint8_t* data;
    size_t size;
    size_t position = 0;
};

void putFloat (std::uint8_t* dest, float v)
{
    std::uint32_t raw;
    std::memcpy (&raw, &v, sizeof (raw));
    for (int i = 0; i < 4; ++i)
        dest[i] = (std::uint8_t) (raw >> (8 * i));
}
} // namespace

StateBlock::PreAmpRecord StateBlock::defaultPreAmpRecord()
{
    PreAmpRecord record {};
    const float values[] = { 0.5f, 1250.0f, 600.0f, 0.77f, 0.325f, 0.7f, 0.85f, 1.0f };
    for (size_t i = 0; i < 8; ++i)
        putFloat (record.data() + 4 * i, values[i]);
    record[32] = 0; // bypassed
    record[33] = 1; // second stage
    return record;
}

void StateBlock::write (juce::MemoryBlock& dest) const
{
    Writer w (dest);
    w.int32 (tag);
    w.float32 (processor.inputGain);
    w.float32 (processor.outputGain);
    w.int32 (processor.currentSlot);
    w.int32 (processor.inputChannel);
    w.int32 (processor.outputChannel);

    w.float32 (noiseGate.threshold);
    w.flag (noiseGate.bypassed);
    w.float32 (noiseGate.holdSeconds);

    w.float32 (overdrive.drive);
    w.float32 (overdrive.tone);
    w.flag (overdrive.bypassed);

    w.bytes (preAmp.data(), preAmp.size());

    w.int32 (powerAmp.irLengthSamples);
    w.int32 (powerAmp.selectedCab);
    if (powerAmp.selectedCab == -1)
    {
        const auto utf8 = powerAmp.userIrPath.toUTF8();
        const auto n = (std::uint32_t) utf8.sizeInBytes() - 1;
        w.int32 ((std::int32_t) n);
        w.bytes (utf8.getAddress(), n);
    }
    w.flag (powerAmp.filtersOn);
    w.float32 (powerAmp.lowCutHz);
    w.float32 (powerAmp.highCutHz);
    w.flag (powerAmp.bypassed);

    w.flag (reverb.bypassed);
    w.float32 (reverb.roomSize);
    w.float32 (reverb.wetLevel);

    w.flag (delay.bypassed);
    w.float32 (delay.delayMs);
    w.float32 (delay.feedback);
    w.float32 (delay.dryLevel);
}

bool StateBlock::read (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 4)
        return false;

    Reader r (static_cast<const std::uint8_t*> (data), sizeInBytes);
    std::int32_t firstWord = 0;
    r.int32 (firstWord);
    if (firstWord != tag)
        return false;

    r.float32 (processor.inputGain);
    r.float32 (processor.outputGain);
    r.int32 (processor.currentSlot);
    r.int32 (processor.inputChannel);
    r.int32 (processor.outputChannel);

    r.float32 (noiseGate.threshold);
    r.flag (noiseGate.bypassed);
    r.float32 (noiseGate.holdSeconds);

    r.float32 (overdrive.drive);
    r.float32 (overdrive.tone);
    r.flag (overdrive.bypassed);

    r.bytes (preAmp.data(), preAmp.size());

    r.int32 (powerAmp.irLengthSamples);
    r.int32 (powerAmp.selectedCab);
    if (powerAmp.selectedCab == -1)
    {
        if (r.remaining() >= 4)
        {
            std::int32_t n = 0;
            r.int32 (n);
            // Never more than the bytes that remain, whatever length the block claims.
            powerAmp.userIrPath = r.text ((size_t) (std::uint32_t) n);
        }
        else
        {
            std::uint8_t rest[4];
            r.bytes (rest, sizeof (rest));
            powerAmp.userIrPath = {};
        }
    }
    r.flag (powerAmp.filtersOn);
    r.float32 (powerAmp.lowCutHz);
    r.float32 (powerAmp.highCutHz);
    bool storedPowerAmpBypass = false;
    r.flag (storedPowerAmpBypass);
    powerAmp.bypassed = false; // the power amplifier always plays, whatever the block says

    r.flag (reverb.bypassed);
    r.float32 (reverb.roomSize);
    r.float32 (reverb.wetLevel);

    r.flag (delay.bypassed);
    r.float32 (delay.delayMs);
    r.float32 (delay.feedback);
    r.float32 (delay.dryLevel);
    return true;
}
