// A computer's whole firewall configuration, the synchronisation payload that carries it,
// the rule-state messages of client groups, and password generation.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/secret_string.h"
#include "zt/core/wide_string.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/firewall/network_profiles.h"
#include "zt/records/firewall/protocol_model.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/firewall/traffic_records.h"
#include "zt/records/firewall/web_rules.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/without_driver.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A computer's whole firewall configuration. It owns its arrays and nested records and
// shares its network profiles.
//
// Three roads give three sets of values:
// - Construction asks the driver for nothing: the global settings' constructor values,
//   everything else empty or null, web-rule action 0.
// - The registered defaults (a reset by type name, or a stream that lacks members) ask the
//   driver, in member order, for its current exceptions, filters and web rules, each over a
//   channel of its own; whatever cannot be had leaves that member empty, and nothing is
//   reported. The global settings take their constructor values; the profiles are released.
// - Assignment copies member by member: the arrays and nested records by value, the profile
//   set by reference (source and target share it afterwards); the reference counts of the
//   shared parts stay each object's own. Nothing is reported: a part that cannot be copied
//   is left as its own assignment leaves it and the copy goes on.
struct DomainFwSettings {
  ZTFW_GlobalSettings m_GlobalSettings;
  ZtNetAdaptersAndDrivers m_AdaptersAndDrivers;
  ZtAllProtocols m_Protocols;
  ZtArray<ZtFilterRule> m_Rules;
  TPtr<ZtAllNetProfile> m_pNetProfile;
  ZtFWExceptionsArray m_ExceptionsArray{WithoutDriver{}};
  ZtFWFiltersArray m_FiltersArray{WithoutDriver{}};
  FwWebRules m_webRules{WithoutDriver{}};
};

// Carries one whole firewall configuration to be synchronised. A new or reset payload holds
// a constructed configuration: the driver is not asked.
struct ZtSyncFirewall {
  DomainFwSettings settings;
};

// Asks the security server for a group's filter states and filters (answered with
// SS_OUT_FW_GET_GROUP_FILTERS).
struct SS_CMD_FW_GET_GROUP_FILTERS {
  ZTUString m_groupName;
};

// A group's filter states, the filters to edit and the parent group's filters. New or reset,
// the filter arrays are empty: the driver is not asked.
struct SS_OUT_FW_GET_GROUP_FILTERS {
  TSSFWGroupPolicyArray m_FiltersArrayMasks;
  ZtFWFiltersArray m_EditFilters{WithoutDriver{}};
  ZtFWFiltersArray m_ParentFilters{WithoutDriver{}};
};

// Sets a group's filter states and filters; as above, never filled from the driver.
struct SS_CMD_FW_SET_GROUP_FILTERS {
  ZTUString m_groupName;
  TSSFWGroupPolicyArray m_FiltersArrayMasks;
  ZtFWFiltersArray m_FiltersArray{WithoutDriver{}};
};

// Requests that name a group: its rule states, exceptions and web rules are asked for.
struct FwGroupRequest {
  ZTUString groupName;
};
struct CTL_IN_GET_FW_GROUP_RULES_EX : FwGroupRequest {};
struct CTL_IN_GET_FW_GROUP_EXCEPTIONS_EX : FwGroupRequest {};
struct CTL_IN_FW_GET_GROUP_WEB_RULES : FwGroupRequest {};

// The states of the group (`m_Current`) and of its parent group (`m_Parent`): the replies
// to the three requests above.
struct FwGroupStates {
  TSSFWGroupPolicyArray m_Current;
  TSSFWGroupPolicyArray m_Parent;
};
struct CTL_OUT_GET_FW_GROUP_RULES_EX : FwGroupStates {};
struct CTL_OUT_GET_FW_GROUP_EXCEPTIONS_EX : FwGroupStates {};
struct CTL_OUT_FW_GET_GROUP_WEB_RULES : FwGroupStates {};

// Set a group's rule, exception and web-rule states. The rule states travel as a plain
// array member; the other two wrap the same kind of array in its own record, so the three
// `ztFWGroupPolicy` members have different keys.
struct CTL_SET_FwGroupRules {
  ZTUString groupName;
  ZtArray<TSSFWGroupPolicy> ztFWGroupPolicy;
};
struct FwGroupStateSet {
  ZTUString groupName;
  TSSFWGroupPolicyArray ztFWGroupPolicy;
};
struct CTL_IN_SET_FW_GROUP_EXCEPTIONS_EX : FwGroupStateSet {};
struct CTL_IN_FW_SET_GROUP_WEB_RULES : FwGroupStateSet {};

// Asks for a generated password (answered with CTL_GENERATED_PWD).
ZT_MEMBERLESS_RECORD(CTL_GENERATE_PWD);

// A generated password. It shows in no text form and leaves nothing of its text behind; a
// password that cannot be copied is left empty.
struct CTL_GENERATED_PWD {
  ZtSecretString password;
};

ZT_RECORD_TYPE(DomainFwSettings);
ZT_RECORD_TYPE(SS_CMD_FW_GET_GROUP_FILTERS);
ZT_RECORD_TYPE(SS_OUT_FW_GET_GROUP_FILTERS);
ZT_RECORD_TYPE(SS_CMD_FW_SET_GROUP_FILTERS);
ZT_RECORD_TYPE(ZtSyncFirewall);
ZT_RECORD_TYPE(CTL_IN_GET_FW_GROUP_RULES_EX);
ZT_RECORD_TYPE(CTL_OUT_GET_FW_GROUP_RULES_EX);
ZT_RECORD_TYPE(CTL_SET_FwGroupRules);
ZT_RECORD_TYPE(CTL_IN_GET_FW_GROUP_EXCEPTIONS_EX);
ZT_RECORD_TYPE(CTL_OUT_GET_FW_GROUP_EXCEPTIONS_EX);
ZT_RECORD_TYPE(CTL_IN_SET_FW_GROUP_EXCEPTIONS_EX);
ZT_RECORD_TYPE(CTL_IN_FW_GET_GROUP_WEB_RULES);
ZT_RECORD_TYPE(CTL_OUT_FW_GET_GROUP_WEB_RULES);
ZT_RECORD_TYPE(CTL_IN_FW_SET_GROUP_WEB_RULES);
ZT_RECORD_TYPE(CTL_GENERATED_PWD);

// Registers this file's record types in their catalogue order.
void RegisterDomainFirewallRecords(TypeRegistry& registry);

}  // namespace zt
