#include "modules/FftScratchArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace
{
thread_local FftScratchArena* arenaOnThisThread = nullptr;
thread_local std::size_t slotsLookedAt = 0;

constexpr std::size_t roundUp (std::size_t n) noexcept
{
    return (n + FftScratchArena::alignment - 1) & ~(FftScratchArena::alignment - 1);
}

// The address space every arena lives in: slot i is the maxCapacityInBytes from
// start + i * maxCapacityInBytes. Reserved whole (no memory behind it) when the first arena is
// made and kept for the life of the process; an arena makes its own slot's pages usable and
// gives them back when it goes.
constexpr int maxArenas = 256;
constexpr std::size_t slotBytes = FftScratchArena::maxCapacityInBytes;
constexpr std::size_t reservedBytes = (std::size_t) maxArenas * slotBytes;

// Written once, by the first arena's constructor (release), read by every release (acquire):
// nullptr until then, or for good if the reservation failed.
std::atomic<unsigned char*> reservedStart { nullptr };

// Which arena holds each slot: claimed with compare-exchange when an arena is made, cleared
// (release) when it is destroyed, or set to retiredSlot() (release) when it is destroyed with
// blocks still out; read lock-free (acquire) by every release.
std::atomic<FftScratchArena*> arenaInSlot[maxArenas] {};

// What a retired slot holds: not null, so no arena claims the slot again, and no arena, so a
// release leaves the block alone. Only ever compared, never used as an arena.
unsigned char retiredSlotMarker;
FftScratchArena* retiredSlot() noexcept { return reinterpret_cast<FftScratchArena*> (&retiredSlotMarker); }

unsigned char* reservation()
{
    static unsigned char* const start = [] {
        void* area = mmap (nullptr, reservedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        auto* first = area == MAP_FAILED ? nullptr : static_cast<unsigned char*> (area);
        reservedStart.store (first, std::memory_order_release);
        return first;
    }();
    return start;
}

// The slot a block lies in, or -1 for a block outside the reservation: the system's.
int slotOf (const void* block) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t> (block);
    const auto start = reinterpret_cast<std::uintptr_t> (reservedStart.load (std::memory_order_acquire));
    if (start == 0 || address < start || address - start >= reservedBytes)
        return -1;
    return (int) ((address - start) / slotBytes);
}
} // namespace

FftScratchArena::FftScratchArena (std::size_t capacity)
    : capacityInBytes (std::min (roundUp (capacity), maxCapacityInBytes))
{
    // With no reservation or no slot free the arena serves nothing: FFTW then allocates as if it
    // were not there, and the allocation tests say so.
    auto* start = reservation();
    if (start == nullptr)
        return;

    for (int i = 0; i < maxArenas && slot < 0; ++i)
    {
        FftScratchArena* empty = nullptr;
        if (arenaInSlot[i].compare_exchange_strong (empty, this))
            slot = i;
    }
    if (slot < 0)
        return;

    auto* first = start + (std::size_t) slot * slotBytes;
    if (capacityInBytes > 0 && mprotect (first, capacityInBytes, PROT_READ | PROT_WRITE) != 0)
    {
        arenaInSlot[slot].store (nullptr, std::memory_order_release);
        slot = -1;
        return;
    }
    base = first;
}

FftScratchArena::~FftScratchArena()
{
    if (slot < 0)
        return;

    // The pages go back to the system and the slot is closed again, before another arena may
    // take it: a stray use of this arena's memory now faults instead of reading another's.
    if (base != nullptr)
        mmap (base, slotBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
    // With blocks still out the slot is never handed on (see the header): their late release
    // must find no arena there, not the next one's blocks at the same addresses.
    arenaInSlot[slot].store (numBlocks > 0 ? retiredSlot() : nullptr, std::memory_order_release);
}

FftScratchArena::Scope::Scope (FftScratchArena& arena) noexcept : previous (arenaOnThisThread)
{
    arenaOnThisThread = &arena;
}

FftScratchArena::Scope::~Scope() { arenaOnThisThread = previous; }

void* FftScratchArena::allocate (std::size_t size) noexcept
{
    const auto needed = roundUp (size == 0 ? 1 : size);
    if (base == nullptr || numBlocks == maxBlocks || needed > capacityInBytes - top)
        return nullptr;

    blocks[(std::size_t) numBlocks++] = { top, false };
    auto* block = base + top;
    top += needed;
    return block;
}

void FftScratchArena::release (const void* block) noexcept
{
    const auto offset = (std::size_t) (static_cast<const unsigned char*> (block) - base);
    for (int i = numBlocks; --i >= 0;)
    {
        if (blocks[(std::size_t) i].offset == offset && ! blocks[(std::size_t) i].freed)
        {
            blocks[(std::size_t) i].freed = true;
            break;
        }
    }

    while (numBlocks > 0 && blocks[(std::size_t) numBlocks - 1].freed)
        top = blocks[(std::size_t) --numBlocks].offset;
}

void* FftScratchArena::allocateForFftw (std::size_t size)
{
    if (auto* arena = arenaOnThisThread)
        if (auto* block = arena->allocate (size))
            return block;

    void* systemBlock = nullptr;
    if (posix_memalign (&systemBlock, alignment, size == 0 ? 1 : size) != 0)
        std::abort(); // as FFTW itself does when memory runs out
    return systemBlock;
}

void FftScratchArena::releaseForFftw (void* block) noexcept
{
    if (block == nullptr)
        return;

    const int blockSlot = slotOf (block);
    if (blockSlot < 0)
    {
        // Not an arena's: a plain block from the system, ours or FFTW's own.
        std::free (block);
        return;
    }

    ++slotsLookedAt;
    auto* arena = arenaInSlot[blockSlot].load (std::memory_order_acquire);
    if (arena != nullptr && arena != retiredSlot())
        arena->release (block);
}

std::size_t FftScratchArena::slotsLookedAtOnThisThread() noexcept { return slotsLookedAt; }

//==============================================================================
// FFTW's own allocation functions, replaced. Everything FFTW allocates for itself (plans,
// twiddle tables, scratch) comes through here and goes back through fftwf_ifree; memory that a
// caller gets from fftwf_malloc takes other functions and is not affected. The library is built
// with hidden visibility; these must be seen by the dynamic linker to take FFTW's place.
#define FFTW_REPLACEMENT extern "C" __attribute__ ((visibility ("default")))
FFTW_REPLACEMENT void* fftwf_malloc_plain (std::size_t size);
FFTW_REPLACEMENT void fftwf_ifree (void* block);
FFTW_REPLACEMENT void fftwf_ifree0 (void* block);

FFTW_REPLACEMENT void* fftwf_malloc_plain (std::size_t size) { return FftScratchArena::allocateForFftw (size); }
FFTW_REPLACEMENT void fftwf_ifree (void* block) { FftScratchArena::releaseForFftw (block); }
FFTW_REPLACEMENT void fftwf_ifree0 (void* block) { FftScratchArena::releaseForFftw (block); }
#undef FFTW_REPLACEMENT
