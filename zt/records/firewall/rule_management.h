// Messages that manage the firewall's filter rules one by one and as whole lists, set its
// filter and exception lists, the per-process traffic statistic, the notifications to the
// firewall component, and property values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/records/policy/firewall_filters.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// Tells the firewall component that its audit policy changed. The policy itself stays with
// the sender: `pFwAuditPolicy` is a 32-bit value that names it to the sender alone. No
// address is ever stored in it (one would not fit, and none may leave the process), and
// nothing here reads through a value that arrives in it.
struct ZtToFirewallChangeAuditPolicy {
  uint32_t pFwAuditPolicy = 0;
  WireBool IsStartWindows = 0;
};

// Asks for the traffic counters of one process (answered with CTL_OUT_FW_PROCESS_STATISTIC).
struct CTL_FW_GET_PROCESS_STATISTIC {
  DWORD hPid = 0;
};

// Incoming and outgoing traffic of the process CTL_FW_GET_PROCESS_STATISTIC named.
struct CTL_OUT_FW_PROCESS_STATISTIC {
  int64_t llIngoing = 0;
  int64_t llOutgoing = 0;
};

// Delete one rule, or move it by a signed number of places in priority, by its `RID`.
struct CTL_FW_DEL_ZTFILTERRULE {
  DWORD RID = 0;
};
struct CTL_FW_CHANGE_ZTFILTERRULE_PRIORITY {
  DWORD RID = 0;
  int32_t Step = 0;
};

// Whether a list brought a change: the replies to the three list messages below.
struct CTL_OUT_FW_SET_RULES_LIST {
  BOOL bWasChange = 0;
};
struct CTL_OUT_FW_SET_FILTERS_LIST {
  BOOL m_bWasChange = 0;
};
struct CTL_OUT_FW_SET_EXCEPTIONS_LIST {
  BOOL m_bWasChange = 0;
};

#pragma pack(pop)

static_assert(sizeof(ZtToFirewallChangeAuditPolicy) == 5 &&
              offsetof(ZtToFirewallChangeAuditPolicy, IsStartWindows) == 4);
static_assert(sizeof(CTL_FW_GET_PROCESS_STATISTIC) == 4);
static_assert(sizeof(CTL_OUT_FW_PROCESS_STATISTIC) == 16 &&
              offsetof(CTL_OUT_FW_PROCESS_STATISTIC, llOutgoing) == 8);
static_assert(sizeof(CTL_FW_DEL_ZTFILTERRULE) == 4);
static_assert(sizeof(CTL_FW_CHANGE_ZTFILTERRULE_PRIORITY) == 8 &&
              offsetof(CTL_FW_CHANGE_ZTFILTERRULE_PRIORITY, Step) == 4);
static_assert(sizeof(CTL_OUT_FW_SET_RULES_LIST) == 4 && sizeof(CTL_OUT_FW_SET_FILTERS_LIST) == 4 &&
              sizeof(CTL_OUT_FW_SET_EXCEPTIONS_LIST) == 4);

// Asks for every filter rule (answered with CTL_OUT_GET_ZTFWRULES).
ZT_MEMBERLESS_RECORD(CTL_FW_GET_ZTFILTERRULES);

// The firewall's filter rules.
struct CTL_OUT_GET_ZTFWRULES {
  ZtArray<ZtFilterRule> Rules;
};

// Set, resolve and insert one rule. A new or reset message carries a constructed rule
// (disabled, denying, open schedule); a rule present in a stream takes the rule's own
// registered defaults for what it lacks.
struct CTL_FW_SET_ZTFILTERRULE {
  ZtFilterRule Rule;
};
struct CTL_FW_RESOLVE_ZTFILTERRULE {
  ZtFilterRule Rule;
};
struct CTL_FW_INSERT_ZTFILTERRULE {
  ZtFilterRule Rule;
};

// Sets the vCenter rules. A reset empties both of the set's lists; its count stays.
struct CTL_FW_SET_VCENTER_RULES {
  VCFwRules rules;
};

// Asks for the vCenter rules.
ZT_MEMBERLESS_RECORD(CTL_FW_GET_VCENTER_RULES);

// Replace or synchronise the whole rule list. The lists own their rules; a reset deletes
// them all.
struct CTL_FW_SET_RULES_LIST {
  ZtListZtNew<ZtFilterRule> FirewallRulesList;
};
struct CTL_FW_SYNC_RULES_LIST {
  ZtListZtNew<ZtFilterRule> fwRules;
};

// Asks the firewall to verify its rule list.
ZT_MEMBERLESS_RECORD(CTL_FW_VERIFICATE_RULES_LIST);

// Replace the application filters and the exceptions.
struct CTL_FW_SET_FILTERS_LIST {
  ZtListZtNew<ZtFwFilter> m_FirewallFiltersList;
};
struct CTL_FW_SET_EXCEPTIONS_LIST {
  ZtListZtNew<ZtFwException> m_FirewallExceptionsList;
};

// Notifications to the firewall component.
ZT_MEMBERLESS_RECORD(ZtToFirewallShutdownNotification);
ZT_MEMBERLESS_RECORD(ZtToFirewallPtrInit);

// Four-byte enumerations of a property value's kind and of the property. Only their numbers
// travel.
enum class ZtPropertyType : uint32_t {};
enum class ZtPropertyIdent : uint32_t {};

// One typed property value. New, it is of kind 0 for property 0 with no bytes (the buffer
// starts at its initial granularity); releasing it releases the bytes it owns, never the
// memory a buffer attached to.
struct ZT_PROPERTY_VALUE {
  ZtPropertyType type{};
  ZtPropertyIdent prop{};
  ZtBinaryArray value;
};

// Get or set one property value.
struct CTL_GET_ZTPROPERTYVALUE {
  ZtPropertyIdent prop{};
};
static_assert(sizeof(CTL_GET_ZTPROPERTYVALUE) == 4);
struct CTL_SET_ZTPROPERTYVALUE {
  ZT_PROPERTY_VALUE value;
};

// Asks for several property values (answered with CTL_OUT_ZTPROPERTYVALUES_LIST).
struct CTL_GET_ZTPROPERTYVALUES {
  ZtArray<ZtPropertyIdent> props;
};
struct CTL_OUT_ZTPROPERTYVALUES_LIST {
  ZtListZtNew<ZT_PROPERTY_VALUE> valuesList;
};

// Sets several property values; the reply holds one status per value sent, in order.
struct CTL_SET_ZTPROPERTYVALUES {
  ZtListZtNew<ZT_PROPERTY_VALUE> props;
};
struct CTL_OUT_SET_ZTPROPERTYVALUES_LIST {
  ZtArray<NTSTATUS> results;
};

ZT_RECORD_TYPE(ZtToFirewallChangeAuditPolicy);
ZT_RECORD_TYPE(CTL_FW_GET_PROCESS_STATISTIC);
ZT_RECORD_TYPE(CTL_OUT_FW_PROCESS_STATISTIC);
ZT_RECORD_TYPE(CTL_OUT_GET_ZTFWRULES);
ZT_RECORD_TYPE(CTL_FW_SET_ZTFILTERRULE);
ZT_RECORD_TYPE(CTL_FW_RESOLVE_ZTFILTERRULE);
ZT_RECORD_TYPE(CTL_FW_INSERT_ZTFILTERRULE);
ZT_RECORD_TYPE(CTL_FW_DEL_ZTFILTERRULE);
ZT_RECORD_TYPE(CTL_FW_CHANGE_ZTFILTERRULE_PRIORITY);
ZT_RECORD_TYPE(CTL_FW_SET_VCENTER_RULES);
ZT_RECORD_TYPE(CTL_FW_SET_RULES_LIST);
ZT_RECORD_TYPE(CTL_OUT_FW_SET_RULES_LIST);
ZT_RECORD_TYPE(CTL_FW_SYNC_RULES_LIST);
ZT_RECORD_TYPE(CTL_FW_SET_FILTERS_LIST);
ZT_RECORD_TYPE(CTL_OUT_FW_SET_FILTERS_LIST);
ZT_RECORD_TYPE(CTL_FW_SET_EXCEPTIONS_LIST);
ZT_RECORD_TYPE(CTL_OUT_FW_SET_EXCEPTIONS_LIST);
ZT_RECORD_TYPE(ZT_PROPERTY_VALUE);
ZT_RECORD_TYPE(CTL_GET_ZTPROPERTYVALUE);
ZT_RECORD_TYPE(CTL_SET_ZTPROPERTYVALUE);
ZT_RECORD_TYPE(CTL_GET_ZTPROPERTYVALUES);
ZT_RECORD_TYPE(CTL_OUT_ZTPROPERTYVALUES_LIST);
ZT_RECORD_TYPE(CTL_SET_ZTPROPERTYVALUES);
ZT_RECORD_TYPE(CTL_OUT_SET_ZTPROPERTYVALUES_LIST);

// Registers this file's record types in their catalogue order.
void RegisterRuleManagementRecords(TypeRegistry& registry);

}  // namespace zt
