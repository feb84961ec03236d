// The payload records of the synchronisation segments: accounts, groups, user
// rights, blocked extensions, resource descriptors, mandatory access, group
// membership, computers without the product, removable keys, deactivated mode,
// event log and removable devices.
#pragma once

#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/control/descriptors.h"
#include "zt/records/control/removable_keys.h"
#include "zt/records/control/server_link.h"
#include "zt/records/policy/accounts.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/mandatory.h"
#include "zt/records/policy/security_policy.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The accounts segment.
struct ZtSyncAccounts {
  ZtListZtNew<ZtAccountItm> list;
};

// One group: attributes, name and comment. The members of the Windows group
// record under a name of its own, so the two never stand for each other on the
// wire.
struct ZtDisplayWinGroupInfo2 {
  DWORD attrib = 0;
  ZTUString name;
  ZTUString comment;
};

// The groups segment.
struct ZtSyncGroups {
  ZtListZtNew<ZtDisplayWinGroupInfo2> list;
};

// The user-rights segment: one list of access subjects per user right.
struct ZtSyncUserRights {
  static constexpr int kRights = 25;
  ZtListZtNew<TZtAccessSubject> list[kRights];
};

// The blocked-extension segment.
struct ZtSyncBlockedExt {
  TZtBlockedExts list;
};

// One resource descriptor: which resource, its flags, its mandatory-access
// data, its audit settings and the access of each subject. Copies are member by
// member; a path or list that cannot be copied for lack of memory is left empty
// or short, unreported.
struct ZtSyncDescriptor {
  TZtDescrId descrId;
  ZtDsListFlag flag;
  ZtMandatInfo mandatInfo;
  TZtDescrAuditInfo auditInfo;
  ZtListZtNew<TZtDescrUserAccessInfo> accessList;

  ZtSyncDescriptor() noexcept = default;
  ZtSyncDescriptor(const ZtSyncDescriptor& other) noexcept { *this = other; }
  ZtSyncDescriptor& operator=(const ZtSyncDescriptor& other) noexcept;
  ~ZtSyncDescriptor() = default;
};

// The global-descriptor segment.
struct ZtSyncGlobalDescr {
  ZtListZtNew<ZtSyncDescriptor> list;
};

// The mandatory-access policy segment.
struct ZtSyncMandatPol {
  TZtMandatLevelsPolicy mandat;
  TZtMandatMarkSet mandatMarks;
};

// One user and the access subjects it belongs to.
struct ZtSyncUserMember {
  ZTUString userName;
  ZtListZtNew<TZtAccessSubject> subjectsList;
};

// The group-membership segment.
struct ZtSyncGroupsMem {
  ZtListZtNew<ZtSyncUserMember> list;
};

// The segment of the computers without the product.
struct ZtSyncCompsWithoutZT {
  ZtCompsListWithoutZt compsWithoutZT;
};

// The removable-key segment.
struct ZtSyncRmvKeys {
  WireBool needDelInactiveKeys = 0;
  ZtListZtNew<TZTRmvKeyListItm> list;
};

// The deactivated-mode segment.
struct ZtSyncDeactivatedMode {
  TZtDeactivatedModeInfo mode;
};

// The event-log policy segment.
struct ZtSyncEventLog {
  TZtEventLogPolicy eventLog;
};

// The removable-device descriptor segment.
struct ZtSyncRmvDescr {
  ZtListZtNew<ZtSyncDescriptor> list;
};

ZT_RECORD_TYPE(ZtSyncAccounts);
ZT_RECORD_TYPE(ZtDisplayWinGroupInfo2);
ZT_RECORD_TYPE(ZtSyncGroups);
ZT_RECORD_TYPE(ZtSyncUserRights);
ZT_RECORD_TYPE(ZtSyncBlockedExt);
ZT_RECORD_TYPE(ZtSyncDescriptor);
ZT_RECORD_TYPE(ZtSyncGlobalDescr);
ZT_RECORD_TYPE(ZtSyncMandatPol);
ZT_RECORD_TYPE(ZtSyncUserMember);
ZT_RECORD_TYPE(ZtSyncGroupsMem);
ZT_RECORD_TYPE(ZtSyncCompsWithoutZT);
ZT_RECORD_TYPE(ZtSyncRmvKeys);
ZT_RECORD_TYPE(ZtSyncDeactivatedMode);
ZT_RECORD_TYPE(ZtSyncEventLog);
ZT_RECORD_TYPE(ZtSyncRmvDescr);

// Registers this file's record types in declaration order.
void RegisterSegmentPayloadRecords(TypeRegistry& registry);

}  // namespace zt
