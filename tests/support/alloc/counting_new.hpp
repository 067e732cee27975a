// Heap allocations counted by replacing every plain form of operator new and delete with
// malloc and free. Include it in exactly one source file of a test or bench program; read
// support::ALLOCATIONS while support::COUNTING is on.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace support {

inline std::atomic<bool> COUNTING{true};
inline std::atomic<std::uint64_t> ALLOCATIONS{0};

// While a `ThisThreadOnly` lives, only its own thread's allocations count: a driver's threads
// (Mesa's GL thread compiling a program late on a busy machine) are not the code under test.
inline std::atomic<bool> ONLY_MARKED_THREADS{false};
inline thread_local bool MARKED_THREAD = false;

struct ThisThreadOnly {
    ThisThreadOnly() {
        MARKED_THREAD = true;
        ONLY_MARKED_THREADS = true;
    }
    ~ThisThreadOnly() {
        ONLY_MARKED_THREADS = false;
        MARKED_THREAD = false;
    }
    ThisThreadOnly(const ThisThreadOnly&) = delete;
    ThisThreadOnly& operator=(const ThisThreadOnly&) = delete;
};

// The allocations made while `f` runs.
template <class F>
std::uint64_t allocations_during(F&& f) {
    const std::uint64_t before = ALLOCATIONS.load(std::memory_order_relaxed);
    f();
    return ALLOCATIONS.load(std::memory_order_relaxed) - before;
}

namespace internal {
inline void* counted(std::size_t n) noexcept {
    if (COUNTING.load(std::memory_order_relaxed) && (MARKED_THREAD || !ONLY_MARKED_THREADS.load(std::memory_order_relaxed)))
        ALLOCATIONS.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace internal

}  // namespace support

void* operator new(std::size_t n) {
    if (void* p = support::internal::counted(n)) return p;
    throw std::bad_alloc{};
}
void* operator new[](std::size_t n) {
    if (void* p = support::internal::counted(n)) return p;
    throw std::bad_alloc{};
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return support::internal::counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return support::internal::counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
