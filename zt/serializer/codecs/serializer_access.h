// The library's own way to what the public record classes keep private.
#pragma once

#include <cstdint>
#include <utility>

#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/status.h"
#include "zt/serializer/registry/record.h"

namespace zt::internal {

// For the library's codecs, member kinds and declaration macros, and for its tests, fuzz
// targets and benchmarks. The struct and member calls here look for nothing a record cannot
// carry (ZtStructRegBase::CheckCarried): the calls a program makes check that before they
// touch anything, and reach these only inside a record or a value so checked.
class SerializerAccess {
 public:
  // A struct record: length, tag, member entries, base parts.
  [[nodiscard]] static Status WriteStruct(const ZtStructRegBase& type, const void* record,
                                          ZtBinaryArray* out, uint32_t* acc, uint32_t tag,
                                          Room room = Room::kToMake) {
    return type.WriteStruct(record, out, acc, tag, room);
  }
  [[nodiscard]] static Status ReadStruct(const ZtStructRegBase& type, void* record,
                                         ZtBinaryArray* in, uint32_t tag) {
    return type.ReadStruct(record, in, tag);
  }
  // One member's entry, by its descriptor; with no stream the member takes its default.
  [[nodiscard]] static Status WriteMember(const ZtMemberInfo& m, const void* record,
                                          ZtBinaryArray* out, uint32_t* acc,
                                          Room room = Room::kToMake) {
    return m.WriteMember(record, out, acc, room);
  }
  [[nodiscard]] static Status ReadMember(const ZtMemberInfo& m, void* record, ZtBinaryArray* in) {
    return m.ReadMember(record, in);
  }
  [[nodiscard]] static Status SetDefault(const ZtMemberInfo& m, void* record) {
    return m.SetDefault(record);
  }
  // The operations of a container member the plans move (null for any other member).
  static const ZtContainerOps* ContainerOps(const ZtMemberInfo& m) { return m.container_ops(); }
  // A list of records of `type` into an owning list (ZtStructRegBase::ReadRecordList).
  [[nodiscard]] static Status ReadRecordList(const ZtStructRegBase& type, ZtList& list,
                                             const ZtRecordListOps& ops, ZtBinaryArray* in,
                                             bool* accepted) {
    return type.ReadRecordList(list, ops, in, accepted);
  }
  // A record a container holds, read over as its type's plan says (ZtStructRegBase::ReadOver).
  template <class Renew>
  [[nodiscard]] static Status ReadOver(const ZtStructRegBase& type, void* element,
                                       ZtBinaryArray* in, Renew&& renew) {
    return type.ReadOver(element, in, std::forward<Renew>(renew));
  }
  // Prepares a record a container holds for a read over in place by `plan` (ReadOverPlan::Prepare).
  [[nodiscard]] static bool PrepareReadOver(const ReadOverPlan& plan, void* record) {
    return plan.Prepare(record);
  }
  // Whether struct records go through the per-type plans (on by default) or member by member:
  // both give the same bytes, statuses and records. For the tests and the fuzz targets, which
  // compare the two.
  static void UsePlans(bool on) noexcept {
    ZtStructRegBase::plans_in_use_.store(on, std::memory_order_relaxed);
  }
  // A member of the record type `builder` describes, as the declaration macros state it.
  template <class Builder, class Member>
  static Builder& Declare(Builder& builder, Member member, const ZtMemberDecl& decl) {
    return builder.Add(member, decl);
  }
};

}  // namespace zt::internal
