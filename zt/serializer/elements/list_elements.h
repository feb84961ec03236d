// Element forms of pointer lists, and deep copies of intrusive lists and of arrays of them.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "zt/core/array.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/platform/alloc.h"

namespace zt {

// How a pointer list destroys and frees one element.
enum class ZtListDestroy {
  kFree,     // nothing to destroy: the memory is freed
  kDestroy,  // T's destructor releases what T owns, then the memory is freed
  kVirtual,  // the element's virtual destructor, through the element's own size
  kHolder,   // a heap-held shared pointer: its object is released, then the holder freed
  kString,   // a string: its buffer is released, then the string freed
};

// How a pointer list makes the copy of one element.
enum class ZtListCopy {
  kBytes,    // a new T receives all of the source's bytes
  kMembers,  // a new T (default-constructed) is assigned the source, or its own list copy
  kShared,   // a new holder takes a reference on the source's object
  kString,   // a new string is assigned the source's text
};

// A copy that assigns the listed members only; the others keep what T's constructor gave.
template <auto... Members>
struct ZtCopyMembers {
  template <class T>
  void operator()(T& element, const T& source) const noexcept {
    (static_cast<void>(element.*Members = source.*Members), ...);
  }
};

// What the forms, the list copies and the declaration macros below are made of.
namespace internal {

template <class T>
inline constexpr bool kIsSharedPointer = false;
template <class T>
inline constexpr bool kIsSharedPointer<TPtr<T>> = true;
template <class T>
inline constexpr bool kIsSharedPointer<CTPtr<T>> = true;

template <class T>
inline constexpr bool kIsListString = std::is_same_v<T, ZTUString> || std::is_same_v<T, ZTUPath>;

// Set by ZT_LIST_ELEMENT_COPY: the list copy of T is its own.
template <class T>
inline constexpr bool kListCopyIsOwn = false;

// The forms internal::ZtListElement<T> takes for T.
template <class T>
inline constexpr ZtListDestroy kListDestroyForm =
    kIsListString<T>                      ? ZtListDestroy::kString
    : kIsSharedPointer<T>                 ? ZtListDestroy::kHolder
    : std::has_virtual_destructor_v<T>    ? ZtListDestroy::kVirtual
    : std::is_trivially_destructible_v<T> ? ZtListDestroy::kFree
                                          : ZtListDestroy::kDestroy;
template <class T>
inline constexpr ZtListCopy kListCopyForm =
    kIsListString<T>                                        ? ZtListCopy::kString
    : kIsSharedPointer<T>                                   ? ZtListCopy::kShared
    : !kListCopyIsOwn<T> && std::is_trivially_copyable_v<T> ? ZtListCopy::kBytes
                                                            : ZtListCopy::kMembers;

// A default-constructed T for a pointer list, on the heap that internal::ZtListElement<T>::Release
// gives it back to; null when the heap refuses.
template <class T>
T* NewListElement() noexcept {
  if constexpr (std::has_virtual_destructor_v<T>) {
    return new (std::nothrow) T;
  } else {
    return New<T>();
  }
}

// The list copy of ZT_LIST_ELEMENT_COPY: a new T, then `copy(element, source)`. Null when
// the heap refuses the element or a request of T's constructor or of the copy, which drop
// what the heap refuses (the element is then released).
template <class T, class Copy>
T* NewListCopy(const T& source, Copy copy) noexcept {
  const internal::RefusalWatch watch;
  T* const element = NewListElement<T>();
  if (element == nullptr) return nullptr;
  copy(*element, source);
  if (watch.refused()) {
    internal::ZtListElement<T>::Release(element);
    return nullptr;
  }
  return element;
}

// Deep copy of an intrusive list: a new copy of every source node (T's copy constructor: an
// unlinked node with the members copied) is made in source order, and only then are this
// list's nodes let go (linked_list::Clear) and the copies taken over, so the source may lie
// inside one of those nodes. kStatusNoMemory (0xC0000017) when a node cannot be allocated
// whole (a copy during which the heap refused a request is deleted): the list is then as it
// was.
template <class T, int N>
Status DeepCopy(linked_list<T, N>& target, const linked_list<T, N>& source) noexcept {
  static_assert(std::is_base_of_v<HeapAllocated, T>, "list nodes live on the hooked heap");
  if (&target == &source) return kStatusOk;
  linked_list<T, N> copies;
  for (const T& node : source) {
    T* const copy = NewNodeCopy(node);
    if (copy == nullptr) return kStatusNoMemory;
    copies.PushBack(copy);
  }
  target = static_cast<linked_list<T, N>&&>(copies);
  return kStatusOk;
}

// Deep copy of an array of intrusive lists: as many lists as the source, each a deep copy of
// its source list, made in an array of their own before the target's lists go (the source
// may lie inside one of their nodes). The first failure is returned at once with the target
// as it was. The source is never changed.
template <class T, int N>
Status DeepCopy(ZtArray<linked_list<T, N>>& target,
                const ZtArray<linked_list<T, N>>& source) noexcept {
  if (&target == &source) return kStatusOk;
  ZtArray<linked_list<T, N>> copies(ZtArrayWithGrowth{target.growBytes()});
  ZT_TRY(copies.Resize(source.count(), copies.Position(0)));
  for (int32_t i = 0; i < source.count(); ++i) ZT_TRY(DeepCopy(copies[i], source[i]));
  target.Swap(copies);
  return kStatusOk;
}

}  // namespace internal
}  // namespace zt

// The list copy of element type T: a new T (default-constructed), then `copy(element,
// source)` with the callable given, e.g.
//   ZT_LIST_ELEMENT_COPY(TSSClientDynamicInfoRmvKey,
//                        ZtCopyMembers<&TSSClientDynamicInfoRmvKey::name,
//                                      &TSSClientDynamicInfoRmvKey::action>{});
// Use inside namespace zt, right after T's declaration.
#define ZT_LIST_ELEMENT_COPY(T, ...)                                           \
  template <>                                                                  \
  inline constexpr bool internal::kListCopyIsOwn<T> = true;                    \
  template <>                                                                  \
  inline T* internal::ZtListElement<T>::NewCopy(const T& zt_source) noexcept { \
    return internal::NewListCopy(zt_source, __VA_ARGS__);                      \
  }                                                                            \
  static_assert(true)

// Arrays of lists of node type T copy by deep copy: the array's copy constructor and copy
// assignment (whose status is dropped) leave the source as it is. Without it they would move
// the source's nodes. Use inside namespace zt, after T's declaration.
#define ZT_LIST_ARRAY_DEEP_COPY(T)                                              \
  template <>                                                                   \
  inline ZtArray<linked_list<T, 0>>::ZtArray(const ZtArray& zt_source) noexcept \
      : ZtArray(ZtArrayWithGrowth{zt_source.growBytes()}) {                     \
    internal::DeepCopy(*this, zt_source).Ignore();                              \
  }                                                                             \
  template <>                                                                   \
  inline ZtArray<linked_list<T, 0>>& ZtArray<linked_list<T, 0>>::operator=(     \
      const ZtArray& zt_source) noexcept {                                      \
    internal::DeepCopy(*this, zt_source).Ignore();                              \
    return *this;                                                               \
  }                                                                             \
  static_assert(true)
