// Shared pointers on the wire: {pointee type hash, typed byte, null byte}, then the pointee
// unless null.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/core/read_budget.h"
#include "zt/core/refcount.h"
#include "zt/core/status.h"
#include "zt/platform/alloc.h"
#include "zt/serializer/codecs/element_codec.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace internal {

template <class T>
struct ValueCodec<TPtr<T>> {
  static_assert(std::is_base_of_v<Referenceable, T>, "shared pointees are reference-counted");

  static constexpr uint32_t kHeaderSize = 6;
  static constexpr uint32_t kMinSize = kHeaderSize;
  // A read leaves the pointer null or holding a new pointee, whatever it held before.
  static constexpr bool kReadReplaces = true;

  [[nodiscard]] static Status Write(const TPtr<T>& ptr, ZtBinaryArray* out, uint32_t* acc,
                                    Reach reach, Room room) {
    const ElementCodec<T> pointee(reach);
    const T* object = ptr.get();
    uint8_t header[kHeaderSize];
    Store32LE(header, pointee.hash());
    header[4] = static_cast<uint8_t>(pointee.flag());
    header[5] = object == nullptr ? 1 : 0;
    ZT_TRY(AppendBytes(out, acc, header, kHeaderSize));
    if (object == nullptr) return kStatusOk;
    return pointee.Write(*object, out, acc, room);
  }

  // Makes the pointer null, or points it to a new record read from the stream: a previous
  // pointee is never reused and loses this reference. With no stream the pointer becomes
  // null. After a failure inside the pointee the new, partly read record stays held. When the
  // heap refuses the new record or a request of its constructor (which drops what the heap
  // refuses) the pointer becomes null and the result is kStatusNoMemory.
  // The read runs under the read budget (BudgetedRead).
  [[nodiscard]] static Status Read(TPtr<T>& ptr, ZtBinaryArray* in, Reach reach) {
    if (in == nullptr) {
      ptr.Reset();
      return kStatusOk;
    }
    return BudgetedRead(in, [&] { return ReadInBudget(ptr, in, reach); });
  }

  [[nodiscard]] static Status ReadInBudget(TPtr<T>& ptr, ZtBinaryArray* in, Reach reach) {
    const ElementCodec<T> pointee(reach);
    if (in->Remaining() < kHeaderSize) return kStatusBadData;
    const uint8_t* p = in->data() + in->cursor();
    const uint32_t hash = Load32LE(p);
    const uint8_t flag = p[4];
    const uint8_t null = p[5];
    in->Advance(kHeaderSize);
    if (!pointee.Accepts(flag, hash)) return kStatusBadData;
    if (null != 0) {
      ptr.Reset();
      return kStatusOk;
    }
    if (in->Remaining() == 0) return kStatusBadData;
    const internal::RefusalWatch watch;
    T* object = new (std::nothrow) T;
    if (object != nullptr && watch.refused()) {
      delete object;  // never shared
      object = nullptr;
    }
    ptr = object;  // null when refused: the previous pointee is released either way
    if (object == nullptr) return kStatusNoMemory;
    return pointee.Read(*object, in);
  }
};

}  // namespace internal

// A shared pointer on its own, through WriteValue and ReadValue: refused before anything is
// touched while its pointee's type cannot travel whole (CheckValueCarried), null or not.
template <class T>
[[nodiscard]] Status WritePtr(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                              const TPtr<T>& ptr) {
  return WriteValue(registry, out, acc, ptr);
}
template <class T>
[[nodiscard]] Status ReadPtr(const TypeRegistry& registry, ZtBinaryArray* in, TPtr<T>& ptr) {
  return ReadValue(registry, in, ptr);
}
template <class T>
[[nodiscard]] Status WritePtr(ZtBinaryArray* out, uint32_t* acc, const TPtr<T>& ptr) {
  return WritePtr(Registry(), out, acc, ptr);
}
template <class T>
[[nodiscard]] Status ReadPtr(ZtBinaryArray* in, TPtr<T>& ptr) {
  return ReadPtr(Registry(), in, ptr);
}

}  // namespace zt
