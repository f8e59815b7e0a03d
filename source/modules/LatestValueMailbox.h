#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// Hands the most recent value from one writer thread to one reader thread without locks:
// a triple buffer. Each side owns one slot; the third sits in the middle and is swapped
// atomically, so the reader never sees a slot the writer is filling. Values the reader has
// not taken yet are replaced by newer ones (only the latest counts).
//
// The reader never copies or destroys a value: it works on its own slot in place, so a value
// type that owns memory (juce::File, juce::String) is only ever released on the writer's side.
// (A reader may move memory out of its slot to hand it on; whoever takes it then frees it.)
template <typename Value>
class LatestValueMailbox
{
public:
    LatestValueMailbox() = default;

    // Writer side: stores a new value and offers it to the reader.
    void publish (const Value& value)
    {
        slots[(std::size_t) writerSlot] = value;
        offerWritten();
    }

    void publish (Value&& value)
    {
        slots[(std::size_t) writerSlot] = std::move (value);
        offerWritten();
    }

    // Reader side: switches to the newest published value if there is one; returns whether it did.
    bool takeLatest() noexcept
    {
        if ((middle.load (std::memory_order_relaxed) & freshBit) == 0)
            return false;

        const int previousMiddle = middle.exchange (readerSlot, std::memory_order_acq_rel);
        readerSlot = previousMiddle & slotMask;
        return true;
    }

    // Reader side: the value last taken (a default value before anything was published).
    const Value& current() const noexcept { return slots[(std::size_t) readerSlot]; }
    Value& current() noexcept { return slots[(std::size_t) readerSlot]; }

private:
    void offerWritten() noexcept
    {
        const int previousMiddle = middle.exchange (writerSlot | freshBit, std::memory_order_acq_rel);
        writerSlot = previousMiddle & slotMask;
    }

    static constexpr int slotMask = 3;
    static constexpr int freshBit = 4;

    std::array<Value, 3> slots {};
    int writerSlot = 0;
    int readerSlot = 1;
    std::atomic<int> middle { 2 };

    LatestValueMailbox (const LatestValueMailbox&) = delete;
    LatestValueMailbox& operator= (const LatestValueMailbox&) = delete;
};
