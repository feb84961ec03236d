// A client group's policy set, its inheritance mask, the pair that group policies travel in,
// and the records that carry a group's parts during synchronisation.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/wide_string.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/policy/audit_policy.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/integrity.h"
#include "zt/records/policy/logon_policy.h"
#include "zt/records/policy/mandatory.h"
#include "zt/records/policy/security_policy.h"
#include "zt/records/sync/inheritance_masks.h"
#include "zt/records/sync/siem_records.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A group's policy set. A new one differs from the registered defaults in the firewall part
// only: constructed, every firewall switch is off and its lists are empty; the registered
// default of `firewall` is the firewall's own defaults.
struct TSSGroupPolicy {
  TZtLogonPolicy logon;
  TZtAuditPolicy audit;
  TZtIntegrityPolicy integrity;
  TZtClearingPolicy clearing;
  ZTFW_GlobalSettings firewall;
  TZtEventLogPolicy EventLogPolicy;

  TSSGroupPolicy() noexcept;
  TSSGroupPolicy(const TSSGroupPolicy& other) noexcept { *this = other; }
  // Deep copy part by part. Nothing is reported: a string that cannot be copied for lack of
  // memory is left empty and the copy goes on.
  TSSGroupPolicy& operator=(const TSSGroupPolicy& other) noexcept;
};

#pragma pack(push, 1)

// The inheritance mask of a group's policy set: every word 0 when new.
struct TSSMaskGroupPolicy {
  TZtMaskLogonPolicy logon{};
  TZtMaskAuditPolicy audit{};
  TZtMaskIntegrityPolicy integrity{};
  TZtMaskClearingPolicy clearing{};
  ZTFW_MaskGlobalSettings firewall{};
  ZTIPS_MaskSettings ips{};
  ZTPolicyInheritance EventLogPolicy{};
};

#pragma pack(pop)

static_assert(sizeof(TSSMaskGroupPolicy) == 536);

// A group policy with its mask: a new one holds a newly constructed policy set and a zero
// mask; a copy deep-copies the policy and copies the mask whole.
struct TSSEditMaskedPolicy {
  TSSGroupPolicy Policy;
  TSSMaskGroupPolicy MaskPolicy;
};

// A group's masked policy in synchronisation.
struct ZtSyncGrpPolicies {
  ZTUString grpName;
  TSSEditMaskedPolicy policies;
};

// A group's firewall rule states in synchronisation.
struct ZtSyncGrpFwPolicies {
  ZTUString grpName;
  ZtArray<TSSFWGroupPolicy> fwpolicies;
};

// A group's IPS rule states in synchronisation: one array of rule states per rule set.
struct ZtSyncGrpIpsPolicies {
  ZTUString grpName;
  ZtArray<ZtArray<TSSFWGroupPolicy>> IpsPolicies;
};

// A group's main parameters in synchronisation: its parent group.
struct ZtSyncGroupMainPrms {
  ZTUString grpName;
  ZTUString parentGroup;
};

// A group's domain-node data in synchronisation.
struct ZtSyncGroupNodePrms {
  ZTUString grpName;
  ZtCommonDmnWinNodeData commonData;
};

ZT_RECORD_TYPE(TSSGroupPolicy);
ZT_RECORD_TYPE(TSSMaskGroupPolicy);
ZT_RECORD_TYPE(TSSEditMaskedPolicy);
ZT_RECORD_TYPE(ZtSyncGrpPolicies);
ZT_RECORD_TYPE(ZtSyncGrpFwPolicies);
ZT_RECORD_TYPE(ZtSyncGrpIpsPolicies);
ZT_RECORD_TYPE(ZtSyncGroupMainPrms);
ZT_RECORD_TYPE(ZtSyncGroupNodePrms);

// Registers the records above in declaration order.
void RegisterGroupPolicyRecords(TypeRegistry& registry);

}  // namespace zt
