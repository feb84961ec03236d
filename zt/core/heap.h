// Heap objects of the framework: non-throwing creation through the allocation hook.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "zt/platform/alloc.h"

namespace zt {

// Creates a T on the hooked heap; null when the heap refuses (callers report kStatusNoMemory,
// 0xC0000017).
template <class T, class... Args>
[[nodiscard]] T* New(Args&&... args) noexcept {
  void* p = internal::HeapAllocate(sizeof(T));
  if (p == nullptr) return nullptr;
  return ::new (p) T(std::forward<Args>(args)...);
}

namespace internal {
// A base of the library's class templates that hold pointers (the shared pointer, the hash map):
// the rule of values carried as their bytes finds it among any bases, private ones too, where
// a template's specialisations could only be found through the public ones.
struct HoldsPointers {};

// Sets storage that an object is about to be constructed in to zero. The compiler must not
// drop the stores as dead before the construction: the bytes the constructor leaves alone
// (padding among them) are to hold zero, as in a new array's elements.
inline void ZeroElementStorage(void* storage, std::size_t size) noexcept {
  std::memset(storage, 0, size);
  asm volatile("" : : "r"(storage) : "memory");
}
}  // namespace internal

// Destroys and frees an object made by New<T> (T is the exact type created).
template <class T>
void Delete(T* p) noexcept {
  if (p == nullptr) return;
  p->~T();
  internal::HeapRelease(p, sizeof(T));
}

// Base for polymorphic heap objects: `new (std::nothrow)` and `delete` through a base
// pointer go to the hooked heap with the most-derived size.
struct HeapAllocated {
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return internal::HeapAllocate(size);
  }
  static void* operator new(std::size_t size) = delete;
  static void operator delete(void* p, std::size_t size) noexcept {
    internal::HeapRelease(p, size);
  }
  static void operator delete(void* p, const std::nothrow_t&) noexcept {
    internal::HeapRelease(p, 0);
  }
  // Placement forms stay usable for in-place construction.
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}
};

}  // namespace zt
