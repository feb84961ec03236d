// Dynamic arrays on the wire: {count, element type hash, typed flag}, then the elements.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/heap.h"
#include "zt/core/read_budget.h"
#include "zt/core/status.h"
#include "zt/platform/alloc.h"
#include "zt/serializer/codecs/element_codec.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace internal {

template <class T>
struct ValueCodec<ZtArray<T>> {
  using Element = T;
  static constexpr uint32_t kHeaderWords = 3;
  static constexpr uint32_t kHeaderSize = 4 * kHeaderWords;
  static constexpr uint32_t kMinSize = kHeaderSize;
  // A read leaves new elements that read their bytes; only the storage and its growth, which
  // say how memory is taken, stay.
  static constexpr bool kReadReplaces = true;
  // The elements it holds are read over, records as their type's ReadOverPlan says.
  static constexpr bool kReadsOver = true;

  static void Header(const ZtArray<T>&, uint32_t count, uint32_t hash, uint32_t flag,
                     uint32_t* words) {
    words[0] = count;
    words[1] = hash;
    words[2] = flag;
  }
  static bool IsEmpty(const ZtArray<T>& array) { return array.count() == 0; }
  // Reading an empty array's header into an empty array changes nothing.
  static bool TakeEmpty(ZtArray<T>& array, const uint32_t* words, uint32_t hash, uint32_t flag) {
    return array.count() == 0 && words[0] == 0 && words[1] == hash && words[2] == flag;
  }

  [[nodiscard]] static Status Write(const ZtArray<T>& array, ZtBinaryArray* out, uint32_t* acc,
                                    Reach reach, Room room) {
    const ElementCodec<T> element(reach);
    const uint32_t count = static_cast<uint32_t>(array.count());
    uint32_t header[kHeaderWords];
    Header(array, count, element.hash(), element.flag(), header);
    ZT_TRY(AppendWords(out, acc, header));
    if constexpr (kScalar) {
      return AppendBytes(out, acc, array.Data(), count * static_cast<uint32_t>(sizeof(T)));
    } else {
      for (const T& e : array) ZT_TRY(element.Write(e, out, acc, room));
      return kStatusOk;
    }
  }

  // Replaces the array's content with the stream's elements, sized once from the header.
  // - Each element left is what a new element that read the same bytes would be, as the
  //   array constructs one from the zero bytes of new storage; only the storage stays.
  // - Strings, and records whose type's plan reads them in place, are read over the elements
  //   the array holds (ReadElements); any other element is constructed anew first.
  // - A failing element leaves the array at the header's count: the elements before it read,
  //   the failing one and the rest as constructed. Where the heap refused a request of a new
  //   element's constructor, the array is left empty and the result is kStatusNoMemory.
  // The read runs under the read budget (BudgetedRead).
  [[nodiscard]] static Status Read(ZtArray<T>& array, ZtBinaryArray* in, Reach reach) {
    if (in == nullptr) return kStatusOk;
    return BudgetedRead(in, [&] { return ReadInBudget(array, in, reach); });
  }

  [[nodiscard]] static Status ReadInBudget(ZtArray<T>& array, ZtBinaryArray* in, Reach reach) {
    const ElementCodec<T> element(reach);
    uint32_t header[3];  // count, hash, flag
    ZT_TRY(TakeWords(in, header));
    const uint32_t count = header[0];
    if (!element.Accepts(header[2], header[1])) return kStatusBadData;
    if (!element.CountFits(count, in->Remaining())) return kStatusBadData;
    if (count > INT32_MAX) {
      array.Clear();
      return kStatusOverflow;
    }
    if constexpr (kScalar) {
      // An empty array read empty has nothing to resize.
      if (array.count() != 0 || count != 0) {
        const Status status = array.Resize(static_cast<int32_t>(count), array.Position(0));
        if (status.failed()) {
          array.Clear();
          return status;
        }
      }
      // CountFits saw every byte: count * sizeof(T) bytes remain.
      const uint8_t* p = in->data() + in->cursor();
      if constexpr (BoolBytes<T>) {
        for (uint32_t i = 0; i < count; ++i)
          array[static_cast<int32_t>(i)] = static_cast<T>(p[i] != 0);
      } else if (count != 0) {
        std::memcpy(array.Data(), p, count * sizeof(T));
      }
      in->Advance(count * static_cast<uint32_t>(sizeof(T)));
      return kStatusOk;
    } else {
      return ReadElements(element, array, in, static_cast<int32_t>(count));
    }
  }

 private:
  // Numbers travel as their bytes, the whole array at once (a bool, BoolBytes, reads any
  // non-zero byte as true).
  static constexpr bool kScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

  // Whether the array constructs an element as the type's own constructor does (plain types
  // as zero bytes); arrays of other byte-copied elements construct nothing, or zero bytes.
  static constexpr bool kConstructsAsNew = [] {
    if constexpr (std::is_trivial_v<T>) {
      return true;
    } else {
      return TypeTraitsDefault<T>::kConstructsAsNew;
    }
  }();

  // How many of the elements the array holds the read goes over: none but strings (a read
  // replaces a string whole) and records whose type's plan reads them in place, where the
  // array constructs records as their own constructor does.
  static int32_t ElementsReadOver(const ElementCodec<T>& element, const ZtArray<T>& array,
                                  int32_t count) {
    bool over = false;
    if constexpr (std::is_base_of_v<WideStringCodec, ValueCodec<T>>) {
      over = !element.typed();
    } else if constexpr (kConstructsAsNew) {
      over = element.type() != nullptr && SerializerAccess::ReadOverOf(*element.type()).in_place();
    }
    return over ? std::min(array.count(), count) : 0;
  }

  // The read above: the array sized to `count` keeping the elements it reads over, the others
  // constructed anew in zero bytes; then each element read.
  [[nodiscard]] static Status ReadElements(const ElementCodec<T>& element, ZtArray<T>& array,
                                           ZtBinaryArray* in, int32_t count) {
    const int32_t over = ElementsReadOver(element, array, count);
    const ZtStructRegBase* const type = element.type();
    if (array.count() > over) ZT_TRY(array.Resize(over, array.Position(over)));
    // Storage the array keeps may hold old elements' bytes; new storage is zero.
    const int64_t zero_end = std::min<int64_t>(int64_t{count} * sizeof(T), array.capacityBytes());
    const int64_t zero_begin = int64_t{over} * sizeof(T);
    if (zero_end > zero_begin) {
      ZeroElementStorage(array.Data() + over, static_cast<size_t>(zero_end - zero_begin));
    }
    // A new element whose constructor met a refusal fails the growth (kStatusNoMemory).
    if (count > over) {
      const Status status = array.Resize(count, array.Position(over));
      if (status.failed()) {
        array.Clear();
        return status;
      }
    }
    for (int32_t i = 0; i < count; ++i) {
      T* const e = array.Data() + i;
      Status status = kStatusBadData;
      if (in->Remaining() != 0) {
        if constexpr (RegisteredRecord<T>) {
          if (i < over) {
            status = SerializerAccess::ReadOver(
                *type, e, in, [&](bool) -> void* { return Renew(array, i) ? e : nullptr; },
                element.levels());
          } else {
            status = element.Read(*e, in);
          }
        } else {
          status = element.Read(*e, in);
        }
      }
      if (status.failed()) {
        for (int32_t k = i; k < std::max(i + 1, over); ++k) {
          // An element left unlike a new one is not kept: the read says why.
          if (!Renew(array, k)) {
            array.Clear();
            return kStatusNoMemory;
          }
        }
        return status;
      }
    }
    return kStatusOk;
  }

  // Element `i` as the array constructs a new one, in the zero bytes of new storage; false
  // when the heap refused a request of its constructor, which leaves it unlike a new one.
  [[nodiscard]] static bool Renew(ZtArray<T>& array, int32_t i) {
    T* const e = array.Data() + i;
    const TypeTraits& traits = kTypeTraits<T>;
    traits.DestroyRange(e, e + 1);
    ZeroElementStorage(e, sizeof(T));
    if (traits.HeapFree()) {
      traits.ConstructRange(e, e + 1, nullptr);
      return true;
    }
    const internal::RefusalWatch watch;
    traits.ConstructRange(e, e + 1, nullptr);
    return !watch.refused();
  }
};

}  // namespace internal

// An array on its own, through WriteValue and ReadValue: refused before anything is
// touched while its elements cannot travel whole (CheckValueCarried), whatever it holds.
template <class T>
[[nodiscard]] Status WriteArray(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                const ZtArray<T>& array) {
  return WriteValue(registry, out, acc, array);
}
template <class T>
[[nodiscard]] Status ReadArray(const TypeRegistry& registry, ZtBinaryArray* in, ZtArray<T>& array) {
  return ReadValue(registry, in, array);
}
template <class T>
[[nodiscard]] Status WriteArray(ZtBinaryArray* out, uint32_t* acc, const ZtArray<T>& array) {
  return WriteArray(Registry(), out, acc, array);
}
template <class T>
[[nodiscard]] Status ReadArray(ZtBinaryArray* in, ZtArray<T>& array) {
  return ReadArray(Registry(), in, array);
}

}  // namespace zt
