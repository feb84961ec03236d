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
#include "zt/serializer/codecs/element_codec.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

namespace array_codec_internal {
// Whether an array constructs its elements as their type's own constructor does (arrays of
// other byte-copied elements construct nothing, or only zero bytes).
template <class T>
inline constexpr bool kConstructsAsNew = [] {
  if constexpr (std::is_trivial_v<T>) {
    return true;
  } else {
    return TypeTraitsDefault<T>::kBuildsAsOwnConstructor;
  }
}();
}  // namespace array_codec_internal

template <class T>
struct ValueCodec<ZtArray<T>> {
  using Element = T;
  static constexpr uint32_t kHeaderWords = 3;
  static constexpr uint32_t kHeaderSize = 4 * kHeaderWords;
  static constexpr uint32_t kMinSize = kHeaderSize;
  // A read leaves new elements that read their bytes; only the storage and its growth, which
  // say how memory is taken, stay.
  static constexpr bool kReadReplaces = true;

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

  [[nodiscard]] static Status Write(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtArray<T>& array) {
    const ElementCodec<T> element(registry);
    const uint32_t count = static_cast<uint32_t>(array.count());
    uint32_t header[kHeaderWords];
    Header(array, count, element.hash(), element.flag(), header);
    ZT_TRY(AppendWords(out, acc, header));
    if constexpr (kScalar) {
      return AppendBytes(out, acc, array.Data(), count * static_cast<uint32_t>(sizeof(T)));
    } else {
      for (const T& e : array) ZT_TRY(element.Write(out, acc, e));
      return kStatusOk;
    }
  }

  // Replaces the array's content: sized once from the header, then each element decoded in
  // its slot. Every element is constructed anew before it is decoded, from the zero bytes a
  // new array's storage holds, also where the array keeps the storage of its old elements:
  // nothing of those stays, not even in the bytes a plain element's construction leaves
  // alone. Only records of a type whose elements read over in place leave the same with the
  // elements the array holds read over (ReadRecordsOver). A failing element leaves the array
  // at the header's count, the elements before it decoded and the rest, the failing one
  // included, as constructed.
  // The read runs under the read budget (BudgetedRead).
  [[nodiscard]] static Status Read(const TypeRegistry& registry, ZtBinaryArray* in,
                                   ZtArray<T>& array) {
    if (in == nullptr) return ReadInBudget(registry, in, array);
    return BudgetedRead(in, [&] { return ReadInBudget(registry, in, array); });
  }

  [[nodiscard]] static Status ReadInBudget(const TypeRegistry& registry, ZtBinaryArray* in,
                                           ZtArray<T>& array) {
    const ElementCodec<T> element(registry);
    if (in == nullptr) return kStatusOk;
    uint32_t header[3];  // count, hash, flag
    ZT_TRY(TakeWords(in, header));
    const uint32_t count = header[0];
    if (!element.Accepts(header[2], header[1])) return kStatusBadData;
    if (!element.CountFits(count, in->Remaining())) return kStatusBadData;
    if constexpr (kReadOver) {
      if (!element.typed()) return ReadOver(element, in, array, count);
    }
    if constexpr (!kScalar && array_codec_internal::kConstructsAsNew<T>) {
      const ZtStructRegBase* const type = element.type();
      if (type != nullptr && array.count() != 0 && count <= INT32_MAX &&
          uint64_t{count} * sizeof(T) <= static_cast<uint64_t>(array.capacityBytes()) &&
          type->ReadsOverInPlace()) {
        return ReadRecordsOver(element, *type, in, array, static_cast<int32_t>(count));
      }
    }
    // An empty array read empty has nothing to resize.
    if (array.count() != 0) ZT_TRY(array.Resize(0, array.Position(0)));
    if (count > INT32_MAX) return kStatusOverflow;
    if constexpr (!kScalar) {
      // Storage the array keeps still holds the old elements' bytes; new storage is zero.
      const uint64_t bytes = uint64_t{count} * sizeof(T);
      if (bytes != 0 && bytes <= static_cast<uint64_t>(array.capacityBytes())) {
        std::memset(static_cast<void*>(array.Data()), 0, static_cast<size_t>(bytes));
      }
    }
    if (count != 0) ZT_TRY(array.Resize(static_cast<int32_t>(count), array.Position(0)));
    if constexpr (kScalar) {
      // CountFits saw every byte: count * sizeof(T) bytes remain.
      const uint8_t* p = in->data() + in->cursor();
      if constexpr (std::is_same_v<T, bool>) {
        for (uint32_t i = 0; i < count; ++i) array[static_cast<int32_t>(i)] = p[i] != 0;
      } else if (count != 0) {
        std::memcpy(array.Data(), p, count * sizeof(T));
      }
      in->Advance(count * static_cast<uint32_t>(sizeof(T)));
    } else {
      for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
        const Status status =
            in->Remaining() == 0 ? Status(kStatusBadData) : element.Read(in, array[i]);
        if (status.failed()) {
          Renew(array, i);  // it may hold members it read before it failed
          return status;
        }
      }
    }
    return kStatusOk;
  }

 private:
  // Numbers travel as their bytes, the whole array at once (a bool reads any non-zero byte
  // as true).
  static constexpr bool kScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;
  // Strings: a read replaces a string whole, so the array's own are read over, keeping
  // their buffers.
  static constexpr bool kReadOver = std::is_base_of_v<WideStringCodec, ValueCodec<T>>;

  // What the read above does for records of a type that reads over in place, which the
  // array constructs as their own constructor does, where the storage holds `count` elements: the
  // array sized to the count without moving an element, the elements it keeps each read as the type
  // reads an element it holds (ZtStructRegBase::ReadElement) and those beyond constructed anew.
  // After a failure the failing element and the kept ones after it are constructed anew too.
  [[nodiscard]] static Status ReadRecordsOver(const ElementCodec<T>& element,
                                              const ZtStructRegBase& type, ZtBinaryArray* in,
                                              ZtArray<T>& array, int32_t count) {
    const int32_t kept = std::min(array.count(), count);
    if (count < array.count()) {
      ZT_TRY(array.Resize(count, array.Position(count)));
    } else if (count > array.count()) {
      ZeroElementStorage(array.Data() + kept, (count - kept) * sizeof(T));
      ZT_TRY(array.Resize(count, array.Position(kept)));
    }
    for (int32_t i = 0; i < count; ++i) {
      T* const e = array.Data() + i;
      Status status = kStatusBadData;
      if (in->Remaining() != 0) {
        const uint32_t at = in->cursor();
        const auto read = [&](void* p) {
          in->SetCursor(at);
          return element.Read(in, *static_cast<T*>(p));
        };
        status = i < kept ? type.ReadElement(
                                e, [&](bool) { return Renew(array, i); }, read)
                          : read(e);
      }
      if (status.failed()) {
        for (int32_t k = i; k < std::max(i + 1, kept); ++k) Renew(array, k);
        return status;
      }
    }
    return kStatusOk;
  }

  // Element `i` as the array constructs a new one, in the zero bytes a new array's storage
  // holds.
  static T* Renew(ZtArray<T>& array, int32_t i) {
    T* const e = array.Data() + i;
    const TypeTraits& traits = *array.traits();
    traits.DestroyRange(e, e + 1);
    ZeroElementStorage(e, sizeof(T));
    traits.ConstructRange(e, e + 1, nullptr);
    return e;
  }

  // What the read above does, with the array sized to the count in place of being emptied
  // and filled anew: the same strings, and after a failure the same empty ones.
  [[nodiscard]] static Status ReadOver(const ElementCodec<T>& element, ZtBinaryArray* in,
                                       ZtArray<T>& array, uint32_t count) {
    Status status = count > INT32_MAX
                        ? Status(kStatusOverflow)
                        : array.Resize(static_cast<int32_t>(count), array.Position(array.count()));
    if (status.failed()) {
      array.Clear();
      return status;
    }
    for (uint32_t i = 0; i < count; ++i) {
      status = in->Remaining() == 0 ? Status(kStatusBadData)
                                    : element.Read(in, array[static_cast<int32_t>(i)]);
      if (status.failed()) {
        // The failing string and those after it as constructed.
        for (uint32_t k = i; k < count; ++k) array[static_cast<int32_t>(k)] = T();
        return status;
      }
    }
    return kStatusOk;
  }
};

template <class T>
[[nodiscard]] Status WriteArray(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                const ZtArray<T>& array) {
  return ValueCodec<ZtArray<T>>::Write(registry, out, acc, array);
}
template <class T>
[[nodiscard]] Status ReadArray(const TypeRegistry& registry, ZtBinaryArray* in, ZtArray<T>& array) {
  return ValueCodec<ZtArray<T>>::Read(registry, in, array);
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
