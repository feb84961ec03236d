// The library's own way to the struct, member and value codec calls that check nothing first.
#pragma once

#include <cstdint>
#include <utility>

#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/status.h"
#include "zt/serializer/registry/record.h"

namespace zt::internal {

// For the library's codecs and member descriptors, and for its tests and fuzz targets. These
// calls look for nothing a record cannot carry (ZtStructRegBase::CheckCarried): a base
// placeholder, a record type the registry neither holds nor can carry as its bytes. The calls
// a program makes (zt/zt.h lists them) check that before they touch anything, and reach these
// only inside a record or a value so checked. Called on their own, they would write part of a
// record that cannot be read back, or read into one part of what it holds.
class SerializerAccess {
 public:
  // A struct record: length, tag, member entries, base parts.
  [[nodiscard]] static Status WriteStruct(const ZtStructRegBase& type, const void* record,
                                          ZtBinaryArray* out, uint32_t* acc, uint32_t tag) {
    return type.WriteStruct(record, out, acc, tag);
  }
  [[nodiscard]] static Status ReadStruct(const ZtStructRegBase& type, void* record,
                                         ZtBinaryArray* in, uint32_t tag) {
    return type.ReadStruct(record, in, tag);
  }
  // One member's entry, by its descriptor; with no stream the member takes its default.
  [[nodiscard]] static Status WriteMember(const ZtMemberInfo& m, const void* record,
                                          ZtBinaryArray* out, uint32_t* acc) {
    return m.WriteMember(record, out, acc);
  }
  [[nodiscard]] static Status ReadMember(const ZtMemberInfo& m, void* record, ZtBinaryArray* in) {
    return m.ReadMember(record, in);
  }
  // A list of records of `type` into an owning list (ZtStructRegBase::ReadRecordList).
  [[nodiscard]] static Status ReadRecordList(const ZtStructRegBase& type, ZtList& list,
                                             const ZtRecordListOps& ops, ZtBinaryArray* in,
                                             bool* accepted) {
    return type.ReadRecordList(list, ops, in, accepted);
  }
  // A record a container holds, read over as its type's plan says (ZtStructRegBase::ReadHeld).
  template <class Renew>
  [[nodiscard]] static Status ReadHeld(const ZtStructRegBase& type, void* element,
                                       ZtBinaryArray* in, Renew&& renew) {
    return type.ReadHeld(element, in, std::forward<Renew>(renew));
  }
  // A value in its own encoding, by its codec (ValueCodec<T>).
  template <class T>
  [[nodiscard]] static Status Write(const TypeRegistry& registry, ZtBinaryArray* out, uint32_t* acc,
                                    const T& value) {
    return ValueCodec<T>::Write(registry, out, acc, value);
  }
  template <class T>
  [[nodiscard]] static Status Read(const TypeRegistry& registry, ZtBinaryArray* in, T& value) {
    return ValueCodec<T>::Read(registry, in, value);
  }
};

}  // namespace zt::internal
