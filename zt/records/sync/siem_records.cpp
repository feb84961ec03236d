// SIEM node settings, inspected objects, the server's SIEM view and the group-view list.
#include "zt/records/sync/siem_records.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Describes fourteen SIEM record types to the serializer and registers them together, with a copy
// and a constructor that need more than the language's defaults. The node settings nest: priority
// items sit in a list, the list in a node's priorities, and those in the settings that the three
// platform records take as their base part.
ZtNsdSiemPriorityDmnNodeData& ZtNsdSiemPriorityDmnNodeData::operator=(
    const ZtNsdSiemPriorityDmnNodeData& other) noexcept {
  inherit = other.inherit;
  list.CopyFrom(other.list).Ignore();  // a list copied onto itself stays as it is
  // There is no early return for self-assignment, so assigning a record to itself clears the flag
  // too.
  indexFlag = 0;
  return *this;
}

// The member initializers run first and the registered defaults are applied over them, so the
// type's ZT_DESCRIBE entry also has a say in what a new record holds.
ZtServerSiemParams::ZtServerSiemParams() noexcept { ApplyRegisteredDefaults(this); }

}  // namespace zt

ZT_POINTER_LIST_INSTANCE(zt::ZtNsdSiemPriorityDmnNodeDataItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtSiemInspectObjData, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSSiemColorNode, kDestroy, kMembers);
// The element is a single DWORD and can be copied as bytes, while the three types above hold
// strings and are destroyed and copied by member.
ZT_POINTER_LIST_INSTANCE(zt::ZtGroupViewListElement, kFree, kBytes);

ZT_DESCRIBE(zt::ZtNsdSiemPriorityDmnNodeDataItem) {
  ZT_MEMBER(nsdCode, "ZTUString");
  ZT_MEMBER(priority, "NsdEventSiemPriority", 2);
}

ZT_DESCRIBE(zt::ZtNsdSiemPriorityDmnNodeData) {
  // The default agrees with the constructed value: a node inherits its priorities unless told
  // otherwise.
  ZT_MEMBER(inherit, "bool", 1);
  ZT_MEMBER(list, "ZtListZtNew<ZtNsdSiemPriorityDmnNodeDataItem>");
}

ZT_DESCRIBE(zt::ZtNsdSiemDmnNodeData) {
  ZT_MEMBER(priority, "ZtNsdSiemPriorityDmnNodeData");
  ZT_MEMBER(inspectObject, "bool");
}

ZT_DESCRIBE(zt::ZtCommonDmnNodeData) { ZT_MEMBER(siemParams, "ZtNsdSiemDmnNodeData"); }
// The derived records add no members, so the base part is their whole content.
ZT_DESCRIBE(zt::ZtCommonDmnWinNodeData) { ZT_BASE(zt::ZtCommonDmnNodeData); }
ZT_DESCRIBE(zt::ZtCommonDmnLinNodeData) { ZT_BASE(zt::ZtCommonDmnNodeData); }
ZT_DESCRIBE(zt::ZtCommonDmnSdzNodeData) { ZT_BASE(zt::ZtCommonDmnNodeData); }

ZT_DESCRIBE(zt::ZtSiemInspectObjData) {
  // This default matches the field's initializer, unlike the priority of an event item.
  ZT_MEMBER(type, "byte", 2);
  ZT_MEMBER(name, "ZTUString");
}

ZT_DESCRIBE(zt::ZtServerSiemInspectObjList) {
  ZT_MEMBER(list, "ZtListZtNew<ZtSiemInspectObjData>");
}

ZT_DESCRIBE(zt::TSSSiemColorNode) {
  ZT_MEMBER(nsdCode, "ZTUString");
  ZT_MEMBER(color, "DWORD");
}

ZT_DESCRIBE(zt::TSSSiemColorParams) { ZT_MEMBER(params, "ZtListZtNew<TSSSiemColorNode>"); }

ZT_DESCRIBE(zt::ZtServerSiemParams) {
  ZT_MEMBER(unreadOnly, "bool");
  ZT_MEMBER(clientGroup, "bool");
  ZT_MEMBER(colors, "TSSSiemColorParams");
  ZT_MEMBER(period, "TSSOperationPeriod");
  ZT_MEMBER(dtFrom, "TZtLockDateTime");
  ZT_MEMBER(dtTo, "TZtLockDateTime");
}

ZT_DESCRIBE(zt::ZtGroupViewListElement) { ZT_MEMBER(uid, "DWORD"); }
ZT_DESCRIBE(zt::ZtGroupViewList) { ZT_MEMBER(listUid, "ZtListZtNew<ZtGroupViewListElement>"); }

namespace zt {

void RegisterSiemRecords(TypeRegistry& registry) {
  // Element records come before their lists, and the common node record before the three derived
  // from it.
  RegisterRecords<ZtNsdSiemPriorityDmnNodeDataItem, ZtNsdSiemPriorityDmnNodeData,
                  ZtNsdSiemDmnNodeData, ZtCommonDmnNodeData, ZtCommonDmnWinNodeData,
                  ZtCommonDmnLinNodeData, ZtCommonDmnSdzNodeData, ZtSiemInspectObjData,
                  ZtServerSiemInspectObjList, TSSSiemColorNode, TSSSiemColorParams,
                  ZtServerSiemParams, ZtGroupViewListElement, ZtGroupViewList>(registry);
}

}  // namespace zt
