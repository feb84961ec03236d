// Pointer lists on the wire: {tag, count, element type hash, typed flag}, then the elements.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/read_budget.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/codecs/element_codec.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace internal {

// The header a pointer list travels under, little-endian words: its tag, the element count,
// the element type's hash and the typed flag. The list codec and the per-type plans write
// and read it.
struct ListHeader {
  enum Word : uint32_t { kTag, kCount, kHash, kFlag, kWords };
  static constexpr uint32_t kSize = 4 * kWords;

  static void Make(uint32_t tag, uint32_t count, uint32_t hash, uint32_t flag, uint32_t* words) {
    words[kTag] = tag;
    words[kCount] = count;
    words[kHash] = hash;
    words[kFlag] = flag;
  }
};

// The operations on a list of records of type E, for its reader, which does not know E.
template <class E>
inline constexpr ZtRecordListOps kRecordListOps{
    [](ZtList& list) { static_cast<ZtListZtNew<E>&>(list).EndView(); },
    [](ZtList& list, uint32_t index) { static_cast<ZtListZtNew<E>&>(list).DeleteFrom(index); },
    [](ZtList& list, uint32_t index) -> void* {
      return static_cast<ZtListZtNew<E>&>(list).RenewAt(index);
    },
    []() -> void* { return ZtListElement<E>::NewDefault(); },
    [](void* element) { ZtListElement<E>::Release(static_cast<E*>(element)); },
    []() -> int32_t {
      // Any suitably aligned address will do: the conversion is arithmetic only.
      const auto probe = static_cast<std::uintptr_t>(alignof(ZtListZtNew<E>)) * 64;
      const auto* list = reinterpret_cast<const ZtListZtNew<E>*>(probe);
      return static_cast<int32_t>(
          reinterpret_cast<std::uintptr_t>(static_cast<const ZtList*>(list)) - probe);
    }};

template <class T>
struct ValueCodec<ZtListZtNew<T>> {
  using Element = T;
  static constexpr uint32_t kHeaderWords = ListHeader::kWords;
  static constexpr uint32_t kHeaderSize = ListHeader::kSize;
  static constexpr uint32_t kMinSize = kHeaderSize;
  // A read leaves the stream's tag, a grow step set by the count and elements each as a new
  // one that read its bytes, whatever the list held.
  static constexpr bool kReadReplaces = true;
  // The elements it holds are read over, records as their type's ReadOverPlan says.
  static constexpr bool kReadsOver = true;

  static void Header(const ZtListZtNew<T>& list, uint32_t count, uint32_t hash, uint32_t flag,
                     uint32_t* words) {
    ListHeader::Make(list.tag(), count, hash, flag, words);
  }
  static bool IsEmpty(const ZtListZtNew<T>& list) { return list.count() == 0; }
  // An empty list reading an empty list's header takes its tag and the first grow step, as
  // ReadInBudget does.
  static bool TakeEmpty(ZtListZtNew<T>& list, const uint32_t* words, uint32_t hash, uint32_t flag) {
    if (list.count() != 0 || words[ListHeader::kCount] != 0 || words[ListHeader::kHash] != hash ||
        words[ListHeader::kFlag] != flag) {
      return false;
    }
    list.EndView();
    list.SetTag(words[ListHeader::kTag]);
    list.SetGrowStep(ZtList::kDefaultGrowStep);
    return true;
  }

  // A null slot (stored by a caller with Append) has no encoding: kStatusInvalidParameter
  // (0xC000000D).
  [[nodiscard]] static Status Write(const ZtListZtNew<T>& list, ZtBinaryArray* out, uint32_t* acc,
                                    Reach reach, Room room) {
    const ElementCodec<T> element(reach);
    uint32_t header[kHeaderWords];
    Header(list, list.count(), element.hash(), element.flag(), header);
    ZT_TRY(AppendWords(out, acc, header));
    for (uint32_t i = 0; i < list.count(); ++i) {
      const T* e = list.GetAt(i);
      if (e == nullptr) return kStatusInvalidParameter;
      ZT_TRY(element.Write(*e, out, acc, room));
    }
    return kStatusOk;
  }

  // Replaces the list's elements with the stream's; the list takes the stream's tag first.
  // - Each element read is what a new element that read the same bytes would be.
  // - A list that owns its elements keeps their memory: the ones it holds are read over, the
  //   surplus is released, and new ones are made only beyond the old count.
  // - A view's elements belong to someone else: once the header is accepted the list forgets
  //   them, none released, and owns what it reads (ZtListZtNew::EndView).
  // - A failing element is released; the ones before it stay.
  // - growStep becomes max(count, 20), so the array grows at most once.
  // Records are read by their type's one list reader (ZtStructRegBase::ReadRecordList). The
  // read runs under the read budget (BudgetedRead).
  [[nodiscard]] static Status Read(ZtListZtNew<T>& list, ZtBinaryArray* in, Reach reach) {
    if (in == nullptr) return kStatusOk;
    return BudgetedRead(in, [&] { return ReadInBudget(list, in, reach); });
  }

  // `accepted`, when given, is set once the header is accepted: from then on the list holds
  // the elements read, and after a failure those before it.
  [[nodiscard]] static Status ReadInBudget(ZtListZtNew<T>& list, ZtBinaryArray* in, Reach reach,
                                           bool* accepted = nullptr) {
    const ElementCodec<T> element(reach);
    if constexpr (RegisteredRecord<T>) {
      if (element.typed())
        return SerializerAccess::ReadRecordList(*element.type(), list, kRecordListOps<T>, in,
                                                accepted, element.levels());
    }
    uint32_t header[ListHeader::kWords];
    ZT_TRY(TakeWords(in, header));
    list.SetTag(header[ListHeader::kTag]);
    const uint32_t count = header[ListHeader::kCount];
    if (!element.Accepts(header[ListHeader::kFlag], header[ListHeader::kHash])) {
      return kStatusBadData;
    }
    if (!element.CountFits(count, in->Remaining())) return kStatusBadData;
    if (accepted != nullptr) *accepted = true;
    list.EndView();
    // The leading elements read over.
    uint32_t over = 0;
    const uint32_t most = std::min(count, list.count());
    while (over < most && list.GetAt(over) != nullptr) ++over;
    list.DeleteFrom(over);
    list.SetGrowStep(std::max(count, ZtList::kDefaultGrowStep));
    for (uint32_t i = 0; i < count; ++i) {
      Status status = kStatusOk;
      if (in->Remaining() == 0) {
        status = kStatusBadData;
      } else if (i < over) {
        // A value whose encoding replaces all it holds is read over; any other is renewed.
        T* e = list.GetAt(i);
        if constexpr (!kValueReadReplaces<T>) e = list.RenewAt(i);
        status = e == nullptr ? Status(kStatusNoMemory) : element.Read(*e, in);
      } else {
        T* const e = ZtListElement<T>::NewDefault();
        if (e == nullptr) {
          status = kStatusNoMemory;
        } else {
          status = element.Read(*e, in);
          if (status.ok()) status = list.Append(e);
          if (status.failed()) ZtListElement<T>::Release(e);
        }
      }
      if (status.failed()) {
        list.DeleteFrom(i);
        return status;
      }
    }
    return kStatusOk;
  }
};

// The string list: written as a list of strings. A read leaves the member holding exactly
// the strings read, those before a failure, or none when the header is refused or there is
// no stream; its tag and grow step stay its own. The strings are read over the ones it holds
// (a read replaces a string whole, keeping only its buffer); a view forgets the strings it
// views, none released, and owns what it reads.
template <>
struct ValueCodec<ZtStringList> {
  using ListCodec = ValueCodec<ZtListZtNew<ZTUString>>;
  static constexpr uint32_t kMinSize = ListCodec::kMinSize;

  [[nodiscard]] static Status Write(const ZtStringList& list, ZtBinaryArray* out, uint32_t* acc,
                                    Reach reach, Room room) {
    return ListCodec::Write(list, out, acc, reach, room);
  }
  [[nodiscard]] static Status Read(ZtStringList& list, ZtBinaryArray* in, Reach reach) {
    list.EndView();
    const uint32_t tag = list.tag();
    const uint32_t grow_step = list.growStep();
    bool accepted = false;
    Status status;
    if (in != nullptr) {
      status =
          BudgetedRead(in, [&] { return ListCodec::ReadInBudget(list, in, reach, &accepted); });
    }
    if (!accepted) list.DeleteAll();
    list.SetTag(tag);
    list.SetGrowStep(grow_step);
    return status;
  }
};

}  // namespace internal

// A pointer list on its own, through WriteValue and ReadValue: refused before anything is
// touched while its elements cannot travel whole (CheckValueCarried), whatever it holds.
template <class T>
[[nodiscard]] Status WriteList(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                               const ZtListZtNew<T>& list) {
  return WriteValue(registry, out, acc, list);
}
template <class T>
[[nodiscard]] Status ReadList(const TypeRegistry& registry, ZtBinaryArray* in,
                              ZtListZtNew<T>& list) {
  return ReadValue(registry, in, list);
}
template <class T>
[[nodiscard]] Status WriteList(ZtBinaryArray* out, uint32_t* acc, const ZtListZtNew<T>& list) {
  return WriteList(Registry(), out, acc, list);
}
template <class T>
[[nodiscard]] Status ReadList(ZtBinaryArray* in, ZtListZtNew<T>& list) {
  return ReadList(Registry(), in, list);
}

}  // namespace zt
