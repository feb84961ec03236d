// Dynamic arrays: growth, insertion and removal through the element traits.
#include "zt/core/array.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "zt/core/guarded.h"
#include "zt/platform/alloc.h"

namespace zt {

using internal::GuardedAlloc;
using internal::GuardedFree;
using internal::TypeTraits;

namespace {

uint8_t* Bytes(void* p) { return static_cast<uint8_t*>(p); }
const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Constructs the new elements [first, last), copies of `initial` when it is given. A class
// element's default constructor or copy drops what the heap refuses; when the heap refused a
// request meanwhile, the new elements are destroyed again and the result is false. Elements
// whose operations never ask the heap are not watched.
bool ConstructNew(const TypeTraits& traits, uint8_t* first, uint8_t* last,
                  const void* initial) noexcept {
  if (traits.HeapFree()) {
    traits.ConstructRange(first, last, initial);
    return true;
  }
  const internal::RefusalWatch watch;
  traits.ConstructRange(first, last, initial);
  if (!watch.refused()) return true;
  traits.DestroyRange(first, last);
  return false;
}

}  // namespace

namespace internal {

// ---- Plain elements ----

bool TypeTraitsPOD::IsEqual(const void* a, const void* b) const noexcept {
  return std::memcmp(a, b, static_cast<std::size_t>(Size())) == 0;
}

void TypeTraitsPOD::DestroyRange(void*, void*) const noexcept {}

void TypeTraitsPOD::MoveRange(void* dest, void* first, void* last) const noexcept {
  const std::size_t n = static_cast<std::size_t>(Bytes(last) - Bytes(first));
  if (n != 0) std::memmove(dest, first, n);
}

void TypeTraitsPOD::ConstructRange(void* first, void* last, const void* initial) const noexcept {
  if (initial == nullptr) return;
  const int32_t size = Size();
  for (uint8_t* p = Bytes(first); p != Bytes(last); p += size) {
    std::memcpy(p, initial, static_cast<std::size_t>(size));
  }
}

void TypeTraitsPOD::CopyRange(void* dest, const void* first, const void* last) const noexcept {
  const std::size_t n = static_cast<std::size_t>(Bytes(last) - Bytes(first));
  if (n != 0) std::memmove(dest, first, n);
}

void TypeTraitsPOD::Destroy(void*) const noexcept {}

void TypeTraitsPOD::Assign(void* dest, const void* source) const noexcept {
  std::memmove(dest, source, static_cast<std::size_t>(Size()));
}

void TypeTraitsPOD::Construct(void*) const noexcept {}

void TypeTraitsPOD::CopyConstruct(void* dest, const void* source) const noexcept {
  if (dest != nullptr) std::memmove(dest, source, static_cast<std::size_t>(Size()));
}

void TypeTraitsPOD::Destruct(void*) const noexcept {}

// ---- Class elements ----

void TypeTraitsNonPOD::DestroyRange(void* first, void* last) const noexcept {
  const int32_t size = Size();
  for (uint8_t* p = Bytes(first); p != Bytes(last); p += size) Destroy(p);
}

void TypeTraitsNonPOD::ConstructRange(void* first, void* last, const void* initial) const noexcept {
  const int32_t size = Size();
  for (uint8_t* p = Bytes(first); p != Bytes(last); p += size) {
    Construct(p);
    if (initial != nullptr) Assign(p, initial);
  }
}

void TypeTraitsNonPOD::CopyRange(void* dest, const void* first, const void* last) const noexcept {
  const int32_t size = Size();
  uint8_t* d = Bytes(dest);
  for (const uint8_t* p = Bytes(first); p != Bytes(last); p += size, d += size) Assign(d, p);
}

void TypeTraitsNonPOD::MoveRange(void* dest, void* first, void* last) const noexcept {
  const std::ptrdiff_t size = Size();
  uint8_t* const d = Bytes(dest);
  uint8_t* const f = Bytes(first);
  uint8_t* const l = Bytes(last);
  const std::ptrdiff_t n = l - f;
  if (n == 0 || d == f) return;

  if (Address(d) + static_cast<uintptr_t>(n) <= Address(f) || Address(d) >= Address(l)) {
    // Disjoint ranges.
    for (std::ptrdiff_t i = 0; i < n; i += size) {
      Construct(d + i);
      Assign(d + i, f + i);
      Destroy(f + i);
    }
  } else if (Address(d) > Address(f)) {
    // Moving up over itself: from the top, constructing only above the source.
    for (std::ptrdiff_t i = n - size; i >= 0; i -= size) {
      if (Address(d + i) >= Address(l)) Construct(d + i);
      Assign(d + i, f + i);
    }
    for (std::ptrdiff_t i = (d - f) - size; i >= 0; i -= size) Destroy(f + i);
  } else {
    // Moving down over itself: from the bottom, constructing only below the source.
    for (std::ptrdiff_t i = 0; i < n; i += size) {
      if (Address(d + i) < Address(f)) Construct(d + i);
      Assign(d + i, f + i);
    }
    for (uint8_t* p = d + n; p != l; p += size) Destroy(p);
  }
}

}  // namespace internal

// ---- Arrays ----

ZtArrayBase::ZtArrayBase(const TypeTraits* traits, int32_t growBytes) noexcept
    : traits_(traits), growBytes_(growBytes) {}

ZtArrayBase::~ZtArrayBase() {
  Resize(0, Position(0)).Ignore();
  GuardedFree(data_);
  data_ = nullptr;
}

Status ZtArrayBase::Resize(int32_t newCount, ZtArrayPosition position,
                           const void* initial) noexcept {
  if (newCount < 0 || position.array != this || position.index < 0 ||
      (newCount > count_ && position.index > count_)) {
    return kStatusInvalidParameter;
  }
  const int64_t size = traits_->Size();
  if (int64_t{newCount} * size > INT32_MAX) return kStatusOverflow;
  const int32_t oldBytes = static_cast<int32_t>(count_ * size);
  const int32_t newBytes = static_cast<int32_t>(newCount * size);
  const int32_t at = static_cast<int32_t>(std::min(position.index, newCount) * size);
  uint8_t* const old = Bytes(data_);

  if (newBytes > oldBytes) {
    // Moves never fail; only the storage and the copies of `initial` can. When a copy is
    // refused, the new elements go and the moved ones move back.
    const int32_t grown = newBytes - oldBytes;
    const int32_t tail = at + grown;
    // An initial value taken from this array moves with its element.
    int32_t initialOffset = -1;
    if (initial != nullptr && old != nullptr && Address(initial) >= Address(old) &&
        Address(initial) < Address(old + oldBytes)) {
      initialOffset = static_cast<int32_t>(Bytes(initial) - old);
      if (initialOffset >= at) initialOffset += grown;
    }
    if (newBytes <= capacityBytes_) {
      traits_->MoveRange(old + tail, old + at, old + oldBytes);
      if (!ConstructNew(*traits_, old + at, old + tail,
                        initialOffset >= 0 ? old + initialOffset : initial)) {
        traits_->MoveRange(old + at, old + tail, old + newBytes);
        return kStatusNoMemory;
      }
    } else {
      // At least the step and at least the storage's own size again, so an array filled one
      // element at a time moves each element a bounded number of times; the step alone where
      // that would not fit.
      int64_t capacity = std::max<int64_t>(
          newBytes, int64_t{capacityBytes_} + std::max(growBytes_, capacityBytes_));
      if (capacity > INT32_MAX) {
        capacity = std::max<int64_t>(newBytes, int64_t{capacityBytes_} + growBytes_);
      }
      if (capacity > INT32_MAX) return kStatusOverflow;
      uint8_t* block = nullptr;
      ZT_TRY(GuardedAlloc(static_cast<uint32_t>(capacity), &block));
      if (oldBytes != 0) {
        traits_->MoveRange(block, old, old + at);
        traits_->MoveRange(block + tail, old + at, old + oldBytes);
      }
      if (!ConstructNew(*traits_, block + at, block + tail,
                        initialOffset >= 0 ? block + initialOffset : initial)) {
        if (oldBytes != 0) {
          traits_->MoveRange(old, block, block + at);
          traits_->MoveRange(old + at, block + tail, block + newBytes);
        }
        GuardedFree(block);
        return kStatusNoMemory;
      }
      GuardedFree(old);
      data_ = block;
      capacityBytes_ = static_cast<int32_t>(capacity);
    }
  } else if (newBytes < oldBytes) {
    const int32_t removed = oldBytes - newBytes;
    traits_->DestroyRange(old + at, old + at + removed);
    traits_->MoveRange(old + at, old + at + removed, old + oldBytes);
  }
  count_ = newCount;
  return kStatusOk;
}

Status ZtArrayBase::AssignRange(ZtArrayPosition first, ZtArrayPosition last) noexcept {
  const ZtArrayBase* source = first.array;
  if (source == nullptr || last.array != source || source->traits_ != traits_ || first.index < 0 ||
      first.index > last.index || last.index > source->count_) {
    return kStatusInvalidParameter;
  }
  if (source == this) {
    // The range of this array's own elements stays; everything around it goes (shrinking
    // cannot fail).
    Resize(last.index, Position(last.index)).Ignore();
    Resize(last.index - first.index, Position(0)).Ignore();
    return kStatusOk;
  }
  const int32_t n = last.index - first.index;
  if (n == 0) {
    Clear();
    return kStatusOk;
  }
  // The copies are made in storage of their own before this array's elements go: the source
  // may lie inside one of them.
  ZtArrayBase copies(traits_, growBytes_);
  ZT_TRY(copies.Resize(n, copies.Position(0)));
  const int32_t size = traits_->Size();
  const uint8_t* from = Bytes(source->data_);
  {
    // Class elements copy by assignments that drop what the heap refuses: a refusal meanwhile
    // means some element is not a whole copy.
    const internal::RefusalWatch watch;
    traits_->CopyRange(copies.data_, from + first.index * size, from + last.index * size);
    if (watch.refused()) return kStatusNoMemory;
  }
  Clear();
  if (n * size <= capacityBytes_) {
    // Storage never shrinks: the copies move into this array's own (moves never fail).
    traits_->MoveRange(data_, copies.data_, Bytes(copies.data_) + n * size);
    count_ = n;
    copies.count_ = 0;
  } else {
    Swap(copies);  // `copies` now frees this array's old storage
  }
  return kStatusOk;
}

void ZtArrayBase::Swap(ZtArrayBase& other) noexcept {
  std::swap(traits_, other.traits_);
  std::swap(count_, other.count_);
  std::swap(capacityBytes_, other.capacityBytes_);
  std::swap(growBytes_, other.growBytes_);
  std::swap(data_, other.data_);
}

}  // namespace zt
