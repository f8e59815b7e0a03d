#pragma once

#include <cstddef>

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
} // namespace testing_support
