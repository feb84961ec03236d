// Value codecs: a registered record as its struct record, a raw value (raw_value.h) as its
// bytes; the library's own value types specialise them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/read_budget.h"
#include "zt/core/refcount.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/codecs/raw_value.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/serializer/registry/type_registry.h"
#include "zt/serializer/registry/wire.h"

namespace zt {

// A value written or read on its own is passed as itself, not as a pointer to it.
template <class T>
concept NotAPointer = !std::is_pointer_v<T>;

// The value codecs and what they share: the library's own. Their calls check nothing first: a
// program writes and reads a value with WriteValue and ReadValue, which check it (below).
namespace internal {

// A raw value at an address of any alignment (a member of a byte-packed record): its
// sizeof(T) bytes as its description says (kRawDescription), put into the buffer with the bits
// that hold no data (its padding, the tail past its data, which may be another object's) as
// zero; a declared class's padding goes as memory holds it, being data to the library. A type
// that does not travel as its bytes is refused, and one larger than a buffer holds is
// kStatusOverflow.
template <class T>
[[nodiscard]] Status WriteRawAt(const void* value, ZtBinaryArray* out, uint32_t* acc) {
  if constexpr (!RawValue<T>) {
    return kStatusBadData;  // its image could hold addresses
  } else if constexpr (sizeof(T) > ZtBinaryArray::kMaxCapacity) {
    return kStatusOverflow;  // more than any buffer holds
  } else {
    AddWireSize(acc, sizeof(T));
    if (out == nullptr) return kStatusOk;
    ZT_TRY(out->Grow(sizeof(T)));
    Blend<T>(out->data() + out->cursor(), static_cast<const unsigned char*>(value), 0,
             Unheld::kCleared);
    out->Advance(sizeof(T));
    return kStatusOk;
  }
}

// Takes a value of a declared class that is not copied byte for byte through its own
// assignment, from the bytes at `bytes`; a fixed array of them element by element. The image
// may hold a secret (a PIN, a password): it is wiped on every way out, an exception from the
// class's own assignment included (which passes to the caller, the elements before it
// assigned).
template <class T>
void AssignFrom(void* value, const uint8_t* bytes) {
  if constexpr (std::is_array_v<T>) {
    using E = std::remove_extent_t<T>;
    for (size_t k = 0; k < std::extent_v<T>; ++k) {
      AssignFrom<E>(static_cast<E*>(value) + k, bytes + k * sizeof(E));
    }
  } else {
    struct Image {
      alignas(T) unsigned char bytes[sizeof(T)];
      ~Image() { WipeBytes(bytes, sizeof(bytes)); }
    } image;
    std::memcpy(image.bytes, bytes, sizeof(T));
    // The assignment reads the image where it lies: a compiler that knew its bytes would keep a
    // copy of them in the frame (g++ 12 does), which no wipe reaches.
    asm volatile("" : : "r"(image.bytes) : "memory");
    *static_cast<T*>(value) = *std::launder(reinterpret_cast<const T*>(image.bytes));
  }
}

// Reads a raw value at an address of any alignment, as its description says: its data copied
// (its data bytes, or the bits its members hold), each byte read as 0 or 1, or taken through
// its own assignment; never past its data, which another object's bytes may follow.
template <class T>
[[nodiscard]] Status ReadRawAt(void* value, ZtBinaryArray* in) {
  if (in == nullptr) return kStatusOk;
  constexpr RawDescription kD = kRawDescription<T>;
  if constexpr (!kD.raw() || sizeof(T) > ZtBinaryArray::kMaxCapacity) {
    return kStatusBadData;  // or more bytes than any buffer holds
  } else {
    if (in->Remaining() < sizeof(T)) return kStatusBadData;
    const uint8_t* p = in->data() + in->cursor();
    if constexpr (kD.read == RawRead::kZeroOrOne) {
      // One byte for each flag, in a fixed array or a std::array: false and true are 0 and 1.
      unsigned char* const flags = static_cast<unsigned char*>(value);
      for (size_t k = 0; k < sizeof(T); ++k) flags[k] = static_cast<unsigned char>(p[k] != 0);
    } else if constexpr (kD.read == RawRead::kAssign) {
      // Such types are byte-packed, so any address suits them.
      static_assert(alignof(T) == 1,
                    "a class declared to travel as its bytes (zt::kTravelsRaw) that is not copied "
                    "byte for byte (a copy, assignment or destructor of its own or of a field's) "
                    "is read through its assignment at any address, a member of a byte-packed "
                    "record too: declare it byte-packed, between #pragma pack(push, 1) and "
                    "#pragma pack(pop)");
      AssignFrom<T>(value, p);
    } else {
      CopyHeld<T>(value, p);
    }
    in->Advance(sizeof(T));
    return kStatusOk;
  }
}

// Why T does not travel in its codec's raw form, for the compiler's messages: kRaw for a raw
// value, a registered record and a fixed array of records (which have messages of their own).
template <class T>
inline constexpr RawReason kUncarried = [] {
  if constexpr (RegisteredRecord<std::remove_all_extents_t<T>>) {
    return RawReason::kRaw;
  } else {
    return kRawDescription<T>.reason;
  }
}();

// The codec of one value type. The primary template is the raw form; the framework's own
// value types (strings, byte buffers, SIDs, containers) specialise it. Each has
//   Write(value, out, acc, reach, room): appends the value's encoding at the cursor of `out`
//     and/or adds its size to `acc`; `reach` says how the records it reaches travel and the
//     levels they may open (Reach), `room` whether the buffer holds the room measured for it
//     already (Room);
//   Read(value, in, reach): reads it at the cursor of `in`; with no stream, as the codec says
//     (most change nothing).
template <class T>
struct ValueCodec {
  // One message for each reason a type is refused (ZT_RAW_REASONS), with the ways on that work
  // for it; the rule is stated at zt::kTravelsRaw (zt/serializer/codecs/raw_value.h).
#define ZT_VALUE_REFUSED(reason, what, way)         \
  static_assert(kUncarried<T> != RawReason::reason, \
                "this type cannot be carried: it is or holds " what ". " way);
  ZT_RAW_REASONS(ZT_VALUE_REFUSED)
#undef ZT_VALUE_REFUSED
  static_assert(!std::is_array_v<T> || !RegisteredRecord<std::remove_all_extents_t<T>>,
                "a fixed array of records has no encoding of its own: declare it as a member of a "
                "record, or hold the records in a zt::ZtArray");
  static constexpr bool kRawForm = true;
  // A read sets every bit of the data of a value set by its bytes (see kValueReadReplaces): its
  // padding and a tail it lends hold none.
  static constexpr bool kReadReplaces = kRawDescription<T>.set_as_bytes();

  [[nodiscard]] static Status Write(const T& value, ZtBinaryArray* out, uint32_t* acc, Reach,
                                    Room) {
    return WriteRawAt<T>(&value, out, acc);
  }
  // A value a program hands over may be a base or a [[no_unique_address]] member whose tail
  // holds another object (RawDescription::lends_tail): ReadRawAt reads no further than its data.
  [[nodiscard]] static Status Read(T& value, ZtBinaryArray* in, Reach) {
    return ReadRawAt<T>(&value, in);
  }
};

// Whether a read of T's value encoding into a T that held something leaves what the same
// read into a new T leaves (its memory aside): a codec whose read replaces all a value holds
// says so with kReadReplaces. A list reads over the values it holds only then, and renews any
// other first; records are read over as their type's plan says (ReadOverPlan).
template <class T>
inline constexpr bool kValueReadReplaces = [] {
  if constexpr (requires { ValueCodec<T>::kReadReplaces; }) {
    return ValueCodec<T>::kReadReplaces;
  } else {
    return false;
  }
}();

// Whether T travels in the raw form (its codec is the primary template).
template <class T>
inline constexpr bool kRawCodec = requires {
  ValueCodec<T>::kRawForm;
};

// The description of T in `registry` when T is a registered record there, built from T
// itself, else null (another type under T's name counts as not registered).
template <class T>
const ZtStructRegBase* FindRecordType(const TypeRegistry& registry) {
  if constexpr (RegisteredRecord<T>) {
    return registry.FindTypeOf<T>();
  } else {
    return nullptr;
  }
}

// A container whose codec lets the per-type plans write and read it while it is empty.
template <class C>
concept PlannedContainer = !std::is_array_v<C> && requires {
  typename ValueCodec<C>::Element;
  ValueCodec<C>::kHeaderWords;
};

// The pointee type of a shared pointer, else void.
template <class T>
struct SharedPointee {
  using type = void;
};
template <class T>
struct SharedPointee<TPtr<T>> {
  using type = T;
};
template <class T>
struct SharedPointee<CTPtr<T>> {
  using type = T;
};

// The record type a value of type T is or reaches, as a C++ type (ReachedRecordInfo describes
// it at run time): T itself, a fixed array's element, a shared pointer's pointee, or a
// container's element, followed down to the record; void when there is none (a value of plain
// bytes, a string, a container of them). Every way of reaching a record is followed here, and
// only here.
template <class T>
struct ReachedRecordTypeOf {
  using type = void;
};
template <class T>
requires RegisteredRecord<T>
struct ReachedRecordTypeOf<T> {
  using type = T;
};
template <class T>
requires(!RegisteredRecord<T> && std::is_array_v<T>) struct ReachedRecordTypeOf<T> {
  using type = typename ReachedRecordTypeOf<std::remove_extent_t<T>>::type;
};
template <class T>
requires(!RegisteredRecord<T> && !std::is_array_v<T> &&
         !std::is_void_v<typename SharedPointee<T>::type>) struct ReachedRecordTypeOf<T> {
  using type = typename ReachedRecordTypeOf<typename SharedPointee<T>::type>::type;
};
template <class T>
requires(!RegisteredRecord<T> && std::is_void_v<typename SharedPointee<T>::type> &&
         PlannedContainer<T>) struct ReachedRecordTypeOf<T> {
  using type = typename ReachedRecordTypeOf<typename ValueCodec<T>::Element>::type;
};
template <class T>
using ReachedRecordType = typename ReachedRecordTypeOf<T>::type;

template <class T>
inline constexpr bool kIsArrayValue = false;
template <class E>
inline constexpr bool kIsArrayValue<ZtArray<E>> = true;

// Whether the object `in` lies in the `bytes` bytes at `first`.
inline bool StreamWithin(const ZtBinaryArray* in, const void* first, std::size_t bytes) noexcept {
  const auto at = reinterpret_cast<uintptr_t>(in);
  const auto from = reinterpret_cast<uintptr_t>(first);
  return at >= from && at - from < bytes;
}

// Whether the stream lies where a read of `value` replaces it, as far as that is seen at
// little cost: in the value's own bytes, among an array value's elements (one range), or in
// one of a pointer list value's elements (one look per element, where the read takes one per
// element anyway). A stream deeper inside (in memory an element owns, or in a node of an
// intrusive list or of a map) is not looked for.
template <class T>
bool StreamInsideValue(const ZtBinaryArray* in, const T& value) noexcept {
  if (StreamWithin(in, &value, sizeof(T))) return true;
  if constexpr (kIsArrayValue<T>) {
    return StreamWithin(in, value.Data(), sizeof(*value.Data()) * std::size_t(value.count()));
  } else if constexpr (std::is_base_of_v<ZtList, T> && !std::is_same_v<ZtList, T>) {
    for (const auto* element : value) {
      if (StreamWithin(in, element, sizeof(*element))) return true;
    }
  }
  return false;
}

}  // namespace internal

// kStatusBadData when a value of type T written or read on its own cannot travel whole,
// whatever it holds (an empty container, a null pointer): where the record type it is or
// reaches is not registered here and cannot travel as its bytes, or cannot travel whole
// itself (ZtStructRegBase::CheckCarried). Free for a type that reaches no record.
template <class T>
[[nodiscard]] Status CheckValueCarried(const TypeRegistry& registry) {
  using Record = internal::ReachedRecordType<T>;
  if constexpr (!std::is_void_v<Record>) {
    const ZtStructRegBase* const type = registry.FindTypeOf<Record>();
    if (type == nullptr)
      return internal::RawValue<Record> ? Status(kStatusOk) : Status(kStatusBadData);
    return type->CheckCarried();
  }
  return kStatusOk;
}

// A value on its own: a registered T as a struct record tagged with T's type hash, else the
// value's own codec (a container, a shared pointer, a string...). A write appends it after the
// content of `out`, wherever its cursor stood, and leaves the cursor after it, as a record's
// write does; `acc`, when given, has the bytes written added to it; with no `out` the value is
// only measured into it. A read with no
// stream gives a record every default, a shared pointer null and a string list no strings,
// and leaves any other value as it was. The container codecs' own calls (WriteArray,
// ReadList...) come here. A value that cannot travel whole (CheckValueCarried) gives
// kStatusBadData before anything is written, measured or read: the buffer, its cursor and the
// value as they were. One whose records nest past the registry's nesting limit gives
// kStatusTooDeep: a read where it meets the record past the limit, leaving what a failed read
// leaves (the records read before it, as the value's codec says). A failed write, for depth
// or any other cause, takes back what it wrote: the buffer and the count as they were. An
// exception from a declared class's own assignment, through which it is read, passes to the
// caller: the elements before it assigned, the image of the peer's bytes wiped (AssignFrom). A
// fixed array of records does not compile, nor does a pointer passed for the value, but for a
// SID's or a SID list's (core_codecs.h), which comes here. The stream read from must not lie
// inside the value read into (in its bytes, or in memory it owns): the read replaces what it
// holds, and would read on from a stream that is gone. Where that is seen at little cost (the
// stream is the value or lies in it, among an array value's elements, or in one of a pointer
// list value's elements), the read gives kStatusInvalidParameter (0xC000000D) before anything
// else, the stream and the value as they were.
template <NotAPointer T>
[[nodiscard]] Status WriteValue(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                const T& value) {
  static_assert(!std::is_volatile_v<T>, "a value written must not be volatile");
  ZT_TRY(CheckValueCarried<T>(registry));  // whatever the value holds
  const internal::Levels levels = internal::TopLevels(registry);
  return internal::WriteWhole(out, acc, [&] {
    if (out != nullptr) out->SetCursor(out->size());  // after the content, wherever it stood
    if (const ZtStructRegBase* type = internal::FindRecordType<T>(registry)) {
      return internal::SerializerAccess::WriteStruct(*type, &value, out, acc, type->hash(), levels);
    }
    const internal::Reach reach{internal::FindRecordType<internal::ReachedRecordType<T>>(registry),
                                levels};
    return internal::ValueCodec<T>::Write(value, out, acc, reach, internal::Room::kToMake);
  });
}

template <NotAPointer T>
[[nodiscard]] Status ReadValue(const TypeRegistry& registry, ZtBinaryArray* in, T& value) {
  static_assert(!std::is_const_v<T>, "a value read into must not be const");
  static_assert(!std::is_volatile_v<T>, "a value read into must not be volatile");
  if constexpr (std::is_const_v<T> || std::is_volatile_v<T>) {
    return kStatusInvalidParameter;
  } else {
    if (in != nullptr && internal::StreamInsideValue(in, value)) return kStatusInvalidParameter;
    ZT_TRY(CheckValueCarried<T>(registry));  // before any of it is read
    const internal::Levels levels = internal::TopLevels(registry);
    if (const ZtStructRegBase* type = internal::FindRecordType<T>(registry)) {
      if (in == nullptr) {
        return internal::SerializerAccess::ReadStruct(*type, &value, in, type->hash(), levels);
      }
      return internal::BudgetedRead(in, [&] {
        return internal::SerializerAccess::ReadStruct(*type, &value, in, type->hash(), levels);
      });
    }
    const internal::Reach reach{internal::FindRecordType<internal::ReachedRecordType<T>>(registry),
                                levels};
    return internal::ValueCodec<T>::Read(value, in, reach);
  }
}

template <NotAPointer T>
[[nodiscard]] Status WriteValue(ZtBinaryArray* out, uint32_t* acc, const T& value) {
  return WriteValue(Registry(), out, acc, value);
}
template <NotAPointer T>
[[nodiscard]] Status ReadValue(ZtBinaryArray* in, T& value) {
  return ReadValue(Registry(), in, value);
}

}  // namespace zt
