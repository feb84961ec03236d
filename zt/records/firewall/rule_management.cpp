// Filter-rule management, list and property-value messages.
#include "zt/records/firewall/rule_management.h"

#include "zt/serializer/members/builder.h"

// Describes the rule-management messages to the serializer and registers them. Requests that touch
// one rule carry either the rule itself or just its RID, while the whole-list messages carry
// owning pointer lists, whose element handling is set up first. Property values follow the same
// pattern: a single value is nested in its message, several travel as a list. Requests and replies
// are separate records, tied together by nothing in the descriptions.
ZT_ARRAY_INSTANCE(zt::ZtPropertyIdent);
// The second argument follows the element type: ZT_PROPERTY_VALUE, for one, is a plain struct
// without virtual functions and takes kDestroy, while filters and exceptions take kVirtual.
ZT_POINTER_LIST_INSTANCE(zt::ZtFilterRule, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtFwFilter, kVirtual, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtFwException, kVirtual, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZT_PROPERTY_VALUE, kDestroy, kMembers);

// The policy's name travels as the 4 bytes it has.
ZT_DESCRIBE(zt::ZtToFirewallChangeAuditPolicy) {
  // The text names a pointer, but the member is a uint32_t. Widening it to a real pointer would
  // take 8 bytes on 64-bit Windows and break the packed 5-byte layout, in which IsStartWindows
  // sits at offset 4.
  ZT_MEMBER(pFwAuditPolicy, "const ZTFWAuditPolicy*");
  ZT_MEMBER(IsStartWindows, "bool");
}

ZT_DESCRIBE(zt::CTL_FW_GET_PROCESS_STATISTIC) { ZT_MEMBER(hPid, "DWORD"); }

ZT_DESCRIBE(zt::CTL_OUT_FW_PROCESS_STATISTIC) {
  ZT_MEMBER(llIngoing, "long long");
  ZT_MEMBER(llOutgoing, "long long");
}

ZT_DESCRIBE(zt::CTL_OUT_GET_ZTFWRULES) { ZT_MEMBER(Rules, "ZtArray<ZtFilterRule>"); }

// The default of each `Rule` is a constructed rule assigned with the rule's own copy.
ZT_DESCRIBE(zt::CTL_FW_SET_ZTFILTERRULE) { ZT_MEMBER(Rule, "ZtFilterRule"); }
ZT_DESCRIBE(zt::CTL_FW_RESOLVE_ZTFILTERRULE) { ZT_MEMBER(Rule, "ZtFilterRule"); }
ZT_DESCRIBE(zt::CTL_FW_INSERT_ZTFILTERRULE) { ZT_MEMBER(Rule, "ZtFilterRule"); }

ZT_DESCRIBE(zt::CTL_FW_DEL_ZTFILTERRULE) { ZT_MEMBER(RID, "DWORD"); }

ZT_DESCRIBE(zt::CTL_FW_CHANGE_ZTFILTERRULE_PRIORITY) {
  ZT_MEMBER(RID, "DWORD");
  // The sign gives the direction, so 2 and -2 ask for moves of two places in opposite ways.
  ZT_MEMBER(Step, "int");
}

ZT_DESCRIBE(zt::CTL_FW_SET_VCENTER_RULES) { ZT_MEMBER(rules, "VCFwRules"); }

// The rule lists' declared texts have no blanks inside the brackets, the filter and
// exception lists' have.
ZT_DESCRIBE(zt::CTL_FW_SET_RULES_LIST) {
  ZT_MEMBER(FirewallRulesList, "ZtListZtNew<ZtFilterRule>");
}
// This is the four-byte Windows BOOL, not the one-byte bool used for IsStartWindows; the two texts
// are not interchangeable.
ZT_DESCRIBE(zt::CTL_OUT_FW_SET_RULES_LIST) { ZT_MEMBER(bWasChange, "BOOL"); }
ZT_DESCRIBE(zt::CTL_FW_SYNC_RULES_LIST) { ZT_MEMBER(fwRules, "ZtListZtNew<ZtFilterRule>"); }
ZT_DESCRIBE(zt::CTL_FW_SET_FILTERS_LIST) {
  ZT_MEMBER(m_FirewallFiltersList, "ZtListZtNew< ZtFwFilter >");
}
ZT_DESCRIBE(zt::CTL_OUT_FW_SET_FILTERS_LIST) { ZT_MEMBER(m_bWasChange, "BOOL"); }
ZT_DESCRIBE(zt::CTL_FW_SET_EXCEPTIONS_LIST) {
  ZT_MEMBER(m_FirewallExceptionsList, "ZtListZtNew< ZtFwException >");
}
ZT_DESCRIBE(zt::CTL_OUT_FW_SET_EXCEPTIONS_LIST) { ZT_MEMBER(m_bWasChange, "BOOL"); }

ZT_DESCRIBE(zt::ZT_PROPERTY_VALUE) {
  ZT_MEMBER(type, "ZtPropertyType");
  ZT_MEMBER(prop, "ZtPropertyIdent");
  ZT_MEMBER(value, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::CTL_GET_ZTPROPERTYVALUE) { ZT_MEMBER(prop, "ZtPropertyIdent"); }
ZT_DESCRIBE(zt::CTL_SET_ZTPROPERTYVALUE) { ZT_MEMBER(value, "ZT_PROPERTY_VALUE"); }
ZT_DESCRIBE(zt::CTL_GET_ZTPROPERTYVALUES) { ZT_MEMBER(props, "ZtArray<ZtPropertyIdent>"); }
ZT_DESCRIBE(zt::CTL_OUT_ZTPROPERTYVALUES_LIST) {
  ZT_MEMBER(valuesList, "ZtListZtNew<ZT_PROPERTY_VALUE>");
}
ZT_DESCRIBE(zt::CTL_SET_ZTPROPERTYVALUES) { ZT_MEMBER(props, "ZtListZtNew<ZT_PROPERTY_VALUE>"); }
// A status carries no property ident, so the sender can pair it with a value only by position.
ZT_DESCRIBE(zt::CTL_OUT_SET_ZTPROPERTYVALUES_LIST) { ZT_MEMBER(results, "ZtArray<NTSTATUS>"); }

namespace zt {

void RegisterRuleManagementRecords(TypeRegistry& registry) {
  // The order is not the header's: CTL_FW_DEL_ZTFILTERRULE is declared before the set, resolve and
  // insert messages but registered after them. The list also names the memberless records, such as
  // CTL_FW_GET_ZTFILTERRULES, which have no description above.
  RegisterRecords<ZtToFirewallChangeAuditPolicy, CTL_FW_GET_PROCESS_STATISTIC,
                  CTL_OUT_FW_PROCESS_STATISTIC, CTL_FW_GET_ZTFILTERRULES, CTL_OUT_GET_ZTFWRULES,
                  CTL_FW_SET_ZTFILTERRULE, CTL_FW_RESOLVE_ZTFILTERRULE, CTL_FW_INSERT_ZTFILTERRULE,
                  CTL_FW_DEL_ZTFILTERRULE, CTL_FW_CHANGE_ZTFILTERRULE_PRIORITY,
                  CTL_FW_SET_VCENTER_RULES, CTL_FW_GET_VCENTER_RULES, CTL_FW_SET_RULES_LIST,
                  CTL_OUT_FW_SET_RULES_LIST, CTL_FW_SYNC_RULES_LIST, CTL_FW_VERIFICATE_RULES_LIST,
                  CTL_FW_SET_FILTERS_LIST, CTL_OUT_FW_SET_FILTERS_LIST, CTL_FW_SET_EXCEPTIONS_LIST,
                  CTL_OUT_FW_SET_EXCEPTIONS_LIST, ZtToFirewallShutdownNotification,
                  ZtToFirewallPtrInit, ZT_PROPERTY_VALUE, CTL_GET_ZTPROPERTYVALUE,
                  CTL_SET_ZTPROPERTYVALUE, CTL_GET_ZTPROPERTYVALUES, CTL_OUT_ZTPROPERTYVALUES_LIST,
                  CTL_SET_ZTPROPERTYVALUES, CTL_OUT_SET_ZTPROPERTYVALUES_LIST>(registry);
}

}  // namespace zt
