// Pointer lists: an array of pointers to separately allocated elements.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "zt/core/heap.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/platform/alloc.h"

namespace zt {

class ZtList;
template <class T>
class ZtListZtNew;

// The pointer types whose list iterators convert to one of To: T* to const T*.
template <class From, class To>
concept ZtListPointerToConst =
    !std::is_same_v<From, To> && std::is_same_v<To, const std::remove_pointer_t<From>*>;

// A position among a pointer list's slots in use. `*it` is the pointer in the slot, as the
// list's GetAt gives it (null where the slot holds null), so a range-for reads
// `for (const T* element : list)` and the standard algorithms take the pointers as values.
// Random access; as the pointers are read by value, not as references into the slots, the
// legacy category is input. Valid until the list next grows or removes a slot.
template <class Pointer>
class ZtListIterator {
 public:
  using iterator_concept = std::random_access_iterator_tag;
  using iterator_category = std::input_iterator_tag;
  using value_type = Pointer;
  using difference_type = std::ptrdiff_t;
  using reference = Pointer;
  using pointer = void;

  ZtListIterator() = default;
  // A list's iterator converts to its const_iterator.
  template <ZtListPointerToConst<Pointer> Other>
  ZtListIterator(ZtListIterator<Other> other) : slot_(other.slot_) {}  // NOLINT: implicit

  Pointer operator*() const { return static_cast<Pointer>(*slot_); }
  Pointer operator[](difference_type n) const { return static_cast<Pointer>(slot_[n]); }

  ZtListIterator& operator++() {
    ++slot_;
    return *this;
  }
  ZtListIterator operator++(int) { return ZtListIterator(slot_++); }
  ZtListIterator& operator--() {
    --slot_;
    return *this;
  }
  ZtListIterator operator--(int) { return ZtListIterator(slot_--); }
  ZtListIterator& operator+=(difference_type n) {
    slot_ += n;
    return *this;
  }
  ZtListIterator& operator-=(difference_type n) {
    slot_ -= n;
    return *this;
  }
  friend ZtListIterator operator+(ZtListIterator it, difference_type n) { return it += n; }
  friend ZtListIterator operator+(difference_type n, ZtListIterator it) { return it += n; }
  friend ZtListIterator operator-(ZtListIterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(ZtListIterator a, ZtListIterator b) { return a.slot_ - b.slot_; }
  bool operator==(const ZtListIterator&) const = default;
  auto operator<=>(const ZtListIterator&) const = default;

 private:
  // Only a list makes an iterator from its slots: any other slots would be read as its
  // elements.
  friend class ZtList;
  template <class>
  friend class ZtListZtNew;
  template <class>
  friend class ZtListIterator;
  explicit ZtListIterator(void* const* slot) : slot_(slot) {}

  void* const* slot_ = nullptr;
};

// The untyped list: a guarded array of `capacity` pointer slots, the first `count` of them in
// use and the rest null. It never allocates, copies or destroys an element.
class ZtList : public HeapAllocated {
 public:
  static constexpr uint32_t kDefaultGrowStep = 20;

  ZtList() noexcept = default;
  ZtList(const ZtList&) = delete;
  ZtList& operator=(const ZtList&) = delete;
  // Releases the pointer array; the elements are not touched.
  virtual ~ZtList();

  uint32_t capacity() const { return capacity_; }
  uint32_t count() const { return count_; }
  uint32_t growStep() const { return growStep_; }
  uint32_t tag() const { return tag_; }
  void SetGrowStep(uint32_t slots) { growStep_ = slots; }
  void SetTag(uint32_t tag) { tag_ = tag; }

  // The pointer in slot `index`, or null when index >= count.
  void* GetAt(uint32_t index) const { return index < count_ ? items_[index] : nullptr; }

  // The pointers of slots 0 to count - 1, in order.
  using iterator = ZtListIterator<void*>;
  using const_iterator = ZtListIterator<const void*>;
  iterator begin() { return iterator(items_); }
  iterator end() { return iterator(items_ + count_); }
  const_iterator begin() const { return const_iterator(items_); }
  const_iterator end() const { return const_iterator(items_ + count_); }

  // Stores the pointer after the last element. A full list first grows by growStep slots or
  // by its own capacity, whichever is more (by growStep alone where twice the capacity would
  // not fit), so a list filled one element at a time copies each pointer a bounded number of
  // times. A growth failure is returned with the list unchanged.
  Status Append(void* element) noexcept;

  // Takes the pointer out of its slot; the following pointers move up one slot.
  // kStatusInvalidParameter (0xC000000D) when index >= count.
  virtual Status RemoveAt(uint32_t index) noexcept;

 protected:
  // Adds n slots. kStatusOverflow (0xC0000095) when the capacity or the array's byte size does not
  // fit 32 bits, kStatusNoMemory (0xC0000017) when the heap refuses; the list is then unchanged.
  Status Grow(uint32_t n) noexcept;
  // Grows the array to n slots at once when it has fewer; fails as Grow does.
  Status Reserve(uint32_t n) noexcept { return n > capacity_ ? Grow(n - capacity_) : kStatusOk; }
  void** items() const { return items_; }
  // Nulls the slots in use and sets count to 0.
  void Forget() noexcept { ForgetFrom(0); }
  // Nulls the slots from `index` on and keeps the ones before it.
  void ForgetFrom(uint32_t index) noexcept;
  // Takes the other's pointers in place of this list's, which are forgotten: into this list's
  // array where it holds them, else with the other's array, this one going to the other. The
  // other is left empty; grow steps and tags stay.
  void TakeSlots(ZtList& other) noexcept;

  // Takes the other's slots, count, grow step and tag without asking the heap; the other is
  // left empty, without slots.
  ZtList(ZtList&& other) noexcept
      : capacity_(std::exchange(other.capacity_, 0)),
        count_(std::exchange(other.count_, 0)),
        growStep_(other.growStep_),
        tag_(other.tag_),
        items_(std::exchange(other.items_, nullptr)) {}

 private:
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  uint32_t growStep_ = kDefaultGrowStep;
  uint32_t tag_ = 0;
  void** items_ = nullptr;
};

namespace internal {

// How a pointer list makes and releases one element of type T. By default a new element is
// default-constructed on zero bytes (padding and what its constructor leaves alone hold
// zero, as in a new array's elements), and a copy is a new element that receives the source's bytes
// (trivially copyable T) or is assigned the source. A default constructor or an assignment
// drops what the heap refuses, so an element made or copied while the heap refused a request
// is released and not given out (a trivially default-constructible T is not watched);
// a T with a virtual destructor is created with new (std::nothrow) and released with delete,
// any other T with New and Delete. An element type whose making or release
// differs specialises NewDefault, NewCopy or Release (and then Renew to match), e.g.
//   template <> Foo* internal::ZtListElement<Foo>::NewCopy(const Foo& source) noexcept;
// The list's own: each call takes or gives an element that the caller vouches for, and none
// knows whether a list still holds it.
template <class T>
struct ZtListElement {
  // A new default-constructed element, or null when the heap refuses it or a request of its
  // constructor.
  static T* NewDefault() noexcept {
    void* storage;
    if constexpr (std::has_virtual_destructor_v<T>) {
      static_assert(std::is_base_of_v<HeapAllocated, T>,
                    "polymorphic elements live on the hooked heap");
      storage = T::operator new(sizeof(T), std::nothrow);  // released by delete
    } else {
      storage = internal::HeapAllocate(sizeof(T));  // released by Delete, as from New<T>
    }
    if (storage == nullptr) return nullptr;
    ZeroElementStorage(storage, sizeof(T));
    return ConstructNew(storage);
  }

  // A new copy of `source`, or null when the heap refuses the element or a request of the
  // copy.
  static T* NewCopy(const T& source) noexcept {
    T* const element = NewDefault();
    if (element == nullptr) return nullptr;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memcpy(static_cast<void*>(element), &source, sizeof(T));
    } else {
      const internal::RefusalWatch watch;
      static_cast<void>(*element = source);
      if (watch.refused()) {
        Release(element);
        return nullptr;
      }
    }
    return element;
  }

  // Destroys and frees an element.
  static void Release(T* element) noexcept {
    if constexpr (std::has_virtual_destructor_v<T>) {
      delete element;
    } else {
      Delete(element);
    }
  }

  // Turns an element into a new one, as NewDefault makes it, nothing of the old one's state
  // kept: destroyed and default-constructed again in the same memory when it is exactly a T;
  // an element of a type derived from T (reached through T's virtual destructor) is released
  // instead and a new T made. Returns the new element; null when the heap refuses the new T
  // or a request of its constructor (the old element is released all the same), and for a
  // null element.
  static T* Renew(T* element) noexcept {
    if (element == nullptr) return nullptr;
    if constexpr (std::has_virtual_destructor_v<T>) {
      if (typeid(*element) != typeid(T)) {
        Release(element);
        return NewDefault();
      }
    }
    element->~T();
    ZeroElementStorage(element, sizeof(T));
    return ConstructNew(element);  // as NewDefault constructs it
  }

 private:
  // Default-constructs a T in `storage` (zero bytes of an element's memory). A constructor
  // that asks the heap drops what it refuses: when the heap refused a request meanwhile, the
  // element is released and the result is null. A trivially default-constructible T never
  // asks the heap and is not watched.
  static T* ConstructNew(void* storage) noexcept {
    if constexpr (std::is_trivially_default_constructible_v<T>) {
      return ::new (storage) T();
    } else {
      const internal::RefusalWatch watch;
      T* element;
      if constexpr (std::has_virtual_destructor_v<T>) {
        element = ::new (storage) T;
      } else {
        element = ::new (storage) T();
      }
      if (!watch.refused()) return element;
      Release(element);
      return nullptr;
    }
  }
};

}  // namespace internal

// The owning list of elements of type T: whoever hands an element to Append gives it to the
// list. A list flagged as a view (doesNotOwn) holds elements that belong to someone else and
// never releases one: where an owning list releases an element (RemoveAt, DeleteFrom,
// DeleteAll, the destructor) a view forgets it. What would make an element that nobody owns
// is refused on a view (AppendNew, AppendCopy, RenewAt); a copy into it (CopyFrom, the
// assignment) and a read into it end the view first (EndView) and own what they make.
// The list releases its elements through the framework heap (internal::ZtListElement<T>::Release),
// so an element handed to it is made as its NewDefault makes one: by zt::New<T>
// (zt/core/heap.h), or by new (std::nothrow) for a T with a virtual destructor (derived from
// HeapAllocated). An element from plain new, malloc or the stack is undefined behaviour.
// AppendNew makes the element itself.
template <class T>
class ZtListZtNew : public ZtList {
 public:
  ZtListZtNew() noexcept = default;
  // An owning list holding copies of the source's elements, as the assignment makes them;
  // tag 0 and growStep 20 like every new list.
  ZtListZtNew(const ZtListZtNew& source) noexcept : ZtList() { *this = source; }
  // Takes the source's elements, slots, tag, grow step and view flag without asking the heap
  // (an array moves its elements so); the source is left an empty owning list.
  ZtListZtNew(ZtListZtNew&& source) noexcept
      : ZtList(static_cast<ZtList&&>(source)),
        doesNotOwn_(std::exchange(source.doesNotOwn_, false)) {}
  ~ZtListZtNew() override { DeleteAll(); }

  bool doesNotOwn() const { return doesNotOwn_; }
  // Makes the list a view (true) or an owning list (false), as it is from then on, over the
  // elements it holds: they pass to the caller (a view made of an owning list) or from the
  // caller to the list (an owning list made of a view), who says so by the call. Set on an
  // empty list, it only says what the list is.
  void SetDoesNotOwn(bool view) { doesNotOwn_ = view; }
  // Makes a view an owning list, empty: the elements it views belong to someone else and are
  // forgotten, none released. Readers call it before they fill a list, so that a read into a
  // view owns what it reads. An owning list is left as it is.
  void EndView() noexcept {
    if (!doesNotOwn_) return;
    Forget();
    doesNotOwn_ = false;
  }

  T* GetAt(uint32_t index) const { return static_cast<T*>(ZtList::GetAt(index)); }
  // Appends an element made as NewDefault makes one (see above); the list owns it from then
  // on (a view borrows it). A growth failure is returned with the list unchanged and the
  // element still the caller's.
  Status Append(T* element) noexcept { return ZtList::Append(element); }

  // Makes a new default-constructed element, appends it and stores it in *element for the
  // caller to fill in; the list owns it. kStatusInvalidParameter (0xC000000D) for a null
  // `element`, and on a view (*element null, nothing made); kStatusNoMemory (0xC0000017) when
  // the heap refuses the element or a request of its constructor, or the growth failure, with
  // the list unchanged, nothing allocated kept, and *element null.
  Status AppendNew(T** element) noexcept {
    if (element == nullptr) return kStatusInvalidParameter;
    *element = nullptr;
    if (doesNotOwn_) return kStatusInvalidParameter;
    T* const made = ZtListElement<T>::NewDefault();
    if (made == nullptr) return kStatusNoMemory;
    const Status status = ZtList::Append(made);
    if (status.failed()) {
      ZtListElement<T>::Release(made);
      return status;
    }
    *element = made;
    return kStatusOk;
  }

  // The elements of slots 0 to count - 1, in order: T* through a list,
  // const T* through a const list.
  using iterator = ZtListIterator<T*>;
  using const_iterator = ZtListIterator<const T*>;
  iterator begin() { return iterator(items()); }
  iterator end() { return iterator(items() + count()); }
  const_iterator begin() const { return const_iterator(items()); }
  const_iterator end() const { return const_iterator(items() + count()); }

  // Releases every element in slot order and empties the list; the array stays. A view
  // forgets them instead.
  void DeleteAll() noexcept { DeleteFrom(0); }
  // Releases the elements from slot `index` on, in slot order; the ones before it stay. A
  // view forgets them instead.
  void DeleteFrom(uint32_t index) noexcept {
    if (!doesNotOwn_) {
      for (uint32_t i = index; i < count(); ++i) {
        T* const element = static_cast<T*>(items()[i]);
        items()[i] = nullptr;
        if (element != nullptr) ZtListElement<T>::Release(element);
      }
    }
    ForgetFrom(index);
  }

  // Turns the element in slot `index` into a new default-constructed one
  // (ZtListElement<T>::Renew), in its own memory where it can, and returns it. Null when the
  // heap refuses the element or a request of its constructor: the old element is then
  // released and the slot holds null. A slot holding null (a renewal refused before) stays
  // null, and the result is null. Null, with nothing changed, when index >= count, and on a
  // view: the element is not the view's to renew.
  T* RenewAt(uint32_t index) noexcept {
    if (index >= count() || doesNotOwn_) return nullptr;
    T* const element = ZtListElement<T>::Renew(static_cast<T*>(items()[index]));
    items()[index] = element;
    return element;
  }

  // Appends a new copy of *source (ZtListElement<T>::NewCopy). kStatusInvalidParameter
  // (0xC000000D) for a null source, and on a view (nothing made); kStatusNoMemory (0xC0000017)
  // when the copy cannot be made whole, or the growth failure, with the list unchanged.
  Status AppendCopy(const T* source) noexcept {
    if (source == nullptr || doesNotOwn_) return kStatusInvalidParameter;
    T* const element = ZtListElement<T>::NewCopy(*source);
    if (element == nullptr) return kStatusNoMemory;
    const Status status = ZtList::Append(element);
    if (status.failed()) ZtListElement<T>::Release(element);
    return status;
  }

  // Makes this list hold copies of the source's elements, in order: the copies are made
  // first, in an array of their own grown to the source's count at once, and only then are
  // this list's elements released (a view forgets them and owns from then on: EndView), so
  // the source may be a view of this list's own elements, or lie inside one of them. The
  // copies move into this list's array where it holds them. The first failure
  // is returned at once with this list as it was: kStatusNoMemory (0xC0000017) when the array
  // or a copy cannot be made whole, kStatusInvalidParameter (0xC000000D) for a null source
  // slot. tag and growStep stay this list's own.
  Status CopyFrom(const ZtListZtNew& source) noexcept {
    if (&source == this) return kStatusOk;
    return TakeCopiesOf(source, false);
  }

  // Assignment, as records copy their list members: CopyFrom with the status dropped, so
  // this list is as it was when a copy cannot be made. A string list passes over null source
  // slots instead of failing on them. tag and growStep stay this list's own; a view assigned
  // to ends (EndView); a list assigned to itself is unchanged.
  ZtListZtNew& operator=(const ZtListZtNew& source) noexcept {
    if (&source == this) return *this;
    TakeCopiesOf(source, std::is_same_v<T, ZTUString>).Ignore();
    return *this;
  }

  // Releases the element in slot `index` (a view forgets it) and closes the gap.
  // kStatusInvalidParameter (0xC000000D) when index >= count.
  Status RemoveAt(uint32_t index) noexcept override {
    if (index >= count()) return kStatusInvalidParameter;
    T* const element = GetAt(index);
    ZtList::RemoveAt(index).Ignore();
    if (element != nullptr && !doesNotOwn_) ZtListElement<T>::Release(element);
    return kStatusOk;
  }

 private:
  // The element operations, under the name the list's calls use.
  template <class E>
  using ZtListElement = internal::ZtListElement<E>;

  // CopyFrom's work: copies of the source's elements in a list of their own (null slots
  // passed over where `nullsPassed`), which then takes the place of this list's elements.
  Status TakeCopiesOf(const ZtListZtNew& source, bool nullsPassed) noexcept {
    if (source.count() == 0) {
      EndView();
      DeleteAll();  // the array stays
      return kStatusOk;
    }
    ZtListZtNew copies;
    ZT_TRY(copies.Reserve(source.count()));
    for (const T* element : source) {
      if (element == nullptr && nullsPassed) continue;
      ZT_TRY(copies.AppendCopy(element));
    }
    EndView();
    DeleteAll();
    TakeSlots(copies);
    return kStatusOk;
  }

  bool doesNotOwn_ = false;
};

// The string-list member type: a list of strings, assigned from string lists.
class ZtStringList : public ZtListZtNew<ZTUString> {
 public:
  using ZtListZtNew<ZTUString>::operator=;
};

}  // namespace zt
