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

template <class T>
struct ValueCodec<ZtListZtNew<T>> {
  using Element = T;
  static constexpr uint32_t kHeaderWords = 4;
  static constexpr uint32_t kHeaderSize = 4 * kHeaderWords;
  static constexpr uint32_t kMinSize = kHeaderSize;
  // A read leaves the stream's tag, a grow step set by the count and elements each as a new
  // one that read its bytes, whatever the list held.
  static constexpr bool kReadReplaces = true;

  static void Header(const ZtListZtNew<T>& list, uint32_t count, uint32_t hash, uint32_t flag,
                     uint32_t* words) {
    words[0] = list.tag();
    words[1] = count;
    words[2] = hash;
    words[3] = flag;
  }
  static bool IsEmpty(const ZtListZtNew<T>& list) { return list.count() == 0; }
  // An empty list reading an empty list's header takes its tag and the first grow step, as
  // ReadInBudget does.
  static bool TakeEmpty(ZtListZtNew<T>& list, const uint32_t* words, uint32_t hash, uint32_t flag) {
    if (list.count() != 0 || words[1] != 0 || words[2] != hash || words[3] != flag) return false;
    list.EndView();
    list.SetTag(words[0]);
    list.SetGrowStep(ZtList::kDefaultGrowStep);
    return true;
  }

  // A null slot (stored by a caller with Append) has no encoding: kStatusInvalidParameter
  // (0xC000000D).
  [[nodiscard]] static Status Write(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtListZtNew<T>& list) {
    const ElementCodec<T> element(registry);
    uint32_t header[kHeaderWords];
    Header(list, list.count(), element.hash(), element.flag(), header);
    ZT_TRY(AppendWords(out, acc, header));
    for (uint32_t i = 0; i < list.count(); ++i) {
      const T* e = list.GetAt(i);
      if (e == nullptr) return kStatusInvalidParameter;
      ZT_TRY(element.Write(out, acc, *e));
    }
    return kStatusOk;
  }

  // Replaces the list's elements; the list takes the stream's tag first. Every element read
  // is what a new element that read the same bytes would be. A list that owns its elements
  // keeps their memory: each one read again is read straight over when that leaves what a
  // new element would hold (a record exactly of its type whose members hold all of its state
  // but what already matches a new record, see ZtStructRegBase::ReadElement; a value whose
  // encoding replaces all it holds: a string, a SID, a shared pointer, which gets a new
  // pointee or none, plain bytes), and is renewed in place first otherwise (a record
  // destroyed and constructed anew, keeping only the buffers of its own strings, see
  // ZtStructRegBase::RenewListElement); new elements are
  // made only beyond the old count, and the surplus is released. A view's elements belong to
  // someone else: once the header is accepted the list forgets them, none released, owns
  // from then on (ZtListZtNew::EndView) and reads every element into a new heap object. A
  // failing element is released, the ones before it stay.
  // growStep becomes max(count, 20), so the array grows at most once.
  // The read runs under the read budget (BudgetedRead).
  [[nodiscard]] static Status Read(const TypeRegistry& registry, ZtBinaryArray* in,
                                   ZtListZtNew<T>& list) {
    if (in == nullptr) return ReadInBudget(registry, in, list);
    return BudgetedRead(in, [&] { return ReadInBudget(registry, in, list); });
  }

  // `accepted`, when given, is set once the header is accepted: from then on the list holds
  // the elements read, and after a failure those before it.
  [[nodiscard]] static Status ReadInBudget(const TypeRegistry& registry, ZtBinaryArray* in,
                                           ZtListZtNew<T>& list, bool* accepted = nullptr) {
    const ElementCodec<T> element(registry);
    if (in == nullptr) return kStatusOk;
    uint32_t header[4];  // tag, count, hash, flag
    ZT_TRY(TakeWords(in, header));
    list.SetTag(header[0]);
    const uint32_t count = header[1];
    if (!element.Accepts(header[3], header[2])) return kStatusBadData;
    if (!element.CountFits(count, in->Remaining())) return kStatusBadData;
    if (accepted != nullptr) *accepted = true;
    list.EndView();
    // The leading elements whose memory is read into again.
    uint32_t reused = 0;
    if (!list.doesNotOwn()) {
      const uint32_t limit = std::min(count, list.count());
      while (reused < limit && list.GetAt(reused) != nullptr) ++reused;
    }
    list.DeleteFrom(reused);
    list.SetGrowStep(std::max(count, ZtList::kDefaultGrowStep));
    for (uint32_t i = 0; i < count; ++i) {
      Status status = kStatusOk;
      if (in->Remaining() == 0) {
        status = kStatusBadData;
      } else if (i < reused) {
        status = ReadReused(element, in, list, i);
      } else {
        T* const e = ZtListElement<T>::NewDefault();
        if (e == nullptr) {
          status = kStatusNoMemory;
        } else {
          status = element.Read(in, *e);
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

 private:
  // Reads the element in slot `i` (not null) as a new element would read it: a record as
  // its type reads an element it holds (ZtStructRegBase::ReadElement), any other element
  // read over when its value encoding replaces all it holds, renewed first otherwise.
  static Status ReadReused(const ElementCodec<T>& element, ZtBinaryArray* in, ZtListZtNew<T>& list,
                           uint32_t i) {
    if (const ZtStructRegBase* type = element.type()) {
      constexpr auto renew_at = [](ZtList& l, uint32_t index) -> void* {
        return static_cast<ZtListZtNew<T>&>(l).RenewAt(index);
      };
      const uint32_t at = in->cursor();
      return type->ReadListElement(list, i, renew_at, [&](void* e) {
        in->SetCursor(at);
        return element.Read(in, *static_cast<T*>(e));
      });
    }
    T* e = list.GetAt(i);
    if constexpr (!kValueReadReplaces<T>) e = list.RenewAt(i);
    return e == nullptr ? Status(kStatusNoMemory) : element.Read(in, *e);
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

  [[nodiscard]] static Status Write(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtStringList& list) {
    return ListCodec::Write(registry, out, acc, list);
  }
  [[nodiscard]] static Status Read(const TypeRegistry& registry, ZtBinaryArray* in,
                                   ZtStringList& list) {
    list.EndView();
    const uint32_t tag = list.tag();
    const uint32_t grow_step = list.growStep();
    bool accepted = false;
    Status status;
    if (in != nullptr) {
      status =
          BudgetedRead(in, [&] { return ListCodec::ReadInBudget(registry, in, list, &accepted); });
    }
    if (!accepted) list.DeleteAll();
    list.SetTag(tag);
    list.SetGrowStep(grow_step);
    return status;
  }
};

template <class T>
[[nodiscard]] Status WriteList(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                               const ZtListZtNew<T>& list) {
  return ValueCodec<ZtListZtNew<T>>::Write(registry, out, acc, list);
}
template <class T>
[[nodiscard]] Status ReadList(const TypeRegistry& registry, ZtBinaryArray* in,
                              ZtListZtNew<T>& list) {
  return ValueCodec<ZtListZtNew<T>>::Read(registry, in, list);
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
