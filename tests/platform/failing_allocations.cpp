/*
 * Swaps the global allocation functions for malloc and free. A per-thread countdown, set by
 * FailAllocationAfter, makes exactly one later allocation throw std::bad_alloc.
 */
#include "tests/platform/failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the one that fails; -1 when none is to fail.
thread_local long allocations_until_failure = -1;

}  // namespace

void FailAllocationAfter(long n) {
  allocations_until_failure = n;
}

bool AllocationFailed() {
  // This is also true when no failure was ever asked for, so callers read it before resetting with
  // -1.
  return allocations_until_failure < 0;
}

void* operator new(std::size_t size) {
  // With n = 2, allocations 0 and 1 succeed (2→1→0) and the third throws. The counter is then left
  // at -1, so nothing after it fails.
  if (allocations_until_failure >= 0 && allocations_until_failure-- == 0) throw std::bad_alloc();
  // A zero-byte request asks malloc for 1 byte, so a null from malloc(0) is not taken for running
  // out.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
  return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // The nothrow forms go through the throwing one, so an injected failure comes back as nullptr.
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete[](void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
