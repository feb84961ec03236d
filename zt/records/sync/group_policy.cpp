// A client group's policy set, its inheritance mask and the group synchronisation records.
#include "zt/records/sync/group_policy.h"

#include "zt/serializer/members/builder.h"

ZT_ARRAY_INSTANCE(zt::ZtArray<zt::TSSFWGroupPolicy>);

namespace zt {

// Every part starts from its own constructor, which already leaves the logon part cleared and
// the audit, integrity and event-log parts at their defaults; the firewall part is then
// switched off and emptied.
TSSGroupPolicy::TSSGroupPolicy() noexcept { firewall.Clear(); }

TSSGroupPolicy& TSSGroupPolicy::operator=(const TSSGroupPolicy& other) noexcept {
  if (this == &other) return *this;
  logon = other.logon;
  audit = other.audit;
  integrity = other.integrity;
  clearing = other.clearing;
  firewall = other.firewall;
  EventLogPolicy = other.EventLogPolicy;
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::TSSGroupPolicy) {
  ZT_MEMBER(logon, "TZtLogonPolicy");
  ZT_MEMBER(audit, "TZtAuditPolicy");
  ZT_MEMBER(integrity, "TZtIntegrityPolicy");
  ZT_MEMBER(clearing, "TZtClearingPolicy");
  ZT_MEMBER(firewall, "ZTFW_GlobalSettings");
  ZT_MEMBER(EventLogPolicy, "TZtEventLogPolicy");
}

ZT_DESCRIBE(zt::TSSMaskGroupPolicy) {
  ZT_MEMBER(logon, "TZtMaskLogonPolicy");
  ZT_MEMBER(audit, "TZtMaskAuditPolicy", [](zt::TSSMaskGroupPolicy& r) { r.audit.Clear(); });
  ZT_MEMBER(integrity, "TZtMaskIntegrityPolicy");
  ZT_MEMBER(clearing, "TZtMaskClearingPolicy");
  ZT_MEMBER(firewall, "ZTFW_MaskGlobalSettings");
  ZT_MEMBER(ips, "ZTIPS_MaskSettings");
  ZT_MEMBER(EventLogPolicy, "ZTPolicyInheritance");
}

ZT_DESCRIBE(zt::TSSEditMaskedPolicy) {
  ZT_MEMBER(Policy, "TSSGroupPolicy");
  ZT_MEMBER(MaskPolicy, "TSSMaskGroupPolicy");
}

ZT_DESCRIBE(zt::ZtSyncGrpPolicies) {
  ZT_MEMBER(grpName, "ZTUString");
  ZT_MEMBER(policies, "TSSEditMaskedPolicy");
}

ZT_DESCRIBE(zt::ZtSyncGrpFwPolicies) {
  ZT_MEMBER(grpName, "ZTUString");
  ZT_MEMBER(fwpolicies, "ZtArray<TSSFWGroupPolicy>");
}

ZT_DESCRIBE(zt::ZtSyncGrpIpsPolicies) {
  ZT_MEMBER(grpName, "ZTUString");
  ZT_MEMBER(IpsPolicies, "ZtArray< ZtArray<TSSFWGroupPolicy> >");
}

ZT_DESCRIBE(zt::ZtSyncGroupMainPrms) {
  ZT_MEMBER(grpName, "ZTUString");
  ZT_MEMBER(parentGroup, "ZTUString");
}

ZT_DESCRIBE(zt::ZtSyncGroupNodePrms) {
  ZT_MEMBER(grpName, "ZTUString");
  ZT_MEMBER(commonData, "ZtCommonDmnWinNodeData");
}

namespace zt {

void RegisterGroupPolicyRecords(TypeRegistry& registry) {
  RegisterRecords<TSSGroupPolicy, TSSMaskGroupPolicy, TSSEditMaskedPolicy, ZtSyncGrpPolicies,
                  ZtSyncGrpFwPolicies, ZtSyncGrpIpsPolicies, ZtSyncGroupMainPrms,
                  ZtSyncGroupNodePrms>(registry);
}

}  // namespace zt
