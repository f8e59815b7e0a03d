#pragma once

#include <cstddef>
#include <functional>

namespace testing_support
{
// Counts heap allocations made on the calling thread while an instance lives.
// The test binary replaces the global operator new/delete and malloc family to count them;
// under ASan or TSan, whose allocator those belong to, it counts through the allocator's hook.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    std::size_t startCount;
    bool wasCounting;
};

// Counts pthread mutex locks (and attempts) taken on the calling thread while an instance lives:
// std::mutex, juce::CriticalSection and every other lock built on a pthread mutex. The test
// binary puts its own pthread_mutex_lock in front of the C library's, or of the sanitizer's
// interceptor under ASan and TSan, so those still see every lock.
class ScopedLockCounter
{
public:
    ScopedLockCounter();
    ~ScopedLockCounter();

    std::size_t count() const;

    ScopedLockCounter (const ScopedLockCounter&) = delete;
    ScopedLockCounter& operator= (const ScopedLockCounter&) = delete;

private:
    std::size_t startCount;
    bool wasCounting;
};

// What a piece of work cost on a thread of its own, as an audio device's thread would run it.
struct WorkOnAnotherThread
{
    std::size_t locks = 0, allocations = 0;
};

// Runs `work` on a new thread with both counters open there, and waits for it.
WorkOnAnotherThread runCountedOnAnotherThread (const std::function<void()>& work);
} // namespace testing_support
