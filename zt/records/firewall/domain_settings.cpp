// Domain firewall settings, group firewall messages and password generation.
#include "zt/records/firewall/domain_settings.h"

#include "zt/serializer/members/builder.h"

namespace zt {
namespace {

// The default of a filter-array member of a group message: no filters, and no driver
// request (unlike a new ZtFWFiltersArray).
template <class R, ZtFWFiltersArray R::*kMember>
void NoFilters(R& record) {
  (record.*kMember).m_Filters.Clear();
}

}  // namespace

}  // namespace zt

// A member of a class type defaults to a new value assigned to it: the global settings'
// constructor values; the exceptions, filters and web rules the driver holds now (one
// request each, in this order), of which assignment takes the arrays and the web-rule
// action and leaves the members' reference counts alone.
ZT_DESCRIBE(zt::DomainFwSettings) {
  ZT_MEMBER(m_GlobalSettings, "ZTFW_GlobalSettings");
  ZT_MEMBER(m_AdaptersAndDrivers, "ZtNetAdaptersAndDrivers");
  ZT_MEMBER(m_Protocols, "ZtAllProtocols");
  ZT_MEMBER(m_Rules, "ZtArray<ZtFilterRule>");
  ZT_MEMBER(m_pNetProfile, "PZtAllNetProfile");
  ZT_MEMBER(m_ExceptionsArray, "ZtFWExceptionsArray");
  ZT_MEMBER(m_FiltersArray, "ZtFWFiltersArray");
  ZT_MEMBER(m_webRules, "FwWebRules");
}

ZT_DESCRIBE(zt::SS_CMD_FW_GET_GROUP_FILTERS) { ZT_MEMBER(m_groupName, "ZTUString"); }

ZT_DESCRIBE(zt::SS_OUT_FW_GET_GROUP_FILTERS) {
  using R = zt::SS_OUT_FW_GET_GROUP_FILTERS;
  ZT_MEMBER(m_FiltersArrayMasks, "TSSFWGroupPolicyArray");
  ZT_MEMBER(m_EditFilters, "ZtFWFiltersArray", &zt::NoFilters<R, &R::m_EditFilters>);
  ZT_MEMBER(m_ParentFilters, "ZtFWFiltersArray", &zt::NoFilters<R, &R::m_ParentFilters>);
}

ZT_DESCRIBE(zt::SS_CMD_FW_SET_GROUP_FILTERS) {
  using R = zt::SS_CMD_FW_SET_GROUP_FILTERS;
  ZT_MEMBER(m_groupName, "ZTUString");
  ZT_MEMBER(m_FiltersArrayMasks, "TSSFWGroupPolicyArray");
  ZT_MEMBER(m_FiltersArray, "ZtFWFiltersArray", &zt::NoFilters<R, &R::m_FiltersArray>);
}

// A new configuration assigned: no driver request on this road.
ZT_DESCRIBE(zt::ZtSyncFirewall) { ZT_MEMBER(settings, "DomainFwSettings"); }

ZT_SHARED_MEMBERS(GroupRequest) { ZT_MEMBER(groupName, "ZTUString"); }
ZT_SHARED_MEMBERS(GroupStates) {
  ZT_MEMBER(m_Current, "TSSFWGroupPolicyArray");
  ZT_MEMBER(m_Parent, "TSSFWGroupPolicyArray");
}
ZT_SHARED_MEMBERS(GroupStateSet) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(ztFWGroupPolicy, "TSSFWGroupPolicyArray");
}

ZT_DESCRIBE_WITH(zt::CTL_IN_GET_FW_GROUP_RULES_EX, GroupRequest);
ZT_DESCRIBE_WITH(zt::CTL_OUT_GET_FW_GROUP_RULES_EX, GroupStates);

// The rule states as a plain array, unlike the other set messages.
ZT_DESCRIBE(zt::CTL_SET_FwGroupRules) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(ztFWGroupPolicy, "ZtArray<TSSFWGroupPolicy>");
}

ZT_DESCRIBE_WITH(zt::CTL_IN_GET_FW_GROUP_EXCEPTIONS_EX, GroupRequest);
ZT_DESCRIBE_WITH(zt::CTL_OUT_GET_FW_GROUP_EXCEPTIONS_EX, GroupStates);
ZT_DESCRIBE_WITH(zt::CTL_IN_SET_FW_GROUP_EXCEPTIONS_EX, GroupStateSet);
ZT_DESCRIBE_WITH(zt::CTL_IN_FW_GET_GROUP_WEB_RULES, GroupRequest);
ZT_DESCRIBE_WITH(zt::CTL_OUT_FW_GET_GROUP_WEB_RULES, GroupStates);
ZT_DESCRIBE_WITH(zt::CTL_IN_FW_SET_GROUP_WEB_RULES, GroupStateSet);

ZT_DESCRIBE(zt::CTL_GENERATED_PWD) { ZT_MEMBER(password, "ZTUString"); }

namespace zt {

void RegisterDomainFirewallRecords(TypeRegistry& registry) {
  RegisterRecords<DomainFwSettings, SS_CMD_FW_GET_GROUP_FILTERS, SS_OUT_FW_GET_GROUP_FILTERS,
                  SS_CMD_FW_SET_GROUP_FILTERS, ZtSyncFirewall, CTL_IN_GET_FW_GROUP_RULES_EX,
                  CTL_OUT_GET_FW_GROUP_RULES_EX, CTL_SET_FwGroupRules,
                  CTL_IN_GET_FW_GROUP_EXCEPTIONS_EX, CTL_OUT_GET_FW_GROUP_EXCEPTIONS_EX,
                  CTL_IN_SET_FW_GROUP_EXCEPTIONS_EX, CTL_IN_FW_GET_GROUP_WEB_RULES,
                  CTL_OUT_FW_GET_GROUP_WEB_RULES, CTL_IN_FW_SET_GROUP_WEB_RULES, CTL_GENERATE_PWD,
                  CTL_GENERATED_PWD>(registry);
}

}  // namespace zt
