#pragma once

#include <array>
#include <cstddef>

// FFTW allocates a scratch buffer inside every in-place real transform of 256 points or more,
// and JUCE transforms in place: without help the cabinet convolution would call the system
// allocator from the audio thread on every block. FFTW takes all of its internal memory through
// two functions of its own (fftwf_malloc_plain and fftwf_ifree, called through the dynamic
// linker in Debian's build), which this program defines in FftScratchArena.cpp. While a Scope is
// open on a thread, what FFTW asks for on that thread comes from the scope's arena, a block
// reserved up front; on every other thread, or for a request the arena cannot hold, it comes
// from the system as before.
//
// Nothing is written in front of a block: an arena's blocks are told apart by their address, and
// a block from the system is a plain aligned block that FFTW's own free could release as well.
// So a libfftw3f that calls only some of its functions through the dynamic linker, or none, still
// works: it merely allocates on the audio thread again, which the allocation tests report.
//
// Every arena lives in one stretch of address space reserved for all of them, one fixed-size
// slot each, so a release knows from the address alone, in a single range check, whether a block
// is an arena's and whose. FFTW frees over a hundred thousand blocks while the processor is
// built and prepared, nearly all of them the system's: each costs the same few instructions
// however many arenas live.
//
// FFTW frees its scratch before the transform returns, innermost first, so the arena is a stack;
// a block freed out of order is reclaimed as soon as the blocks above it are.
class FftScratchArena
{
public:
    // An arena holds at most maxCapacityInBytes (more than FFTW's scratch for any transform JUCE
    // makes); one asked for more holds that much.
    explicit FftScratchArena (std::size_t capacityInBytes);
    // An arena that goes with blocks still out retires its slot for the life of the process: a
    // block is known only by its address, and a new arena in that slot would hand out the very
    // addresses a late release of the old blocks names. No path in the program leaves blocks
    // out (FFTW frees its scratch inside the transform), so no slot is lost in practice; were
    // all slots lost, new arenas would serve nothing and FFTW would allocate from the system.
    ~FftScratchArena();

    FftScratchArena (const FftScratchArena&) = delete;
    FftScratchArena& operator= (const FftScratchArena&) = delete;

    // Makes the arena serve FFTW's requests on the calling thread until the scope closes. Only
    // the thread that opened the scope touches the arena meanwhile.
    class Scope
    {
    public:
        explicit Scope (FftScratchArena& arena) noexcept;
        ~Scope();

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        FftScratchArena* previous;
    };

    // Bytes handed out and not yet returned (alignment included).
    std::size_t bytesInUse() const noexcept { return top; }

    // What FFTW's allocation functions do: a block from the arena open on this thread when it
    // fits, else from the system; and back to wherever it came from. A block whose arena is
    // already gone is left alone: its memory went with the arena, and its slot stays retired
    // (see the destructor), so the release cannot free a later arena's block at that address.
    static void* allocateForFftw (std::size_t size);
    static void releaseForFftw (void* block) noexcept;

    // How many arena slots the releases made on this thread have looked at, all told: what a
    // release costs, for tests to bound.
    static std::size_t slotsLookedAtOnThisThread() noexcept;

    // The alignment of every block, for FFTW's widest vector code (AVX-512).
    static constexpr std::size_t alignment = 64;
    static constexpr std::size_t maxCapacityInBytes = std::size_t (4) << 20;

private:
    void* allocate (std::size_t size) noexcept; // nullptr when the block does not fit
    void release (const void* block) noexcept;

    // The blocks handed out, bottom to top: where each starts, and whether it came back.
    struct Block
    {
        std::size_t offset;
        bool freed;
    };
    static constexpr int maxBlocks = 32; // FFTW nests a handful at most

    std::size_t capacityInBytes;
    int slot = -1;                 // in the shared reservation; -1 when none was to be had
    unsigned char* base = nullptr; // the slot's first byte; nullptr when the arena serves nothing
    std::size_t top = 0;
    std::array<Block, maxBlocks> blocks {};
    int numBlocks = 0;
};
