// Resource integrity, audit, mandatory-label and access messages: the settings of one
// protected resource, named by its identity.
#pragma once

#include "zt/records/control/descriptors.h"
#include "zt/records/control/message.h"
#include "zt/records/policy/time_values.h"

namespace zt {

#pragma pack(push, 1)

// The settings calculated for a resource: audit and access switches, the mandatory level and
// three switches.
struct TZtCalcResourceParams {
  TZtDescrResAuditInfo success;
  TZtDescrResAuditInfo error;
  TZtDescrResAccessInfo allow;
  TZtDescrResAccessInfo deny;
  DWORD mandatLevel = 0;
  WireBool mandatRestriction = 0;
  WireBool shadowCopy = 0;
  WireBool checkIntegrity = 0;
};

// A resource's integrity settings and the signature just computed.
struct CTL_OUT_CALC_RESOURCE_INTEGRITY {
  TZtDescrIntegrityInfo integrityInfo;
  TZtSignature calcedSign;
};

// Asks for an integrity check of the file system, saying from where it is asked.
struct CTL_CHECK_FS_INTEGRITY {
  DWORD callCheckFrom = 0;
};

#pragma pack(pop)

// Asks for the settings calculated for a resource in one logon session.
struct CTL_GET_CALCULATED_RESOURCE {
  TZtDescrId descrId;
  LUID luid{};
};

// One allow/deny pair per access subject.
struct CTL_OUT_RESOURCE_ACCESS {
  ZtListZtNew<TZtDescrUserAccessInfo> infoList;
};

// One resource named by its identity: CTL_CALC_RESOURCE_INTEGRITY computes its integrity
// signature, CTL_RESET_RESOURCE_INTEGRITY resets its integrity state, the others ask for its
// integrity, audit, mandatory or discretionary settings.
struct ZtResourceRequest {
  TZtDescrId descrId;
};
struct CTL_CALC_RESOURCE_INTEGRITY : ZtResourceRequest {};
struct CTL_RESET_RESOURCE_INTEGRITY : ZtResourceRequest {};
struct CTL_GET_RESOURCE_INTEGRITY : ZtResourceRequest {};
struct CTL_GET_RESOURCE_AUDIT : ZtResourceRequest {};
struct CTL_GET_RESOURCE_MANDAT : ZtResourceRequest {};
struct CTL_GET_RESOURCE_ACCESS : ZtResourceRequest {};

// Sets the integrity settings of a resource.
struct CTL_SET_RESOURCE_INTEGRITY {
  TZtDescrId descrId;
  TZtDescrIntegrityInfo integrityInfo;
  ZtDsListFlag listFlag;
  WireBool resetResCopy = 0;
};

// Asks for the resources whose integrity was reset.
ZT_MEMBERLESS_RECORD(CTL_GET_RESET_RESOURCE_INTEGRITY_LIST);
// Resets the check-sum integrity.
ZT_MEMBERLESS_RECORD(CTL_RESET_FW_CHECK_SUMM_INTEGRITY);

// Sets the audit settings of a resource.
struct CTL_SET_RESOURCE_AUDIT {
  TZtDescrId descrId;
  TZtDescrAuditInfo auditInfo;
  ZtDsListFlag listFlag;
};

// Sets the mandatory-access settings of a resource.
struct CTL_SET_RESOURCE_MANDAT {
  TZtDescrId descrId;
  ZtMandatInfo mandatInfo;
  ZtDsListFlag listFlag;
};

// Asks the driver to check setting a mandatory mark on a resource.
struct CTL_CHECK_SET_MANDAT_MARK {
  TZtDescrId descrId;
  DWORD mandatMark = 0;
};

// The resource identity the check answers with. Its member is `descr`, not `descrId`.
struct CTL_OUT_CHECK_SET_MANDAT_MARK {
  TZtDescrId descr;
};

// Sets the discretionary access of a resource: one allow/deny pair per access subject.
struct CTL_SET_RESOURCE_ACCESS {
  TZtDescrId descrId;
  ZtListZtNew<TZtDescrUserAccessInfo> infoList;
  ZtDsListFlag listFlag;
};

static_assert(sizeof(TZtCalcResourceParams) == 39 && offsetof(TZtCalcResourceParams, allow) == 16 &&
              offsetof(TZtCalcResourceParams, mandatLevel) == 32 &&
              offsetof(TZtCalcResourceParams, checkIntegrity) == 38);
static_assert(sizeof(CTL_OUT_CALC_RESOURCE_INTEGRITY) == 95 &&
              offsetof(CTL_OUT_CALC_RESOURCE_INTEGRITY, calcedSign) == 51);
static_assert(sizeof(CTL_CHECK_FS_INTEGRITY) == 4);

ZT_RECORD_TYPE(TZtCalcResourceParams);
ZT_RECORD_TYPE(CTL_GET_CALCULATED_RESOURCE);
ZT_RECORD_TYPE(CTL_OUT_CALC_RESOURCE_INTEGRITY);
ZT_RECORD_TYPE(CTL_OUT_RESOURCE_ACCESS);
ZT_RECORD_TYPE(CTL_CHECK_FS_INTEGRITY);
ZT_RECORD_TYPE(CTL_CALC_RESOURCE_INTEGRITY);
ZT_RECORD_TYPE(CTL_SET_RESOURCE_INTEGRITY);
ZT_RECORD_TYPE(CTL_RESET_RESOURCE_INTEGRITY);
ZT_RECORD_TYPE(CTL_GET_RESOURCE_INTEGRITY);
ZT_RECORD_TYPE(CTL_SET_RESOURCE_AUDIT);
ZT_RECORD_TYPE(CTL_GET_RESOURCE_AUDIT);
ZT_RECORD_TYPE(CTL_SET_RESOURCE_MANDAT);
ZT_RECORD_TYPE(CTL_GET_RESOURCE_MANDAT);
ZT_RECORD_TYPE(CTL_CHECK_SET_MANDAT_MARK);
ZT_RECORD_TYPE(CTL_OUT_CHECK_SET_MANDAT_MARK);
ZT_RECORD_TYPE(CTL_SET_RESOURCE_ACCESS);
ZT_RECORD_TYPE(CTL_GET_RESOURCE_ACCESS);

// Registers this file's record types in declaration order.
void RegisterResourceSettingRecords(TypeRegistry& registry);

}  // namespace zt
