#include "modules/FftScratchArena.h"
#include "support/AllocationCounter.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// A signal in the first half of a buffer twice the transform's size, as JUCE's real transforms
// want it.
std::vector<float> signalFor (const juce::dsp::FFT& fft)
{
    const auto size = (size_t) fft.getSize();
    std::vector<float> data (size * 2, 0.0f);
    for (size_t i = 0; i < size; ++i)
        data[i] = std::sin (0.37f * (float) i) + 0.25f * std::cos (1.3f * (float) i);
    return data;
}

// One forward and one inverse in-place real transform, as the convolution runs them; returns
// how many allocations they made on this thread.
std::size_t transformBothWays (juce::dsp::FFT& fft, std::vector<float>& data)
{
    testing_support::ScopedAllocationCounter counter;
    fft.performRealOnlyForwardTransform (data.data(), true);
    fft.performRealOnlyInverseTransform (data.data());
    return counter.count();
}
} // namespace

// FFTW takes scratch memory inside every in-place real transform of 256 points or more; within a
// scope it comes from the arena, so the audio thread asks the system for nothing, and the
// transform's result is the same to the bit.
TEST (FftScratchArena, InPlaceRealTransformsTakeTheirScratchFromTheArena)
{
    FftScratchArena arena (1u << 20);

    for (int order : { 8, 10, 13 })
    {
        juce::dsp::FFT fft (order);
        auto unscoped = signalFor (fft);
        EXPECT_GT (transformBothWays (fft, unscoped), 0u) << "order " << order << ": FFTW no longer needs scratch";

        auto scoped = signalFor (fft);
        {
            const FftScratchArena::Scope scope (arena);
            EXPECT_EQ (transformBothWays (fft, scoped), 0u) << "order " << order;
        }
        EXPECT_EQ (std::memcmp (scoped.data(), unscoped.data(), scoped.size() * sizeof (float)), 0) << "order " << order;
        EXPECT_EQ (arena.bytesInUse(), 0u) << "order " << order;
    }
}

TEST (FftScratchArena, BlocksFreedOutOfOrderAreReclaimedOnceTheBlocksAboveThemAre)
{
    FftScratchArena arena (4096);
    const FftScratchArena::Scope scope (arena);

    auto* lower = FftScratchArena::allocateForFftw (100);
    auto* upper = FftScratchArena::allocateForFftw (200);
    const auto inUse = arena.bytesInUse();
    EXPECT_GT (inUse, 300u);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (lower) % 64, 0u);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (upper) % 64, 0u);

    FftScratchArena::releaseForFftw (lower);
    EXPECT_EQ (arena.bytesInUse(), inUse) << "the block above still holds the space";
    FftScratchArena::releaseForFftw (upper);
    EXPECT_EQ (arena.bytesInUse(), 0u);
    FftScratchArena::releaseForFftw (nullptr);
}

// A request the arena cannot hold, or one made on a thread with no scope open, comes from the
// system and goes back there.
TEST (FftScratchArena, WhatTheArenaCannotHoldComesFromTheSystem)
{
    FftScratchArena arena (4096);
    const FftScratchArena::Scope scope (arena);

    testing_support::ScopedAllocationCounter counter;
    auto* large = FftScratchArena::allocateForFftw (10000);
    EXPECT_EQ (counter.count(), 1u);
    EXPECT_EQ (arena.bytesInUse(), 0u);
    std::memset (large, 0x5a, 10000);
    FftScratchArena::releaseForFftw (large);

    std::size_t otherThreadAllocations = 0;
    std::thread ([&otherThreadAllocations, &arena] {
        testing_support::ScopedAllocationCounter otherCounter;
        auto* block = FftScratchArena::allocateForFftw (64);
        otherThreadAllocations = otherCounter.count();
        EXPECT_EQ (arena.bytesInUse(), 0u);
        FftScratchArena::releaseForFftw (block);
    }).join();
    EXPECT_EQ (otherThreadAllocations, 1u);
}

// A request that fills exactly what is left still comes from the arena; one byte more does not.
TEST (FftScratchArena, ARequestThatExactlyFillsWhatIsLeftComesFromTheArena)
{
    FftScratchArena arena (4096);
    const FftScratchArena::Scope scope (arena);

    auto* first = FftScratchArena::allocateForFftw (100);
    const auto left = 4096 - arena.bytesInUse();

    testing_support::ScopedAllocationCounter counter;
    auto* exact = FftScratchArena::allocateForFftw (left);
    EXPECT_EQ (counter.count(), 0u) << "the exact fit went to the system";
    EXPECT_EQ (arena.bytesInUse(), 4096u);
    FftScratchArena::releaseForFftw (exact);

    auto* tooLarge = FftScratchArena::allocateForFftw (left + 1);
    EXPECT_EQ (counter.count(), 1u);
    EXPECT_EQ (arena.bytesInUse(), 4096u - left);
    FftScratchArena::releaseForFftw (tooLarge);
    FftScratchArena::releaseForFftw (first);
    EXPECT_EQ (arena.bytesInUse(), 0u);
}

// Whichever of FFTW's allocation functions a libfftw3f binds inside itself, memory from one side
// goes back through the other safely: the system's blocks carry nothing in front of them, and
// the arena knows its own blocks by their address, on any thread and after the scope closed.
TEST (FftScratchArena, BlocksGoBackThroughEitherSidesFree)
{
    FftScratchArena arena (4096);
    void* fromArena = nullptr;
    {
        const FftScratchArena::Scope scope (arena);
        auto* fromSystem = FftScratchArena::allocateForFftw (10000);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (fromSystem) % FftScratchArena::alignment, 0u);
        std::memset (fromSystem, 0x5a, 10000);
        std::free (fromSystem); // as FFTW's own ifree would

        fromArena = FftScratchArena::allocateForFftw (256);
        EXPECT_EQ (arena.bytesInUse(), 256u);
    }

    void* fftwsOwn = nullptr;
    ASSERT_EQ (posix_memalign (&fftwsOwn, 64, 512), 0); // as FFTW's own malloc would
    FftScratchArena::releaseForFftw (fftwsOwn);

    std::thread ([fromArena] { FftScratchArena::releaseForFftw (fromArena); }).join();
    EXPECT_EQ (arena.bytesInUse(), 0u);
}

// FFTW frees over a hundred thousand blocks while the processor is built and prepared, nearly
// all of them the system's: a release looks at one arena slot at most, whether the block is the
// system's or an arena's, the first arena made or the last, with no scope open.
TEST (FftScratchArena, AReleaseLooksAtOneSlotAtMostWhateverTheBlock)
{
    std::vector<std::unique_ptr<FftScratchArena>> arenas;
    for (int i = 0; i < 16; ++i)
        arenas.push_back (std::make_unique<FftScratchArena> (4096));

    auto blockFrom = [] (FftScratchArena& arena) {
        const FftScratchArena::Scope scope (arena);
        return FftScratchArena::allocateForFftw (64);
    };
    const struct
    {
        const char* whose;
        void* block;
    } releases[] = { { "the first arena's", blockFrom (*arenas.front()) },
                     { "the last arena's", blockFrom (*arenas.back()) },
                     { "the system's", FftScratchArena::allocateForFftw (64) } };

    for (const auto& release : releases)
    {
        const auto before = FftScratchArena::slotsLookedAtOnThisThread();
        FftScratchArena::releaseForFftw (release.block);
        EXPECT_LE (FftScratchArena::slotsLookedAtOnThisThread() - before, 1u) << release.whose;
    }
    EXPECT_EQ (arenas.front()->bytesInUse(), 0u);
    EXPECT_EQ (arenas.back()->bytesInUse(), 0u);
}

// A block that outlives its arena (a plan made inside a scope and destroyed after the module)
// is left alone: it is no system block, and handing it to the system's free would corrupt the
// heap.
TEST (FftScratchArena, ABlockWhoseArenaIsGoneIsLeftAlone)
{
    void* orphan = nullptr;
    {
        FftScratchArena arena (4096);
        const FftScratchArena::Scope scope (arena);
        orphan = FftScratchArena::allocateForFftw (64);
        ASSERT_EQ (arena.bytesInUse(), 64u);
    }
    FftScratchArena::releaseForFftw (orphan);
}

// Once a new arena holds the slot of one that died with a block out, the late release of that
// block must touch none of the new arena's blocks: it used to free the one at the same address,
// which the next request then handed out a second time while it was still in use.
TEST (FftScratchArena, AStaleBlocksReleaseLeavesTheNextArenasBlocksAlone)
{
    void* stale = nullptr;
    {
        FftScratchArena gone (4096);
        const FftScratchArena::Scope scope (gone);
        stale = FftScratchArena::allocateForFftw (64);
    }

    FftScratchArena current (4096);
    const FftScratchArena::Scope scope (current);
    auto* live = static_cast<unsigned char*> (FftScratchArena::allocateForFftw (64));
    FftScratchArena::releaseForFftw (stale);
    EXPECT_EQ (current.bytesInUse(), 64u) << "the stale release freed the live block";

    auto* next = static_cast<unsigned char*> (FftScratchArena::allocateForFftw (64));
    EXPECT_TRUE (next >= live + 64 || next + 64 <= live) << "the live block was handed out again";

    FftScratchArena::releaseForFftw (next);
    FftScratchArena::releaseForFftw (live);
    EXPECT_EQ (current.bytesInUse(), 0u);
}
