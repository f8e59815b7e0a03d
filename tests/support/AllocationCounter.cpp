#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <thread>

// ASan, TSan and MSan bring their own allocator and intercept malloc and operator new: replacing
// them here would hand the sanitizer's blocks to glibc's free. Under those sanitizers the count
// comes from the allocator's own hook instead; otherwise from replacements that forward to glibc.
#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define TARNWICK_ALLOCATOR_IS_SANITIZERS 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define TARNWICK_ALLOCATOR_IS_SANITIZERS 1
#endif

namespace
{
thread_local bool countingOnThisThread = false;
thread_local std::size_t allocationsOnThisThread = 0;

void noteAllocation() noexcept
{
    if (countingOnThisThread)
        ++allocationsOnThisThread;
}
} // namespace

#if TARNWICK_ALLOCATOR_IS_SANITIZERS

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
// Called by the sanitizer's allocator for every block it hands out: malloc, calloc, realloc,
// aligned allocation and every form of operator new.
void countSanitizerAllocation (const volatile void*, std::size_t) { noteAllocation(); }
void ignoreSanitizerFree (const volatile void*) {} // the sanitizer takes no hook pair without one

[[maybe_unused]] const bool hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks (countSanitizerAllocation, ignoreSanitizerFree) != 0;
} // namespace

#else

// glibc's own allocator entry points: the replacements below count and then forward to them,
// so JUCE's HeapBlock (malloc/calloc/realloc) is counted as well as operator new.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
void* allocateOrThrow (std::size_t size)
{
    noteAllocation();
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto align = static_cast<std::size_t> (alignment);
    if (auto* p = __libc_memalign (align, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}
extern "C" void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}
extern "C" void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}
extern "C" void free (void* p) { __libc_free (p); }

// The aligned entry points: libraries that want SIMD-aligned blocks (FFTW among them) come in
// here rather than through malloc.
extern "C" void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    auto* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }

void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }

#endif

//==============================================================================
// Mutex locks: the binary's own pthread_mutex_lock and pthread_mutex_trylock count, then forward
// to what would have run without them.
namespace
{
thread_local bool countingLocksOnThisThread = false;
thread_local std::size_t locksOnThisThread = 0;

using MutexCall = int (*) (pthread_mutex_t*);

// ASan and TSan bring interceptors of their own (TSan for both calls, ASan for the lock only);
// where one is linked in, it comes next, so the sanitizer keeps its bookkeeping of locks.
extern "C" int __interceptor_pthread_mutex_lock (pthread_mutex_t*) __attribute__ ((weak));
extern "C" int __interceptor_pthread_mutex_trylock (pthread_mutex_t*) __attribute__ ((weak));

// Otherwise the C library's, looked up on first use: its lock is needed before any constructor
// runs. dlsym takes the loader's internal lock, not this one, so it cannot come back here.
MutexCall nextDefinition (std::atomic<MutexCall>& cached, MutexCall interceptor, const char* name) noexcept
{
    if (interceptor != nullptr)
        return interceptor;

    auto call = cached.load (std::memory_order_relaxed);
    if (call == nullptr)
    {
        call = reinterpret_cast<MutexCall> (dlsym (RTLD_NEXT, name));
        cached.store (call, std::memory_order_relaxed);
    }
    return call;
}

std::atomic<MutexCall> libcLock { nullptr }, libcTryLock { nullptr };

MutexCall forwardLock() noexcept
{
    return nextDefinition (libcLock, __interceptor_pthread_mutex_lock, "pthread_mutex_lock");
}

MutexCall forwardTryLock() noexcept
{
    return nextDefinition (libcTryLock, __interceptor_pthread_mutex_trylock, "pthread_mutex_trylock");
}

void noteLock() noexcept
{
    if (countingLocksOnThisThread)
        ++locksOnThisThread;
}
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    noteLock();
    return forwardLock() (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    noteLock();
    return forwardTryLock() (mutex);
}

namespace testing_support
{
ScopedAllocationCounter::ScopedAllocationCounter()
    : startCount (allocationsOnThisThread), wasCounting (countingOnThisThread)
{
    countingOnThisThread = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { countingOnThisThread = wasCounting; }

std::size_t ScopedAllocationCounter::count() const { return allocationsOnThisThread - startCount; }

ScopedLockCounter::ScopedLockCounter() : startCount (locksOnThisThread), wasCounting (countingLocksOnThisThread)
{
    countingLocksOnThisThread = true;
}

ScopedLockCounter::~ScopedLockCounter() { countingLocksOnThisThread = wasCounting; }

std::size_t ScopedLockCounter::count() const { return locksOnThisThread - startCount; }

WorkOnAnotherThread runCountedOnAnotherThread (const std::function<void()>& work)
{
    WorkOnAnotherThread cost;
    std::thread ([&work, &cost] {
        const ScopedLockCounter locks;
        const ScopedAllocationCounter allocations;
        work();
        cost.locks = locks.count();
        cost.allocations = allocations.count();
    }).join();
    return cost;
}
} // namespace testing_support
