#include "modules/FftScratchArena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace
{
thread_local FftScratchArena* arenaOnThisThread = nullptr;

constexpr std::size_t roundUp (std::size_t n) noexcept
{
    return (n + FftScratchArena::alignment - 1) & ~(FftScratchArena::alignment - 1);
}

// Every live arena, so that a block is recognised by its address on whichever thread FFTW frees
// it. Written when an arena is made or destroyed, read lock-free by every release.
constexpr int maxArenas = 256;
std::atomic<FftScratchArena*> liveArenas[maxArenas] {};
} // namespace

FftScratchArena::FftScratchArena (std::size_t capacity)
    : capacityInBytes (roundUp (capacity)), storage (new unsigned char[capacityInBytes + alignment])
{
    const auto address = reinterpret_cast<std::uintptr_t> (storage.get());
    base = storage.get() + (roundUp (address) - address);

    // With no slot free the arena serves nothing: FFTW then allocates as if it were not there,
    // and the allocation tests say so.
    for (auto& slot : liveArenas)
    {
        FftScratchArena* empty = nullptr;
        if (slot.compare_exchange_strong (empty, this))
        {
            registered = true;
            break;
        }
    }
}

FftScratchArena::~FftScratchArena()
{
    for (auto& slot : liveArenas)
    {
        FftScratchArena* self = this;
        if (slot.compare_exchange_strong (self, nullptr))
            break;
    }
}

FftScratchArena::Scope::Scope (FftScratchArena& arena) noexcept : previous (arenaOnThisThread)
{
    arenaOnThisThread = &arena;
}

FftScratchArena::Scope::~Scope() { arenaOnThisThread = previous; }

void* FftScratchArena::allocate (std::size_t size) noexcept
{
    const auto needed = roundUp (size == 0 ? 1 : size);
    if (! registered || numBlocks == maxBlocks || needed > capacityInBytes - top)
        return nullptr;

    blocks[(std::size_t) numBlocks++] = { top, false };
    auto* block = base + top;
    top += needed;
    return block;
}

bool FftScratchArena::holds (const void* block) const noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t> (block);
    const auto start = reinterpret_cast<std::uintptr_t> (base);
    return address >= start && address < start + capacityInBytes;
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

    if (auto* arena = arenaOnThisThread; arena != nullptr && arena->holds (block))
    {
        arena->release (block);
        return;
    }

    for (auto& slot : liveArenas)
    {
        if (auto* arena = slot.load (std::memory_order_acquire); arena != nullptr && arena->holds (block))
        {
            arena->release (block);
            return;
        }
    }

    // Not an arena's: a plain block from the system, ours or FFTW's own.
    std::free (block);
}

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
