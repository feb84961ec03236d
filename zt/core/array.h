// Dynamic arrays whose element operations come from one traits object per element type.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "zt/core/status.h"

namespace zt {
namespace internal {

// Element operations of an array. Every argument is the address of an element; a range is
// [first, last) walked in steps of Size().
class TypeTraits {
 public:
  // Whether constructing, copying and assigning an element never ask the heap (plain
  // elements, and byte-copied ones but those built by their type's own constructor): an
  // array need not watch them for a refusal. Fixed by the form of the traits, at compile time.
  bool HeapFree() const noexcept { return heap_free_; }

  virtual bool IsEqual(const void* a, const void* b) const noexcept = 0;
  virtual void DestroyRange(void* first, void* last) const noexcept = 0;
  // Moves [first, last) into unconstructed storage at dest; the part of the source that dest
  // does not cover is left unconstructed. Overlap in either direction is allowed. Each
  // element keeps its value. Arrays rely on a move not failing: they move elements back to
  // undo a growth whose new elements could not be copied.
  virtual void MoveRange(void* dest, void* first, void* last) const noexcept = 0;
  // Constructs elements in [first, last); each takes the value of `initial` when it is given.
  // A class element's default constructor or copy drops what the heap refuses: the array
  // watches for that.
  virtual void ConstructRange(void* first, void* last, const void* initial) const noexcept = 0;
  // Assigns [first, last), in ascending order, to the constructed elements starting at dest.
  // Class elements drop what the heap refuses, as above.
  virtual void CopyRange(void* dest, const void* first, const void* last) const noexcept = 0;
  virtual int32_t Size() const noexcept = 0;
  virtual void Destroy(void* element) const noexcept = 0;
  virtual void Assign(void* dest, const void* source) const noexcept = 0;
  virtual void Construct(void* element) const noexcept = 0;
  // Does nothing when dest is null.
  virtual void CopyConstruct(void* dest, const void* source) const noexcept = 0;
  virtual void Destruct(void* element) const noexcept = 0;

 protected:
  constexpr explicit TypeTraits(bool heap_free) noexcept : heap_free_(heap_free) {}
  ~TypeTraits() = default;

 private:
  bool heap_free_;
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
  constexpr TypeTraitsPOD() noexcept : TypeTraits(true) {}
  ~TypeTraitsPOD() = default;
};

// Class elements: ranges loop over the per-element operations, never copying an element's
// bytes, so elements that point into themselves stay valid. This MoveRange is construction
// plus an assignment that takes over what the source holds: for intrusive lists only, which
// splice their nodes. TypeTraitsClassOps moves by T's move constructor instead.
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
  constexpr TypeTraitsNonPOD() noexcept : TypeTraits(false) {}
  // A form whose element operations never ask the heap says so.
  constexpr explicit TypeTraitsNonPOD(bool heap_free) noexcept : TypeTraits(heap_free) {}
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

// Moves the elements [first, last) of type T to the storage at dest by T's move constructor,
// destroying each source element once it is moved; overlap in either direction is allowed.
// The elements are exactly T, so the destructor is called without a virtual dispatch.
template <class T>
void RelocateRange(T* dest, T* first, T* last) noexcept {
  if (dest == first) return;
  const auto relocate = [](T* to, T* from) noexcept {
    ::new (static_cast<void*>(to)) T(static_cast<T&&>(*from));
    from->T::~T();
  };
  // Down (or elsewhere) from the bottom, up from the top: each element lands in storage that
  // is unconstructed, or whose element has already moved on.
  if (reinterpret_cast<uintptr_t>(dest) < reinterpret_cast<uintptr_t>(first)) {
    for (T* from = first; from != last; ++from, ++dest) relocate(dest, from);
  } else {
    T* to = dest + (last - first);
    for (T* from = last; from != first;) relocate(--to, --from);
  }
}

// Per-element operations of a class type T from its own special members: default
// construction, copy construction, copy assignment (a status it returns is dropped),
// destruction; Eq compares two elements. Ranges move by T's move constructor, which must
// keep every field and not ask the heap. A type that declares its copy gets no move
// constructor and would move by its copy, so it declares one, as the library's strings,
// secrets, arrays, byte buffers, SIDs, pointer lists and hash maps do.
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
  void MoveRange(void* dest, void* first, void* last) const noexcept override {
    RelocateRange(static_cast<T*>(dest), static_cast<T*>(first), static_cast<T*>(last));
  }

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

}  // namespace internal

class ZtArrayBase;

namespace internal {
// The element operations an array uses, for the library's own tests: they run on any storage,
// and an element they destroy or overwrite is still the array's.
inline const TypeTraits* ArrayTraits(const ZtArrayBase& array) noexcept;
}  // namespace internal

// A position in an array: the array and an element index.
struct ZtArrayPosition {
  const ZtArrayBase* array;
  int32_t index;
};

// The untyped array: element storage is one guarded block whose size is capacityBytes; the
// first count elements are constructed. Storage grows to the size asked for, and by at least
// growBytes and at least its own size; Resize and AssignRange never shrink it. Swap exchanges
// it whole, smaller or larger: after a move, or copies made in an array of their own and
// swapped in, the array has the storage it was given.
class ZtArrayBase {
 public:
  ZtArrayBase(const ZtArrayBase&) = delete;
  ZtArrayBase& operator=(const ZtArrayBase&) = delete;

  int32_t count() const { return count_; }
  int32_t capacityBytes() const { return capacityBytes_; }
  int32_t growBytes() const { return growBytes_; }
  void* Data() { return data_; }
  const void* Data() const { return data_; }
  ZtArrayPosition Position(int32_t index) const { return {this, index}; }

  // Removes every element (shrinking only destroys and moves elements: it cannot fail).
  void Clear() noexcept { Resize(0, Position(0)).Ignore(); }

  // Replaces the whole content with copies of the elements [first, last) of one array of
  // the same element type (this array's own elements included: then only elements around
  // them are removed, which cannot fail). The copies are made in storage of their own before
  // this array's elements go, so the source may lie inside one of them; they then move into
  // this array's storage where it holds them. kStatusNoMemory (0xC0000017) when the heap
  // refuses the storage or a request of an element's copy; on failure this array is as it
  // was.
  Status AssignRange(ZtArrayPosition first, ZtArrayPosition last) noexcept;

 protected:
  ZtArrayBase(const internal::TypeTraits* traits, int32_t growBytes) noexcept;
  ~ZtArrayBase();

  // Makes the array hold newCount elements by inserting or removing elements at the
  // position's index (a position of this array); new elements take the value at `initial`
  // when it is not null (it may be one of this array's own elements). When shrinking, a
  // position beyond the new count removes the last elements; when growing it must not
  // exceed count. kStatusInvalidParameter (0xC000000D) for a bad count or position, kStatusOverflow
  // (0xC0000095) when the storage size does not fit, kStatusNoMemory (0xC0000017) when the heap
  // refuses the storage or a request made while the new elements are built (by the default
  // constructor, or as copies of `initial`); on failure nothing changes (the new elements are
  // destroyed, and the elements moved for them move back; moves never fail). Untyped: `initial`
  // is taken for an element, whatever it points to, so only the typed array calls it.
  Status Resize(int32_t newCount, ZtArrayPosition position, const void* initial = nullptr) noexcept;

  // Exchanges the complete contents of two arrays without touching any element.
  void Swap(ZtArrayBase& other) noexcept;

 private:
  friend const internal::TypeTraits* internal::ArrayTraits(const ZtArrayBase& array) noexcept;

  const internal::TypeTraits* traits_;
  int32_t count_ = 0;
  int32_t capacityBytes_ = 0;
  int32_t growBytes_;
  void* data_ = nullptr;
};

inline const internal::TypeTraits* internal::ArrayTraits(const ZtArrayBase& array) noexcept {
  return array.traits_;
}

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
      : ZtArrayBase(&internal::kTypeTraits<T>,
                    growth.bytes > int32_t{sizeof(T)} ? growth.bytes : int32_t{sizeof(T)}) {}
  // Keeps the source's growth step; empty when the storage or an element's copy cannot be
  // allocated (AssignRange).
  ZtArray(const ZtArray& source) noexcept : ZtArray(ZtArrayWithGrowth{source.growBytes()}) {
    AssignRange(source.Position(0), source.Position(source.count())).Ignore();
  }
  // Takes the source's storage, elements and growth step without touching an element or
  // asking the heap; the source is left empty, without storage.
  ZtArray(ZtArray&& source) noexcept : ZtArray(ZtArrayWithGrowth{source.growBytes()}) {
    Swap(source);
  }
  // Element copies by assignment; as it was when the storage or an element's copy cannot be
  // allocated (AssignRange).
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

  // Makes the array hold newCount elements by inserting or removing elements at the
  // position's index (a position of this array); new elements are copies of *initial when it
  // is given (it may be one of this array's own elements), else default-constructed. When
  // shrinking, a position beyond the new count removes the last elements; when growing it
  // must not exceed count. kStatusInvalidParameter (0xC000000D) for a bad count or position,
  // kStatusOverflow (0xC0000095) when the storage size does not fit, kStatusNoMemory
  // (0xC0000017) when the heap refuses the storage or a request made while the new elements
  // are built (by the default constructor, or as copies of *initial); on failure nothing
  // changes (the new elements are destroyed, and the elements moved for them move back;
  // moves never fail).
  Status Resize(int32_t newCount, ZtArrayPosition position, const T* initial = nullptr) noexcept {
    return ZtArrayBase::Resize(newCount, position, initial);
  }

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
