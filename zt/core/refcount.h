// Reference-counted objects and the intrusive shared pointers that hold them.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "zt/core/heap.h"

namespace zt {

class Referenceable;
template <class T>
class TPtr;

namespace internal {
// The number of TPtr references held on a shared object, for the library's own tests: they
// look at it, and set it to see that a copy or an assignment leaves it alone.
inline std::atomic<int32_t>& RefCount(Referenceable& object) noexcept;
inline const std::atomic<int32_t>& RefCount(const Referenceable& object) noexcept;
}  // namespace internal

// Base of every shared object: carries the count of TPtr references and deletes itself
// through its virtual destructor when the last one goes. The memory goes back through the
// allocation hook with the most-derived size; create shared objects with new (std::nothrow).
class Referenceable : public HeapAllocated {
 public:
  Referenceable() noexcept = default;
  // A copy is a new object: it never takes the source's references.
  Referenceable(const Referenceable&) noexcept {}
  // Assignment copies a value, not its owners: the target keeps its own count.
  Referenceable& operator=(const Referenceable&) noexcept { return *this; }
  virtual ~Referenceable() = default;

 private:
  // Only TPtr counts and deletes: an object deleted or counted by hand would be deleted again
  // by the TPtr still holding it.
  template <class T>
  friend class TPtr;
  friend std::atomic<int32_t>& internal::RefCount(Referenceable& object) noexcept;
  friend const std::atomic<int32_t>& internal::RefCount(const Referenceable& object) noexcept;

  // Destroys and frees the object through its virtual destructor.
  void DeleteThis() noexcept { delete this; }

  // Number of TPtr references held on the object. Changes only atomically, with full
  // ordering; 0 for an object that no TPtr holds.
  std::atomic<int32_t> refCount{0};
};

inline std::atomic<int32_t>& internal::RefCount(Referenceable& object) noexcept {
  return object.refCount;
}
inline const std::atomic<int32_t>& internal::RefCount(const Referenceable& object) noexcept {
  return object.refCount;
}

// TPtr uses the low bit of an object address as a mark.
static_assert(alignof(Referenceable) > 1);

// Intrusive shared pointer: one pointer-sized field, no allocation of its own.
//
// Copying from a TPtr (copy construction, assignment from it) is safe while another thread
// assigns that TPtr. To make it so, the copier briefly marks the source's pointer (its low
// bit, never set in an object address) while it takes its reference; an assignment waits
// for the mark to clear before it swaps the pointer. The source's own reference therefore
// keeps the object alive while the copier raises its count. Everything else (destruction,
// reading through the pointer) is used by one thread at a time, as any value.
template <class T>
class TPtr : private internal::HoldsPointers {
 public:
  TPtr() noexcept = default;
  TPtr(const TPtr& other) noexcept : bits_(Bits(AcquireFrom(other))) {}
  TPtr(TPtr&& other) noexcept : bits_(Bits(other.Swap(nullptr))) {}
  ~TPtr() { Release(Unmarked(bits_.load())); }

  // Takes a reference on the source's object before it lets the old one go, so assigning
  // a pointer to itself, or to another that holds the same object, never frees it.
  TPtr& operator=(const TPtr& other) noexcept {
    Release(Swap(AcquireFrom(other)));
    return *this;
  }
  TPtr& operator=(TPtr&& other) noexcept {
    if (&other != this) Release(Swap(other.Swap(nullptr)));
    return *this;
  }
  // Takes a reference on `object` (a fresh object goes from 0 to 1) and releases the
  // previous one.
  TPtr& operator=(T* object) noexcept {
    if (object != nullptr) Base(object)->refCount.fetch_add(1);
    Release(Swap(object));
    return *this;
  }
  // Stores null and releases the previous object.
  TPtr& Reset() noexcept {
    Release(Swap(nullptr));
    return *this;
  }

  T* get() const noexcept { return reinterpret_cast<T*>(Unmarked(bits_.load())); }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }

 private:
  static constexpr uintptr_t kMark = 1;

  // The object `source` holds, with one more reference taken on it; null when it holds none.
  [[nodiscard]] static T* AcquireFrom(const TPtr& source) noexcept {
    uintptr_t seen = source.bits_.load();
    for (;;) {
      if (seen == 0) return nullptr;
      if ((seen & kMark) != 0) {
        std::this_thread::yield();
        seen = source.bits_.load();
        continue;
      }
      if (source.bits_.compare_exchange_weak(seen, seen | kMark)) break;
    }
    T* object = reinterpret_cast<T*>(seen);
    Base(object)->refCount.fetch_add(1);
    source.bits_.store(seen);
    return object;
  }

  static Referenceable* Base(T* object) noexcept { return static_cast<Referenceable*>(object); }
  static uintptr_t Bits(T* object) noexcept { return reinterpret_cast<uintptr_t>(object); }
  static T* Unmarked(uintptr_t bits) noexcept { return reinterpret_cast<T*>(bits & ~kMark); }

  // Stores `object` once no copier holds the mark; returns the previous object.
  T* Swap(T* object) noexcept {
    uintptr_t expected = bits_.load() & ~kMark;
    while (!bits_.compare_exchange_weak(expected, Bits(object))) {
      if ((expected & kMark) != 0) std::this_thread::yield();
      expected &= ~kMark;
    }
    return reinterpret_cast<T*>(expected);
  }

  // Drops one reference; the release that brings the count to zero deletes the object.
  static void Release(T* object) noexcept {
    if (object == nullptr) return;
    Referenceable* base = Base(object);
    if (base->refCount.fetch_sub(1) == 1) base->DeleteThis();
  }

  mutable std::atomic<uintptr_t> bits_{0};
};

// The same pointer under its second name.
template <class T>
class CTPtr : public TPtr<T> {
 public:
  using TPtr<T>::operator=;
  CTPtr() noexcept = default;
  CTPtr(const CTPtr&) noexcept = default;
  CTPtr(CTPtr&&) noexcept = default;
  CTPtr& operator=(const CTPtr& other) noexcept {
    TPtr<T>::operator=(other);
    return *this;
  }
  CTPtr& operator=(CTPtr&& other) noexcept {
    TPtr<T>::operator=(static_cast<TPtr<T>&&>(other));
    return *this;
  }
};

}  // namespace zt
