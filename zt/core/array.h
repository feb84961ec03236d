// Dynamic arrays whose element operations come from one traits object per element type.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "zt/core/status.h"

namespace zt {

// Element operations of an array. Every argument is the address of an element; a range is
// [first, last) walked in steps of Size().
class TypeTraits {
 public:
  virtual bool IsEqual(const void* a, const void* b) const noexcept = 0;
  virtual void DestroyRange(void* first, void* last) const noexcept = 0;
  // Moves [first, last) into unconstructed storage at dest; the part of the source that dest
  // does not cover is left unconstructed. Overlap in either direction is allowed.
  virtual void MoveRange(void* dest, void* first, void* last) const noexcept = 0;
  // Constructs elements in [first, last); each takes the value of `initial` when it is given.
  virtual void ConstructRange(void* first, void* last, const void* initial) const noexcept = 0;
  // Assigns [first, last), in ascending order, to the constructed elements starting at dest.
  virtual void CopyRange(void* dest, const void* first, const void* last) const noexcept = 0;
  virtual int32_t Size() const noexcept = 0;
  virtual void Destroy(void* element) const noexcept = 0;
  virtual void Assign(void* dest, const void* source) const noexcept = 0;
  virtual void Construct(void* element) const noexcept = 0;
  // Does nothing when dest is null.
  virtual void CopyConstruct(void* dest, const void* source) const noexcept = 0;
  virtual void Destruct(void* element) const noexcept = 0;

 protected:
  constexpr TypeTraits() = default;
  ~TypeTraits() = default;
};

// Plain elements: ranges move and copy as bytes, construction leaves the bytes alone unless
// an initial value is given, destruction does nothing.
class TypeTraitsPOD : public TypeTraits {
 public:
  bool IsEqual(const void* a, const void* b) const noexcept override;
  void DestroyRange(void* first, void* last) const noexcept override;
  void MoveRange(void* dest, void* first, void* last) const noexcept override;
  void ConstructRange(void* first, void* last, const void* initial) const noexcept override;
  void CopyRange(void* dest, const void* first, const void* last) const noexcept override;
  void Destroy(void* element) const noexcept override;
  void Assign(void* dest, const void* source) const noexcept override;
  void Construct(void* element) const noexcept override;
  void CopyConstruct(void* dest, const void* source) const noexcept override;
  void Destruct(void* element) const noexcept override;

 protected:
  constexpr TypeTraitsPOD() = default;
  ~TypeTraitsPOD() = default;
};

// Class elements: ranges loop over the per-element operations; an element is never relocated
// by copying its bytes (a move constructs the new element, assigns the old one to it and
// destroys the old one), so elements that point into themselves stay valid.
class TypeTraitsNonPOD : public TypeTraits {
 public:
  void DestroyRange(void* first, void* last) const noexcept override;
  void MoveRange(void* dest, void* first, void* last) const noexcept override;
  void ConstructRange(void* first, void* last, const void* initial) const noexcept override;
  void CopyRange(void* dest, const void* first, const void* last) const noexcept override;

  // Whether Construct builds an element as the type's own default constructor does (from
  // storage that holds zero bytes): a form that does says so.
  static constexpr bool kConstructsAsNew = false;

 protected:
  constexpr TypeTraitsNonPOD() = default;
  ~TypeTraitsNonPOD() = default;
};

// Equality of two elements by the type's own operator== (their bytes when it has none).
struct TypeEqualDefault {
  template <class T>
  static bool Equal(const T& a, const T& b) noexcept {
    if constexpr (std::equality_comparable<T>) {
      return a == b;
    } else {
      return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) ==
             0;
    }
  }
};

// Per-element operations of a class type T from its own special members: default
// construction, copy construction, copy assignment (a status it returns is dropped),
// destruction; Eq compares two elements.
template <class T, class Eq = TypeEqualDefault>
class TypeTraitsClassOps : public TypeTraitsNonPOD {
 public:
  bool IsEqual(const void* a, const void* b) const noexcept override {
    return Eq::Equal(*static_cast<const T*>(a), *static_cast<const T*>(b));
  }
  void Destroy(void* element) const noexcept override { static_cast<T*>(element)->~T(); }
  void Assign(void* dest, const void* source) const noexcept override {
    static_cast<void>(*static_cast<T*>(dest) = *static_cast<const T*>(source));
  }
  void Construct(void* element) const noexcept override { ::new (element) T; }
  void CopyConstruct(void* dest, const void* source) const noexcept override {
    if (dest != nullptr) ::new (dest) T(*static_cast<const T*>(source));
  }
  void Destruct(void* element) const noexcept override { Destroy(element); }

  static constexpr bool kConstructsAsNew = true;

 protected:
  constexpr TypeTraitsClassOps() = default;
  ~TypeTraitsClassOps() = default;
};

// The operations of a class type T: its own special members and equality. An element type
// whose array operations differ specialises this template (see the instances).
template <class T>
class TypeTraitsExtNonPOD : public TypeTraitsClassOps<T> {
 protected:
  constexpr TypeTraitsExtNonPOD() = default;
  ~TypeTraitsExtNonPOD() = default;
};

// Trivial types are plain; every other type is a class type.
template <class T>
using TypeTraitsKindOf =
    std::conditional_t<std::is_trivial_v<T>, TypeTraitsPOD, TypeTraitsExtNonPOD<T>>;

// The concrete traits of element type T.
template <class T, class Kind = TypeTraitsKindOf<T>>
class TypeTraitsDefault final : public Kind {
 public:
  constexpr TypeTraitsDefault() = default;
  int32_t Size() const noexcept override { return static_cast<int32_t>(sizeof(T)); }
};

// The one traits object of element type T: constant-initialised, shared by every array of
// T and never destroyed.
template <class T>
inline constexpr TypeTraitsDefault<T> kTypeTraits{};

class ZtArrayBase;

// A position in an array: the array and an element index.
struct ZtArrayPosition {
  const ZtArrayBase* array;
  int32_t index;
};

// The untyped array: element storage is one guarded block whose size is capacityBytes; the
// first count elements are constructed. Storage grows to the size asked for, and by at least
// growBytes and at least its own size, and never shrinks until the array is destroyed.
class ZtArrayBase {
 public:
  ZtArrayBase(const ZtArrayBase&) = delete;
  ZtArrayBase& operator=(const ZtArrayBase&) = delete;

  const TypeTraits* traits() const { return traits_; }
  int32_t count() const { return count_; }
  int32_t capacityBytes() const { return capacityBytes_; }
  int32_t growBytes() const { return growBytes_; }
  void* Data() { return data_; }
  const void* Data() const { return data_; }
  ZtArrayPosition Position(int32_t index) const { return {this, index}; }

  // Makes the array hold newCount elements by inserting or removing elements at the
  // position's index (a position of this array); new elements take the value at `initial`
  // when it is not null (it may be one of this array's own elements). When shrinking, a
  // position beyond the new count removes the last elements; when growing it must not
  // exceed count. kStatusInvalidParameter (0xC000000D) for a bad count or position, kStatusOverflow
  // (0xC0000095) when the storage size does not fit, kStatusNoMemory (0xC0000017) when the heap
  // refuses; on failure nothing changes.
  Status Resize(int32_t newCount, ZtArrayPosition position, const void* initial = nullptr) noexcept;
  // Removes every element (shrinking cannot fail).
  void Clear() noexcept { Resize(0, Position(0)).Ignore(); }

  // Replaces the whole content with copies of the elements [first, last) of one array of
  // the same element type (this array's own elements included). On failure this array is
  // left empty.
  Status AssignRange(ZtArrayPosition first, ZtArrayPosition last) noexcept;

 protected:
  ZtArrayBase(const TypeTraits* traits, int32_t growBytes) noexcept;
  ~ZtArrayBase();

  // Exchanges the complete contents of two arrays without touching any element.
  void Swap(ZtArrayBase& other) noexcept;

 private:
  const TypeTraits* traits_;
  int32_t count_ = 0;
  int32_t capacityBytes_ = 0;
  int32_t growBytes_;
  void* data_ = nullptr;
};

// Growth step in bytes for the constructor that sets one.
struct ZtArrayWithGrowth {
  int32_t bytes;
};

// The array of elements of type T.
template <class T>
class ZtArray : public ZtArrayBase {
  static_assert(alignof(T) <= 8, "guarded blocks give 8-byte alignment");

 public:
  // Empty, no storage; growth step max(sizeof(T), 128) bytes.
  ZtArray() noexcept : ZtArray(ZtArrayWithGrowth{128}) {}
  // Empty, no storage; growth step max(sizeof(T), growth.bytes) bytes.
  explicit ZtArray(ZtArrayWithGrowth growth) noexcept
      : ZtArrayBase(&kTypeTraits<T>,
                    growth.bytes > int32_t{sizeof(T)} ? growth.bytes : int32_t{sizeof(T)}) {}
  // Keeps the source's growth step; empty when storage cannot be allocated.
  ZtArray(const ZtArray& source) noexcept : ZtArray(ZtArrayWithGrowth{source.growBytes()}) {
    AssignRange(source.Position(0), source.Position(source.count())).Ignore();
  }
  // Element copies by assignment; empty when storage cannot be allocated.
  ZtArray& operator=(const ZtArray& source) noexcept {
    AssignRange(source.Position(0), source.Position(source.count())).Ignore();
    return *this;
  }
  ~ZtArray() = default;

  T* Data() { return static_cast<T*>(ZtArrayBase::Data()); }
  const T* Data() const { return static_cast<const T*>(ZtArrayBase::Data()); }
  T& operator[](int32_t i) { return Data()[i]; }
  const T& operator[](int32_t i) const { return Data()[i]; }
  T* begin() { return Data(); }
  T* end() { return Data() + count(); }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + count(); }

  // Exchanges storage, counts and growth steps with `other`; no element is touched.
  void Swap(ZtArray& other) noexcept { ZtArrayBase::Swap(other); }

  // Appends a copy of `value` (which may be an element of this array).
  Status Append(const T& value) noexcept {
    if (count() == INT32_MAX) return kStatusOverflow;
    return Resize(count() + 1, Position(count()), &value);
  }

  // Same count and equal elements at every index by T's own equality.
  friend bool operator==(const ZtArray& a, const ZtArray& b) {
    if (a.count() != b.count()) return false;
    for (int32_t i = 0; i < a.count(); ++i) {
      if (!(a.Data()[i] == b.Data()[i])) return false;
    }
    return true;
  }
};

}  // namespace zt
