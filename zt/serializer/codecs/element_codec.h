// Elements of containers: registered records as struct records with tag 0, others in their
// own value encoding; container headers and the checks every container reader makes.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/core/refcount.h"
#include "zt/core/sid.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/codecs/core_codecs.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/serializer/registry/type_registry.h"
#include "zt/serializer/registry/wire.h"

namespace zt::internal {

// The fewest bytes one value of T takes in its value encoding. Container codecs declare
// theirs as ValueCodec<C>::kMinSize; every encoding takes at least one byte.
template <class T>
constexpr uint32_t MinValueSize() {
  if constexpr (std::is_same_v<T, ZTUString> || std::is_same_v<T, ZTUPath>) {
    return WideStringCodec::kTerminatorSize;
  } else if constexpr (std::is_same_v<T, ZtBinaryArray> || std::is_same_v<T, TZtSID>) {
    return kLengthPrefixSize;
  } else if constexpr (std::is_same_v<T, TZtSIDList>) {
    return 8;
  } else if constexpr (requires { ValueCodec<T>::kMinSize; }) {
    return ValueCodec<T>::kMinSize;
  } else if constexpr (RawValue<T>) {
    return static_cast<uint32_t>(sizeof(T));
  } else {
    return 1;
  }
}

// Appends a container header of little-endian 32-bit words at the cursor.
template <size_t N>
[[nodiscard]] Status AppendWords(ZtBinaryArray* out, uint32_t* acc, const uint32_t (&words)[N]) {
  if (out == nullptr) {
    AddWireSize(acc, 4 * N);
    return kStatusOk;
  }
  uint8_t bytes[4 * N];
  for (size_t i = 0; i < N; ++i) Store32LE(bytes + 4 * i, words[i]);
  return AppendBytes(out, acc, bytes, sizeof(bytes));
}

// Takes a header of little-endian 32-bit words at the cursor; kStatusBadData (0xC000003F) with
// nothing moved when fewer bytes remain.
template <size_t N>
[[nodiscard]] Status TakeWords(ZtBinaryArray* in, uint32_t (&words)[N]) {
  if (in->Remaining() < 4 * N) return kStatusBadData;
  const uint8_t* p = in->data() + in->cursor();
  for (size_t i = 0; i < N; ++i) words[i] = Load32LE(p + 4 * i);
  in->Advance(4 * N);
  return kStatusOk;
}

// How the elements of type T travel where a codec runs: typed (T is the registered record its
// reach names, that description built from T: struct records with tag 0, the header carrying
// T's type hash and flag 1) or untyped (T's value encoding, hash 0 and flag 0; a container or a
// shared pointer among them passes the reach on to the records it holds).
template <class T>
class ElementCodec {
 public:
  explicit ElementCodec(Reach reach) noexcept : reach_(reach) {
    assert(TypeOf(reach) == nullptr || TypeOf(reach)->template Describes<T>());
  }

  bool typed() const { return type() != nullptr; }
  // T's description when the elements travel typed, else null.
  const ZtStructRegBase* type() const { return TypeOf(reach_); }
  uint32_t hash() const { return typed() ? type()->hash() : 0; }
  uint32_t flag() const { return typed() ? 1 : 0; }
  // The levels each element may open.
  Levels levels() const { return reach_.levels; }

  // A reader takes only the form the reach gives: flag 0 where the elements travel untyped
  // (the hash word is not looked at), any other flag with T's hash where they travel typed.
  bool Accepts(uint32_t flag, uint32_t hash) const {
    if (flag == 0) return !typed();
    return typed() && type()->hash() == hash;
  }

  // The fewest bytes one element takes on the wire.
  uint32_t MinSize() const { return typed() ? kInnerHeaderSize : MinValueSize<T>(); }

  // Whether `remaining` bytes could hold `count` elements (each followed by `extra`
  // bytes of its own). A count that could not is refused before anything is allocated.
  bool CountFits(uint32_t count, uint32_t remaining, uint32_t extra = 0) const {
    return count <= remaining / (MinSize() + extra);
  }

  [[nodiscard]] Status Write(const T& element, ZtBinaryArray* out, uint32_t* acc, Room room) const {
    if (typed())
      return SerializerAccess::WriteStruct(*type(), &element, out, acc, 0, levels(), room);
    return ValueCodec<T>::Write(element, out, acc, reach_, room);
  }
  [[nodiscard]] Status Read(T& element, ZtBinaryArray* in) const {
    if (typed()) return SerializerAccess::ReadStruct(*type(), &element, in, 0, levels());
    return ValueCodec<T>::Read(element, in, reach_);
  }

 private:
  // Only a registered record is typed: any other element (a container, a shared pointer)
  // holds the records the reach names.
  static const ZtStructRegBase* TypeOf(Reach reach) {
    if constexpr (RegisteredRecord<T>) {
      return reach.type;
    } else {
      return nullptr;
    }
  }

  Reach reach_;
};

// The plans' operations on a container of type C, from its codec.
template <PlannedContainer C>
struct ContainerOpsOf {
  using Codec = ValueCodec<C>;
  using Element = typename Codec::Element;

  static uint32_t EmptyHeader(const void* c, uint32_t hash, uint32_t flag, uint32_t* words) {
    const C& container = *static_cast<const C*>(c);
    if (!Codec::IsEmpty(container)) return 0;
    Codec::Header(container, 0, hash, flag, words);
    return Codec::kHeaderWords;
  }
  static bool TakeEmpty(void* c, const uint32_t* words, uint32_t hash, uint32_t flag) {
    return Codec::TakeEmpty(*static_cast<C*>(c), words, hash, flag);
  }

  static constexpr ZtContainerOps kOps{RegisteredRecord<Element>, Codec::kReadsOver,
                                       Codec::kHeaderWords, &EmptyHeader, &TakeEmpty};
};

// The run-time description of the record type a member of type M reaches (MemberOps::reached),
// from its C++ type (ReachedRecordType).
template <class M>
constexpr ReachedRecordInfo ReachedRecordInfoOf() {
  using Record = ReachedRecordType<M>;
  if constexpr (std::is_void_v<Record>) {
    return ReachedRecordInfo{};
  } else {
    return ReachedRecordInfo{NameHash(RecordTraits<Record>::kName), &kRecordTypeTag<Record>,
                             RawValue<Record>};
  }
}

}  // namespace zt::internal
