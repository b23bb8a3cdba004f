#ifndef KVORINEX_TESTS_ALLOCATION_COUNTER_H
#define KVORINEX_TESTS_ALLOCATION_COUNTER_H

// Counts every allocation of the program, to show that the hot paths allocate nothing. Replaces the
// global operator new: include it in one source file of a test program only.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

std::atomic<size_t> g_uAllocations{0};

[[gnu::noinline]] void* operator new(size_t uSize)
{
    ++g_uAllocations;
    if (void* p = std::malloc(uSize == 0 ? 1 : uSize)) {
        return p;
    }
    throw std::bad_alloc();
}
// Out of line, so that the compiler does not pair an inlined new-expression with free().
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

#endif
