#include "support/AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

namespace
{
// Keeps the compiler from pairing an allocation with its release and dropping both.
void* volatile escaped = nullptr;
} // namespace

// The zero-allocation tests are only worth something if the counter sees every way of allocating,
// in the plain build and under the sanitizers alike.
TEST (AllocationCounter, SeesEveryWayOfAllocatingOnItsOwnThreadOnly)
{
    testing_support::ScopedAllocationCounter counter;
    EXPECT_EQ (counter.count(), 0u);

    escaped = std::malloc (16);
    escaped = std::realloc (escaped, 4096);
    std::free (escaped);
    escaped = std::calloc (4, 8);
    std::free (escaped);
    EXPECT_EQ (counter.count(), 3u) << "malloc, realloc, calloc";

    escaped = new int (1);
    delete static_cast<int*> (escaped);
    escaped = new float[8];
    delete[] static_cast<float*> (escaped);
    struct alignas (64) Wide { float lanes[16]; };
    escaped = new Wide();
    delete static_cast<Wide*> (escaped);
    EXPECT_EQ (counter.count(), 6u) << "new, new[], aligned new";

    // Starting a thread allocates here too, but the thread's own hundred blocks are its own.
    std::thread ([] {
        for (int i = 0; i < 100; ++i)
        {
            escaped = std::malloc (8);
            std::free (escaped);
        }
    }).join();
    const auto afterThread = counter.count();
    EXPECT_LT (afterThread - 6u, 100u);
    {
        testing_support::ScopedAllocationCounter inner;
        escaped = std::malloc (8);
        std::free (escaped);
        EXPECT_EQ (inner.count(), 1u);
    }
    EXPECT_EQ (counter.count(), afterThread + 1) << "a nested counter leaves the outer one counting";
}

// Libraries that want SIMD-aligned blocks (FFTW among them) allocate through these rather than
// malloc; a real-time test that missed them would pass over an allocating audio thread.
TEST (AllocationCounter, SeesTheAlignedEntryPoints)
{
#if defined(__has_feature)
 #if __has_feature(thread_sanitizer)
    GTEST_SKIP() << "ThreadSanitizer's allocator runs no hook for aligned blocks";
 #endif
#endif
    testing_support::ScopedAllocationCounter counter;
    void* aligned = nullptr;
    ASSERT_EQ (posix_memalign (&aligned, 64, 256), 0);
    std::free (aligned);
    escaped = std::aligned_alloc (64, 256);
    std::free (escaped);
    EXPECT_EQ (counter.count(), 2u) << "posix_memalign, aligned_alloc";
}

// The no-lock tests are only worth something if the lock counter sees the locks the program's
// libraries take: std::mutex and JUCE's CriticalSection, on its own thread only.
TEST (AllocationCounter, LockCounterSeesMutexLocksOnItsOwnThreadOnly)
{
    std::mutex mutex;
    juce::CriticalSection section;
    testing_support::ScopedLockCounter counter;
    EXPECT_EQ (counter.count(), 0u);

    {
        const std::lock_guard<std::mutex> lock (mutex);
    }
    {
        const juce::ScopedLock lock (section);
    }
    EXPECT_TRUE (mutex.try_lock());
    mutex.unlock();
    EXPECT_EQ (counter.count(), 3u) << "std::mutex, juce::CriticalSection, try_lock";

    std::thread ([&] {
        for (int i = 0; i < 100; ++i)
            const std::lock_guard<std::mutex> lock (mutex);
    }).join();
    EXPECT_LT (counter.count() - 3u, 100u) << "the other thread's locks are its own";
}
