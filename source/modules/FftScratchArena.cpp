#include "modules/FftScratchArena.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
// FFTW's vector code wants 32-byte alignment for AVX, 64 for AVX-512; every block starts on 64
// and carries a header of that size in front of it.
constexpr std::size_t alignment = 64;
constexpr std::uint32_t blockMagic = 0x54465753; // "SWFT"

thread_local FftScratchArena* arenaOnThisThread = nullptr;

constexpr std::size_t roundUp (std::size_t n) noexcept { return (n + alignment - 1) & ~(alignment - 1); }
} // namespace

struct FftScratchArena::BlockHeader
{
    std::uint32_t magic;
    bool freed;
    FftScratchArena* arena; // nullptr: the block came from the system
    BlockHeader* previous;  // the arena's block below this one
    std::size_t offset;     // where the block starts in the arena
    void* systemBlock;      // what to hand back to the system
};

namespace
{
constexpr std::size_t headerSize = roundUp (sizeof (FftScratchArena::BlockHeader));
static_assert (headerSize == alignment, "one header fits in front of every block");
} // namespace

FftScratchArena::FftScratchArena (std::size_t capacity)
    : capacityInBytes (roundUp (capacity)), storage (new unsigned char[capacityInBytes + alignment])
{
    const auto address = reinterpret_cast<std::uintptr_t> (storage.get());
    base = storage.get() + (roundUp (address) - address);
}

FftScratchArena::~FftScratchArena() = default;

FftScratchArena::Scope::Scope (FftScratchArena& arena) noexcept : previous (arenaOnThisThread)
{
    arenaOnThisThread = &arena;
}

FftScratchArena::Scope::~Scope() { arenaOnThisThread = previous; }

void* FftScratchArena::allocate (std::size_t size) noexcept
{
    const auto needed = headerSize + roundUp (size == 0 ? 1 : size);
    if (needed > capacityInBytes - top)
        return nullptr;

    auto* header = new (base + top) BlockHeader { blockMagic, false, this, lastBlock, top, nullptr };
    lastBlock = header;
    top += needed;
    return reinterpret_cast<unsigned char*> (header) + headerSize;
}

void FftScratchArena::releaseBlock (BlockHeader* header) noexcept
{
    header->freed = true;
    while (lastBlock != nullptr && lastBlock->freed)
    {
        top = lastBlock->offset;
        lastBlock = lastBlock->previous;
    }
}

void* FftScratchArena::allocateForFftw (std::size_t size)
{
    if (auto* arena = arenaOnThisThread)
        if (auto* block = arena->allocate (size))
            return block;

    void* systemBlock = nullptr;
    if (posix_memalign (&systemBlock, alignment, headerSize + (size == 0 ? 1 : size)) != 0)
        std::abort(); // as FFTW itself does when memory runs out

    new (systemBlock) BlockHeader { blockMagic, false, nullptr, nullptr, 0, systemBlock };
    return static_cast<unsigned char*> (systemBlock) + headerSize;
}

void FftScratchArena::releaseForFftw (void* block) noexcept
{
    if (block == nullptr)
        return;

    auto* header = reinterpret_cast<BlockHeader*> (static_cast<unsigned char*> (block) - headerSize);
    assert (header->magic == blockMagic);
    if (header->arena != nullptr)
        header->arena->releaseBlock (header);
    else
        std::free (header->systemBlock);
}

//==============================================================================
// FFTW's own allocation functions, replaced. Everything FFTW allocates for itself (plans,
// twiddle tables, scratch) comes through here and goes back through fftwf_ifree; memory that a
// caller gets from fftwf_malloc takes other functions and is not affected. The library is built
// with hidden visibility; these must be seen by the dynamic linker to take FFTW's place.
#define FFTW_REPLACEMENT extern "C" __attribute__ ((visibility ("default")))
FFTW_REPLACEMENT void* fftwf_malloc_plain (std::size_t size) { return FftScratchArena::allocateForFftw (size); }
FFTW_REPLACEMENT void fftwf_ifree (void* block) { FftScratchArena::releaseForFftw (block); }
FFTW_REPLACEMENT void fftwf_ifree0 (void* block) { FftScratchArena::releaseForFftw (block); }
#undef FFTW_REPLACEMENT
