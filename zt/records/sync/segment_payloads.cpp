// Synchronisation segment payloads: the descriptor copy and member
// descriptions.
#include "zt/records/sync/segment_payloads.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies resource descriptors and describes the payload records of the synchronisation segments
// for the serializer. Most segments wrap a list or a single policy record, and the same descriptor
// type fills both the global and the removable-device segment. The assignment here also does the
// work of the copy constructor, which starts from default members and then assigns.
ZtSyncDescriptor& ZtSyncDescriptor::operator=(const ZtSyncDescriptor& other) noexcept {
  if (&other == this) return *this;
  descrId = other.descrId;
  flag = other.flag;
  mandatInfo = other.mandatInfo;
  auditInfo = other.auditInfo;
  // The result is dropped because a noexcept assignment returning a reference has no way to pass
  // it on; the scalar and nested members are already copied by then.
  accessList.CopyFrom(other.accessList).Ignore();
  return *this;
}

}  // namespace zt

// These are the element types declared in this file's header that its segments keep in a
// ZtListZtNew. One instance for ZtSyncDescriptor serves both segments that list it.
ZT_POINTER_LIST_INSTANCE(zt::ZtDisplayWinGroupInfo2, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtSyncDescriptor, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtSyncUserMember, kDestroy, kMembers);

ZT_DESCRIBE(zt::ZtSyncAccounts) { ZT_MEMBER(list, "ZtListZtNew<ZtAccountItm>"); }

ZT_DESCRIBE(zt::ZtDisplayWinGroupInfo2) {
  ZT_MEMBER(attrib, "DWORD");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
}

ZT_DESCRIBE(zt::ZtSyncGroups) { ZT_MEMBER(list, "ZtListZtNew<ZtDisplayWinGroupInfo2>"); }

// One entry of all 25 lists; a reader empties every list first.
ZT_DESCRIBE(zt::ZtSyncUserRights) { ZT_MEMBER(list, "ZtListZtNew<TZtAccessSubject>"); }

ZT_DESCRIBE(zt::ZtSyncBlockedExt) { ZT_MEMBER(list, "TZtBlockedExts"); }

ZT_DESCRIBE(zt::ZtSyncDescriptor) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(flag, "ZtDsListFlag");
  ZT_MEMBER(mandatInfo, "ZtMandatInfo");
  ZT_MEMBER(auditInfo, "TZtDescrAuditInfo");
  ZT_MEMBER(accessList, "ZtListZtNew<TZtDescrUserAccessInfo>");
}

// Has the same single member as ZtSyncRmvDescr; only the record type separates the two segments.
ZT_DESCRIBE(zt::ZtSyncGlobalDescr) { ZT_MEMBER(list, "ZtListZtNew<ZtSyncDescriptor>"); }

ZT_DESCRIBE(zt::ZtSyncMandatPol) {
  ZT_MEMBER(mandat, "TZtMandatLevelsPolicy");
  ZT_MEMBER(mandatMarks, "TZtMandatMarkSet");
}

// A list inside a list element: ZtSyncGroupsMem holds users, and each user holds its own subjects.
ZT_DESCRIBE(zt::ZtSyncUserMember) {
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(subjectsList, "ZtListZtNew<TZtAccessSubject>");
}

ZT_DESCRIBE(zt::ZtSyncGroupsMem) { ZT_MEMBER(list, "ZtListZtNew<ZtSyncUserMember>"); }
ZT_DESCRIBE(zt::ZtSyncCompsWithoutZT) { ZT_MEMBER(compsWithoutZT, "ZtCompsListWithoutZt"); }

// The flag is a WireBool in the struct but is declared as "bool", and it precedes the keys.
ZT_DESCRIBE(zt::ZtSyncRmvKeys) {
  ZT_MEMBER(needDelInactiveKeys, "bool");
  ZT_MEMBER(list, "ZtListZtNew<TZTRmvKeyListItm>");
}

ZT_DESCRIBE(zt::ZtSyncDeactivatedMode) { ZT_MEMBER(mode, "TZtDeactivatedModeInfo"); }
ZT_DESCRIBE(zt::ZtSyncEventLog) { ZT_MEMBER(eventLog, "TZtEventLogPolicy"); }
ZT_DESCRIBE(zt::ZtSyncRmvDescr) { ZT_MEMBER(list, "ZtListZtNew<ZtSyncDescriptor>"); }

namespace zt {

// Element records come before the segments that list them, for example ZtSyncUserMember before
// ZtSyncGroupsMem.
void RegisterSegmentPayloadRecords(TypeRegistry& registry) {
  RegisterRecords<ZtSyncAccounts, ZtDisplayWinGroupInfo2, ZtSyncGroups, ZtSyncUserRights,
                  ZtSyncBlockedExt, ZtSyncDescriptor, ZtSyncGlobalDescr, ZtSyncMandatPol,
                  ZtSyncUserMember, ZtSyncGroupsMem, ZtSyncCompsWithoutZT, ZtSyncRmvKeys,
                  ZtSyncDeactivatedMode, ZtSyncEventLog, ZtSyncRmvDescr>(registry);
}

}  // namespace zt
