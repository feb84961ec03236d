// Client status changes, group status items, dynamic-info items and the unit commands:
// member descriptions.
#include "zt/records/sync/dynamic_info.h"

#include "zt/serializer/members/builder.h"

// Member tables and list instances through which the serializer sees these records. Each
// description names a record's fields with their registered type names and, where given, a
// default; the structs in the header hold the data and their own initial values. Items are
// described on their own and then reached through pointer lists, which the per-computer records
// and unit commands hold by type name. RegisterDynamicInfoRecords enters the record types into the
// caller's registry.
ZT_POINTER_LIST_INSTANCE(zt::TSSGroupUserStatus, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSGroupRmvKeysStatus, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSGroupRmvDescrStatus, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSGroupUnitStatus, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSClientDynamicInfoAccount, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSClientDynamicInfoRmvKey, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSClientDynamicInfoRmvDescr, kDestroy, kMembers);
// A unit item holds two four-byte enumerations and a 16-byte GUID, 4 + 16 + 4 = 24 bytes, and its
// destructor has nothing to do, so kFree is enough. A member that owns memory, such as a
// ZTUString, would call for kDestroy.
ZT_POINTER_LIST_INSTANCE(zt::TSSClientDynamicInfoUnitID, kFree, kMembers);

ZT_DESCRIBE(zt::TSSChangeStatus) {
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(usParam, "ZTUString");
  ZT_MEMBER(dwParam, "DWORD");
}

ZT_DESCRIBE(zt::TSSGroupUserStatus) {
  ZT_MEMBER(dispName, "ZTUString");
  ZT_MEMBER(fullName, "ZTUString");
  ZT_MEMBER(description, "ZTUString");
  ZT_MEMBER(StatusFlag, "TZtSSActionForClnListItem");
}

ZT_DESCRIBE(zt::TSSGroupRmvKeysStatus) {
  ZT_MEMBER(dispName, "ZTUString");
  ZT_MEMBER(active, "bool");
  ZT_MEMBER(signType, "BYTE");
  ZT_MEMBER(StatusFlag, "TZtSSActionForClnListItem");
}

ZT_DESCRIBE(zt::TSSGroupRmvDescrStatus) {
  ZT_MEMBER(descId, "TZtDescrId");
  ZT_MEMBER(descrInfoDw, "DWORD");
  ZT_MEMBER(StatusFlag, "TZtSSActionForClnListItem");
}

ZT_DESCRIBE(zt::TSSGroupUnitStatus) {
  // The default is a function, not a value, because a constant would give every record that lacks
  // the member the same identifier. Its template arguments must name this record and this member,
  // since they decide which field is written.
  ZT_MEMBER(unitID, "TGuid",
            &zt::NewGuidDefault<zt::TSSGroupUnitStatus, &zt::TSSGroupUnitStatus::unitID>);
  ZT_MEMBER(unitName, "ZTUString");
  ZT_MEMBER(StatusFlag, "TZtSSActionForClnListItem");
}

// The registered default of `type` is 4 in every kind.
ZT_SHARED_MEMBERS(NamedItemMembers) {
  ZT_MEMBER(type, "TSSDynamicItemType", zt::kUnknownItem);
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(action, "TZtSSActionForClnListItem");
}
// Both types come from one template and differ only in their kind number, 0 or 1, so one member
// list serves both; a change to it affects accounts and removable keys alike.
ZT_DESCRIBE_WITH(zt::TSSClientDynamicInfoAccount, NamedItemMembers);
ZT_DESCRIBE_WITH(zt::TSSClientDynamicInfoRmvKey, NamedItemMembers);

ZT_DESCRIBE(zt::TSSClientDynamicInfoRmvDescr) {
  ZT_MEMBER(type, "TSSDynamicItemType", zt::kUnknownItem);
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(action, "TZtSSActionForClnListItem");
}

ZT_DESCRIBE(zt::TSSClientDynamicInfoUnitID) {
  // For example, a new unit item holds 3 and applying this default turns it into 4;
  // copy-constructing another item from that one yields 3 again, because the copy constructor
  // skips `type`.
  ZT_MEMBER(type, "TSSDynamicItemType", zt::kUnknownItem);
  ZT_MEMBER(
      unitID, "TGuid",
      &zt::NewGuidDefault<zt::TSSClientDynamicInfoUnitID, &zt::TSSClientDynamicInfoUnitID::unitID>);
  ZT_MEMBER(action, "TZtSSActionForClnListItem");
}

ZT_DESCRIBE(zt::ZtSyncClientInfoAccount) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(accounts, "ZtListZtNew<TSSClientDynamicInfoAccount>");
}

ZT_DESCRIBE(zt::ZtSyncClientInfoRmvKey) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(keys, "ZtListZtNew<TSSClientDynamicInfoRmvKey>");
}

ZT_DESCRIBE(zt::ZtSyncClientInfoRmvDescr) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(dsList, "ZtListZtNew<TSSClientDynamicInfoRmvDescr>");
}

ZT_DESCRIBE(zt::SS_CMD_GET_CLIENT_UNITS) { ZT_MEMBER(clientName, "ZTUString"); }
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_UNITS) {
  ZT_MEMBER(units, "ZtListZtNew<TSSClientDynamicInfoUnitID>");
}

ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_UNITS) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(units, "ZtListZtNew<TSSClientDynamicInfoUnitID>");
  ZT_MEMBER(bIsDelta, "bool");
}

ZT_DESCRIBE(zt::SS_CMD_SET_GROUP_UNITS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(units, "ZtListZtNew<TSSClientDynamicInfoUnitID>");
}

ZT_DESCRIBE(zt::SS_CMD_ADDREMOVE_ALLCLIENTS_UNITS) {
  // One action for the whole command, separate from the `action` each unit in the list carries.
  // The default -1 repeats the header's initialiser, so change both together.
  ZT_MEMBER(action, "INT", -1);
  ZT_MEMBER(units, "ZtListZtNew<TSSClientDynamicInfoUnitID>");
}

namespace zt {

void RegisterDynamicInfoRecords(TypeRegistry& registry) {
  RegisterRecords<TSSChangeStatus, TSSGroupUserStatus, TSSGroupRmvKeysStatus,
                  TSSGroupRmvDescrStatus, TSSGroupUnitStatus, TSSClientDynamicInfoAccount,
                  TSSClientDynamicInfoRmvKey, TSSClientDynamicInfoRmvDescr,
                  TSSClientDynamicInfoUnitID, ZtSyncClientInfoAccount, ZtSyncClientInfoRmvKey,
                  ZtSyncClientInfoRmvDescr, SS_CMD_GET_CLIENT_UNITS, SS_OUT_GET_CLIENT_UNITS,
                  SS_CMD_SET_CLIENT_UNITS, SS_CMD_SET_GROUP_UNITS,
                  SS_CMD_ADDREMOVE_ALLCLIENTS_UNITS>(registry);
}

}  // namespace zt
