// Pointer lists on the wire: {tag, count, element type hash, typed flag}, then the elements.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/binary_array.h"
#include "core/ptr_list.h"
#include "core/status.h"
#include "core/wide_string.h"
#include "instances/codecs/element_codec.h"
#include "registry/type_registry.h"

namespace zt {

template <class T>
struct ValueCodec<ZtListZtNew<T>> {
  static constexpr uint32_t kHeaderSize = 16;
  static constexpr uint32_t kMinSize = kHeaderSize;

  // A null slot (stored by a caller with Append) has no encoding: 0xC000000D.
  [[nodiscard]] static Status Write(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtListZtNew<T>& list) {
    const ElementCodec<T> element(registry);
    ZT_TRY(AppendWords(out, acc, {list.tag(), list.count(), element.hash(), element.flag()}));
    for (uint32_t i = 0; i < list.count(); ++i) {
      const T* e = list.GetAt(i);
      if (e == nullptr) return kStatusInvalidParameter;
      ZT_TRY(element.Write(out, acc, *e));
    }
    return kStatusOk;
  }

  // Replaces the list's elements; the list takes the stream's tag first. Each element is
  // read into its own new heap object and appended; a failing element is released, the
  // ones before it stay. growStep becomes max(count, 20), so the array grows at most once.
  [[nodiscard]] static Status Read(const TypeRegistry& registry, ZtBinaryArray* in,
                                   ZtListZtNew<T>& list) {
    const ElementCodec<T> element(registry);
    if (in == nullptr) return kStatusOk;
    uint32_t header[4];  // tag, count, hash, flag
    ZT_TRY(TakeWords(in, header));
    list.SetTag(header[0]);
    const uint32_t count = header[1];
    if (!element.Accepts(header[3], header[2])) return kStatusBadData;
    if (!element.CountFits(count, in->Remaining())) return kStatusBadData;
    list.DeleteAll();
    list.SetGrowStep(std::max(count, ZtList::kDefaultGrowStep));
    for (uint32_t i = 0; i < count; ++i) {
      if (in->Remaining() == 0) return kStatusBadData;
      T* const e = ZtListElement<T>::NewDefault();
      if (e == nullptr) return kStatusNoMemory;
      Status status = element.Read(in, *e);
      if (status.ok()) status = list.Append(e);
      if (status.failed()) {
        ZtListElement<T>::Release(e);
        return status;
      }
    }
    return kStatusOk;
  }
};

// The string list: written as a list of strings; read into a temporary list that is then
// assigned, so that after a failure the member holds the strings read before it.
template <>
struct ValueCodec<ZtStringList> {
  static constexpr uint32_t kMinSize = ValueCodec<ZtListZtNew<ZTUString>>::kMinSize;

  [[nodiscard]] static Status Write(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtStringList& list) {
    return ValueCodec<ZtListZtNew<ZTUString>>::Write(registry, out, acc, list);
  }
  [[nodiscard]] static Status Read(const TypeRegistry& registry, ZtBinaryArray* in,
                                   ZtStringList& list) {
    ZtListZtNew<ZTUString> read;
    const Status status = ValueCodec<ZtListZtNew<ZTUString>>::Read(registry, in, read);
    list = read;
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
