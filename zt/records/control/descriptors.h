// Protected-resource descriptors: resource identities, per-resource settings, descriptors and
// descriptor lists.
#pragma once

#include "zt/records/control/disks.h"
#include "zt/records/control/message.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/time_values.h"

namespace zt {

// The identity of a protected resource: its path, the type and serial number of its volume,
// its drive letter and a second path. Copies are deep.
struct TZtDescrId {
  ZTUPath path;
  DWORD driveType = 0;
  TZtSerialNumber serialNumber;
  WCHAR ltr = 0;
  ZTUPath pathNew;

  TZtDescrId() = default;
  TZtDescrId(const TZtDescrId& other) noexcept { CopyFrom(other).Ignore(); }
  TZtDescrId& operator=(const TZtDescrId& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~TZtDescrId() = default;  // pathNew, then path

  // Copies in member order; a path that cannot be copied is left empty, the copy goes on,
  // and the first such failure is returned.
  [[nodiscard]] Status CopyFrom(const TZtDescrId& other) noexcept;
};

#pragma pack(push, 1)

// One set of access switches; an allow and a deny set state one subject's access.
struct TZtDescrResAccessInfo {
  WireBool read = 0;
  WireBool write = 0;
  WireBool remove = 0;
  WireBool readAccess = 0;
  WireBool writeAccess = 0;
  WireBool execute = 0;
  WireBool directRead = 0;
  WireBool directWrite = 0;
};

// One set of audit switches; a success and an error set state what is recorded.
struct TZtDescrResAuditInfo {
  WireBool open = 0;
  WireBool close = 0;
  WireBool create = 0;
  WireBool remove = 0;
  WireBool readData = 0;
  WireBool writeData = 0;
  WireBool execute = 0;
  WireBool writeAccess = 0;
};

// Which controls a descriptor uses.
struct ZtDescrInfo {
  WireBool discrControlUsed = 0;
  WireBool mandatControlUsed = 0;
  WireBool integrityControlUsed = 0;
  WireBool auditUsed = 0;
};

// How a descriptor stands in the descriptor list.
struct ZtDsListFlag {
  WireBool used = 0;
  WireBool globalDescr = 0;
  WireBool isFolder = 0;
  WireBool descrForPath = 0;
  WireBool isFolderRecursive = 0;
  WireBool integritySet = 0;
  WireBool isDangerousObject = 0;
};

// Which protection settings of the product a resource carries.
struct ZtHaveZtRights {
  ZtDsListFlag flags;
  ZtDescrInfo descrInfo;
};

// Integrity control of a resource, with its reference signature.
struct TZtDescrIntegrityInfo {
  WireBool checkOnBoot = 0;
  WireBool checkOnAccess = 0;
  WireBool haveResCopy = 0;
  DWORD resCopyId = 0;
  TZtSignature sign;
};

// The two integrity switches of a compact descriptor.
struct TZtDescrIntegrityInfoCompact {
  WireBool checkOnAccess = 0;
  WireBool haveResCopy = 0;
};

// Audit settings of a resource.
struct TZtDescrAuditInfo {
  WireBool used = 0;
  WireBool shadowCopy = 0;
  TZtDescrResAuditInfo success;
  TZtDescrResAuditInfo error;
};

// Discretionary access of one access subject to a resource.
struct TZtDescrUserAccessInfo {
  TZtDescrResAccessInfo allow;
  TZtDescrResAccessInfo deny;
  TZtAccessSubject subject;
};

#pragma pack(pop)

// Mandatory access to a resource: level, mark, a reason of at most 63 characters and the
// shared-folder settings. Copies take all 64 reason characters and a deep copy of the list.
struct ZtMandatInfo {
  WireBool used = 0;
  WireBool sharedFolder = 0;
  DWORD mandatLevel = 0;
  DWORD mandatMark = 0;
  WCHAR reason[64] = {};
  DWORD sharedFolderNoCopy = 0;
  ZtListZtNew<ULONGLONG> sharedFolderNoCopyInfo;

  ZtMandatInfo() = default;
  ZtMandatInfo(const ZtMandatInfo& other) noexcept { CopyFrom(other).Ignore(); }
  ZtMandatInfo& operator=(const ZtMandatInfo& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~ZtMandatInfo() = default;

  // The list copy stops at its first failure, keeping the values appended before it, and
  // returns it.
  [[nodiscard]] Status CopyFrom(const ZtMandatInfo& other) noexcept;
};

// One subject's access in the compact form a full descriptor carries: the subject's bytes in
// a buffer of their own length. Copies give the target a block of its own (or a second view
// of memory the source only views).
struct TZtDescrUserAccessCompact {
  TZtDescrResAccessInfo allow;
  TZtDescrResAccessInfo deny;
  BYTE priority[8] = {};
  TZtAccessSubjPref subjPref;
  ZtBinaryArray subject;

  TZtDescrUserAccessCompact() = default;
  TZtDescrUserAccessCompact(const TZtDescrUserAccessCompact& other) noexcept {
    CopyFrom(other).Ignore();
  }
  TZtDescrUserAccessCompact& operator=(const TZtDescrUserAccessCompact& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~TZtDescrUserAccessCompact() = default;

  // 0xC0000017 when the subject's bytes find no memory; the subject is then empty.
  [[nodiscard]] Status CopyFrom(const TZtDescrUserAccessCompact& other) noexcept;
};

// The full descriptor of one protected resource. Copies are deep.
struct ZtDescrList4Item {
  TZtDescrId descrId;
  ZtDsListFlag flag;
  WireBool forceInheritIntegrity = 0;
  TZtDescrIntegrityInfo integrityInfo;
  ZtMandatInfo mandatInfo;
  TZtDescrAuditInfo auditInfo;
  ZtListZtNew<TZtDescrUserAccessCompact> accessList;

  ZtDescrList4Item() = default;
  ZtDescrList4Item(const ZtDescrList4Item& other) noexcept { CopyFrom(other).Ignore(); }
  ZtDescrList4Item& operator=(const ZtDescrList4Item& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~ZtDescrList4Item() = default;  // accessList, the mandatory list, then the identity

  // Copies in member order. A path or the mandatory list that cannot be copied does not stop
  // the copy; the access list stops at its first failure, keeping what it appended. The first
  // failure is returned.
  [[nodiscard]] Status CopyFrom(const ZtDescrList4Item& other) noexcept;
};

// A list of full descriptors.
struct DescrList {
  ZtListZtNew<ZtDescrList4Item> list;
};

// A file name with two signatures.
struct TZtDescrVMItem {
  ZTUPath fileName;
  TZtSignature actual_sign;
  TZtSignature sign;
};

// The compact descriptor of one resource.
struct TZtDescrList4ItemCompact {
  TZtDescrId descrId;
  ZtHaveZtRights hztr;
  TZtDescrIntegrityInfoCompact integrityInfo;
  DWORD mandatLevel = 0;
  DWORD mandatMark = 0;
  DWORD signType = 0;
};

// A list of compact descriptors: TZtCompactDescrList on its own, CTL_OUT_DESCR_LIST4 as the
// reply of CTL_GET_DESCR_LIST4.
struct ZtCompactDescrListBody {
  ZtListZtNew<TZtDescrList4ItemCompact> list;
};
struct TZtCompactDescrList : ZtCompactDescrListBody {};
struct CTL_OUT_DESCR_LIST4 : ZtCompactDescrListBody {};

// Asks for the descriptor of one resource.
struct CTL_GET_DESCR {
  TZtDescrId descrId;
};

// Asks for the resource identity that belongs to a path.
struct CTL_FILL_DESCR_ID_BY_PATH {
  ZTUPath filePath;
};

// Asks for the state of the descriptor list.
ZT_MEMBERLESS_RECORD(CTL_GET_DESCRLIST_STATUS);
// Asks for every descriptor in compact form.
ZT_MEMBERLESS_RECORD(CTL_GET_DESCR_LIST4);

static_assert(sizeof(TZtDescrResAccessInfo) == 8 && offsetof(TZtDescrResAccessInfo, remove) == 2 &&
              offsetof(TZtDescrResAccessInfo, writeAccess) == 4);
static_assert(sizeof(TZtDescrResAuditInfo) == 8 && offsetof(TZtDescrResAuditInfo, remove) == 3 &&
              offsetof(TZtDescrResAuditInfo, writeAccess) == 7);
static_assert(sizeof(ZtDescrInfo) == 4 && sizeof(ZtDsListFlag) == 7);
static_assert(sizeof(ZtHaveZtRights) == 11 && offsetof(ZtHaveZtRights, descrInfo) == 7);
static_assert(sizeof(TZtDescrIntegrityInfo) == 51 &&
              offsetof(TZtDescrIntegrityInfo, resCopyId) == 3 &&
              offsetof(TZtDescrIntegrityInfo, sign) == 7);
static_assert(sizeof(TZtDescrIntegrityInfoCompact) == 2);
static_assert(sizeof(TZtDescrAuditInfo) == 18 && offsetof(TZtDescrAuditInfo, success) == 2 &&
              offsetof(TZtDescrAuditInfo, error) == 10);
static_assert(sizeof(TZtDescrUserAccessInfo) == 215 &&
              offsetof(TZtDescrUserAccessInfo, subject) == 16);

ZT_RECORD_TYPE(TZtDescrId);
ZT_RECORD_TYPE(TZtDescrResAccessInfo);
ZT_RECORD_TYPE(TZtDescrResAuditInfo);
ZT_RECORD_TYPE(ZtDescrInfo);
ZT_RECORD_TYPE(ZtDsListFlag);
ZT_RECORD_TYPE(ZtHaveZtRights);
ZT_RECORD_TYPE(TZtDescrIntegrityInfo);
ZT_RECORD_TYPE(TZtDescrIntegrityInfoCompact);
ZT_RECORD_TYPE(TZtDescrAuditInfo);
ZT_RECORD_TYPE(ZtMandatInfo);
ZT_RECORD_TYPE(TZtDescrUserAccessInfo);
ZT_RECORD_TYPE(TZtDescrUserAccessCompact);
ZT_RECORD_TYPE(ZtDescrList4Item);
ZT_RECORD_TYPE(DescrList);
ZT_RECORD_TYPE(TZtDescrVMItem);
ZT_RECORD_TYPE(TZtDescrList4ItemCompact);
ZT_RECORD_TYPE(TZtCompactDescrList);
ZT_RECORD_TYPE(CTL_OUT_DESCR_LIST4);
ZT_RECORD_TYPE(CTL_FILL_DESCR_ID_BY_PATH);
ZT_RECORD_TYPE(CTL_GET_DESCR);

// Registers this file's record types in declaration order.
void RegisterDescriptorRecords(TypeRegistry& registry);

}  // namespace zt
