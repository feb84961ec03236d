// The library's one way to what the public record classes keep private.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/status.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt::internal {

// For the library's codecs, member kinds and declaration macros, and for its tests, fuzz
// targets and benchmarks. The struct and member calls here look for nothing a record cannot
// carry (ZtStructRegBase::CheckCarried): the calls a program makes check that before they
// touch anything, and reach these only inside a record or a value so checked.
class SerializerAccess {
 public:
  // A struct record: length, tag, member entries, base parts; `levels` are those left for it
  // (Levels).
  [[nodiscard]] static Status WriteStruct(const ZtStructRegBase& type, const void* record,
                                          ZtBinaryArray* out, uint32_t* acc, uint32_t tag,
                                          Levels levels, Room room = Room::kToMake) {
    return type.WriteStruct(record, out, acc, tag, levels, room);
  }
  [[nodiscard]] static Status ReadStruct(const ZtStructRegBase& type, void* record,
                                         ZtBinaryArray* in, uint32_t tag, Levels levels) {
    return type.ReadStruct(record, in, tag, levels);
  }
  // The levels of a record of `type` written or read at the top (its registry's limit).
  static Levels TopLevels(const ZtStructRegBase& type) { return type.TopLevels(); }
  // One member's entry, by its descriptor, as in a record written or read at the top; with no
  // stream the member takes its default.
  [[nodiscard]] static Status WriteMember(const ZtMemberInfo& m, const void* record,
                                          ZtBinaryArray* out, uint32_t* acc,
                                          Room room = Room::kToMake) {
    Levels inside;
    ZT_TRY(m.owner().TopLevels().Enter(&inside));
    return m.WriteMember(record, out, acc, inside, room);
  }
  [[nodiscard]] static Status ReadMember(const ZtMemberInfo& m, void* record, ZtBinaryArray* in) {
    Levels inside;
    ZT_TRY(m.owner().TopLevels().Enter(&inside));
    return m.ReadMember(record, in, inside);
  }
  [[nodiscard]] static Status SetDefault(const ZtMemberInfo& m, void* record) {
    return m.SetDefault(record);
  }
  // The operations of a container member the plans move (null for any other member).
  static const ZtContainerOps* ContainerOps(const ZtMemberInfo& m) { return m.container_ops(); }
  // A list of records of `type` into an owning list (ZtStructRegBase::ReadRecordList).
  [[nodiscard]] static Status ReadRecordList(const ZtStructRegBase& type, ZtList& list,
                                             const ZtRecordListOps& ops, ZtBinaryArray* in,
                                             bool* accepted, Levels levels) {
    return type.ReadRecordList(list, ops, in, accepted, levels);
  }
  // A record a container holds, read over as its type's plan says (ZtStructRegBase::ReadOver).
  template <class Renew>
  [[nodiscard]] static Status ReadOver(const ZtStructRegBase& type, void* element,
                                       ZtBinaryArray* in, Renew&& renew, Levels levels) {
    return type.ReadOver(element, in, std::forward<Renew>(renew), levels);
  }
  // How the records of `type` that containers hold are read over (ReadOverPlan).
  static const ReadOverPlan& ReadOverOf(const ZtStructRegBase& type) { return type.read_over_; }
  // The special members of the C++ type `type` was built from, on raw storage (for tables of
  // every type): only where can_construct() or can_copy() says so.
  static void Construct(const ZtStructRegBase& type, void* storage) { type.construct_(storage); }
  static void Destroy(const ZtStructRegBase& type, void* record) { type.destroy_(record); }
  static void CopyConstruct(const ZtStructRegBase& type, void* storage, const void* from) {
    type.copy_construct_(storage, from);
  }
  static void CopyAssign(const ZtStructRegBase& type, void* record, const void* from) {
    type.copy_assign_(record, from);
  }
  // For a polymorphic type, whether an object is of that type and not of one derived from it;
  // null for other types.
  static auto IsExactly(const ZtStructRegBase& type) { return type.is_exactly_; }
  // Whether struct records go through the per-type plans (on by default) or member by member:
  // both give the same bytes, statuses and records. The tests and the fuzz targets compare
  // the two.
  static bool PlansInUse() noexcept { return ZtStructRegBase::PlansInUse(); }
  static void UsePlans(bool on) noexcept {
    ZtStructRegBase::plans_in_use_.store(on, std::memory_order_relaxed);
  }

  // What a type's description adds while it is registered (RecordBuilder).
  template <class T, class C, class M>
  static RecordBuilder<T>& Declare(RecordBuilder<T>& builder, M C::*member,
                                   const ZtMemberDecl& decl) {
    return builder.Add(member, decl);
  }
  static void AddDeclared(ZtStructRegBase& type, int32_t offset, const ZtMemberDecl& decl) {
    type.AddDeclaredMember(offset, decl);
  }
  static void AddBase(ZtStructRegBase& type, const ZtStructInfo& base) {
    type.bases_.push_back(base);
  }
  static void ReserveParts(ZtStructRegBase& type, size_t members, size_t bases) {
    type.members_.reserve(members);
    type.bases_.reserve(bases);
  }
  static bool Sealed(const ZtStructRegBase& type) { return type.sealed_; }
};

}  // namespace zt::internal
