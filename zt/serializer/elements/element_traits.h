// Array element operations of record types: the forms a record type picks beside its declaration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "zt/core/array.h"
#include "zt/core/linked_list.h"
#include "zt/core/refcount.h"

namespace zt {

// Equalities of two elements, for the traits' IsEqual.

// The elements' bytes.
struct ZtEqualBytes {
  template <class T>
  static bool Equal(const T& a, const T& b) noexcept {
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
  }
};

// The element type's own operator==.
struct ZtEqualOperator {
  template <class T>
  static bool Equal(const T& a, const T& b) noexcept {
    return a == b;
  }
};

// The listed members, each by its own equality: a ZTUString member by SmartCompare with case
// respected, a ZTUPath member with case ignored, a number by value.
template <auto... Members>
struct ZtEqualMembers {
  static_assert(sizeof...(Members) > 0, "name the members that decide equality");
  template <class T>
  static bool Equal(const T& a, const T& b) noexcept {
    return ((a.*Members == b.*Members) && ...);
  }
};

// Constructions of a byte-copied element.

// The storage keeps the bytes it held (zero in new storage).
struct ZtConstructNothing {
  template <class T>
  static void Construct(void*) noexcept {}
};

// All bytes zero.
struct ZtConstructZeroed {
  template <class T>
  static void Construct(void* element) noexcept {
    std::memset(element, 0, sizeof(T));
  }
};

// The first N bytes zero; the others keep what the storage held.
template <std::size_t N>
struct ZtConstructZeroPrefix {
  template <class T>
  static void Construct(void* element) noexcept {
    static_assert(N <= sizeof(T));
    std::memset(element, 0, N);
  }
};

// The element type's default constructor.
struct ZtConstructDefault {
  template <class T>
  static void Construct(void* element) noexcept {
    ::new (element) T;
  }
};

// Byte-copied elements: assignment, copy construction and moves copy the bytes, destruction
// does nothing, construction and equality are the type's choice.
template <class T, class Init = ZtConstructNothing, class Eq = ZtEqualBytes>
class ZtBytesElement : public internal::TypeTraitsNonPOD {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "a byte-copied element owns nothing");

 public:
  bool IsEqual(const void* a, const void* b) const noexcept override {
    return Eq::Equal(*static_cast<const T*>(a), *static_cast<const T*>(b));
  }
  void Destroy(void*) const noexcept override {}
  void Assign(void* dest, const void* source) const noexcept override {
    std::memcpy(dest, source, sizeof(T));
  }
  void Construct(void* element) const noexcept override { Init::template Construct<T>(element); }
  void CopyConstruct(void* dest, const void* source) const noexcept override {
    if (dest != nullptr) std::memcpy(dest, source, sizeof(T));
  }
  void Destruct(void*) const noexcept override {}
  void MoveRange(void* dest, void* first, void* last) const noexcept override {
    const auto n =
        static_cast<std::size_t>(static_cast<uint8_t*>(last) - static_cast<uint8_t*>(first));
    if (n != 0) std::memmove(dest, first, n);
  }

  static constexpr bool kConstructsAsNew = std::is_same_v<Init, ZtConstructDefault>;

 protected:
  // A byte-copied element owns nothing: copying and assigning it never ask the heap, nor
  // does constructing it, unless that runs a constructor of the type's own, which may.
  constexpr ZtBytesElement() noexcept
      : internal::TypeTraitsNonPOD(!kConstructsAsNew ||
                                   std::is_trivially_default_constructible_v<T>) {}
  ~ZtBytesElement() = default;
};

// Elements with special members of their own (default constructor, copy constructor, copy
// assignment whose status is dropped, move constructor, destructor): records of strings,
// member-wise records and records with hand-written members alike. A move keeps every field
// and asks nothing of the heap (see internal::TypeTraitsClassOps). The equality is the type's
// operator== unless another is named.
template <class T, class Eq = ZtEqualOperator>
class ZtRecordElement : public internal::TypeTraitsClassOps<T, Eq> {
 protected:
  constexpr ZtRecordElement() = default;
  ~ZtRecordElement() = default;
};

// List nodes and reference-counted records: their own special members as above. Destruction
// runs the virtual destructor (a linked node leaves its list); assignment goes through the
// bases' own, which leave the links and the reference count alone, and construction, copy
// construction and moves start unlinked with a count of 0.
template <class T, class Eq = ZtEqualOperator>
class ZtNodeElement : public ZtRecordElement<T, Eq> {
  static_assert(std::has_virtual_destructor_v<T>);
  static_assert(std::is_base_of_v<list_node_base, T> || std::is_base_of_v<Referenceable, T>,
                "a list node or a reference-counted record");

 protected:
  constexpr ZtNodeElement() = default;
  ~ZtNodeElement() = default;
};

}  // namespace zt

// The array element operations of class type T: a form above, then its arguments after T's
// own. Use inside namespace zt, right after T's declaration and before anything holds an
// array of T; T's name must not contain a comma.
//   ZT_ARRAY_ELEMENT(ZtSegmentHeader, ZtBytesElement, ZtConstructZeroed);
#define ZT_ARRAY_ELEMENT(T, Form, ...)                                                 \
  static_assert(!std::is_trivial_v<T>, #T " is plain: its arrays copy bytes");         \
  template <>                                                                          \
  class internal::TypeTraitsExtNonPOD<T> : public Form<T __VA_OPT__(, ) __VA_ARGS__> { \
   protected:                                                                          \
    constexpr TypeTraitsExtNonPOD() = default;                                         \
    ~TypeTraitsExtNonPOD() = default;                                                  \
  }
