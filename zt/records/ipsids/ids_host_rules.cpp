// IDS host rules, the common rule fields, the host-rule list and its messages.
#include "zt/records/ipsids/ids_host_rules.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Defines when two host rules are equal and describes the rule records and their messages to the
// serializer. CIDSWinLogRule builds on ZtIDSUnidfiedRuleFields in both respects: its comparison
// calls the base's, and its description ends with the base part. Fields are compared one by one,
// which keeps the reference count out of the result. A new rule field therefore has to be added to
// both the comparison and the description if it is to be compared and carried.
bool ZtIDSUnidfiedRuleFields::operator==(const ZtIDSUnidfiedRuleFields& other) const noexcept {
  return m_rid == other.m_rid && m_usDescription == other.m_usDescription &&
         m_usInfoLink == other.m_usInfoLink && m_bForcedAlert == other.m_bForcedAlert &&
         m_bEnabled == other.m_bEnabled && m_bUserModifiedRule == other.m_bUserModifiedRule &&
         m_AlarmLvl == other.m_AlarmLvl && m_bShowRuleContent == other.m_bShowRuleContent;
}

// The base comparison is called by its qualified name because a plain `==` on two rules would pick
// this operator again and never end. Arrays compare element by element, so event identifiers 1, 2
// and 2, 1 make different rules.
bool CIDSWinLogRule::operator==(const CIDSWinLogRule& other) const noexcept {
  return ZtIDSUnidfiedRuleFields::operator==(other) && m_dwStatus == other.m_dwStatus &&
         m_parentRID == other.m_parentRID && m_EventId == other.m_EventId &&
         m_frequency == other.m_frequency && m_timeframe == other.m_timeframe &&
         m_usRegEx == other.m_usRegEx && m_arrRegEx == other.m_arrRegEx;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::CIDSWinLogRule);

ZT_DESCRIBE(zt::CTL_ADD_IDS_COMMON_RULE) { ZT_MEMBER(m_bIsCallDebugAdmShell, "BOOL"); }

// The reference-counted base is neither registered nor carried.
ZT_DESCRIBE(zt::ZtIDSUnidfiedRuleFields) {
  ZT_MEMBER(m_rid, "DWORD");
  ZT_MEMBER(m_usDescription, "ZTUString");
  ZT_MEMBER(m_usInfoLink, "ZTUString");
  ZT_MEMBER(m_bForcedAlert, "bool");
  ZT_MEMBER(m_bEnabled, "bool");
  ZT_MEMBER(m_bUserModifiedRule, "bool");
  ZT_MEMBER(m_AlarmLvl, "BYTE");
  ZT_MEMBER(m_bShowRuleContent, "BOOL");
}

// The common fields travel as the base part, after the rule's own members.
ZT_DESCRIBE(zt::CIDSWinLogRule) {
  ZT_MEMBER(m_dwStatus, "DWORD", 0xFFFFFFFFu);
  ZT_MEMBER(m_parentRID, "ZtArray<DWORD>");
  ZT_MEMBER(m_EventId, "ZtArray<DWORD>");
  ZT_MEMBER(m_frequency, "DWORD");
  ZT_MEMBER(m_timeframe, "DWORD");
  ZT_MEMBER(m_usRegEx, "ZTUString");
  // The last of the rule's own carried members. The three Runtime fields that follow it in the
  // struct are left out here just as in operator==, so both cover the same set of fields.
  ZT_MEMBER(m_arrRegEx, "ZtArray<ZTUString>");
  ZT_BASE(zt::ZtIDSUnidfiedRuleFields);
}

ZT_DESCRIBE(zt::TZtIdsRuleList) { ZT_MEMBER(m_List, "ZtArray<CIDSWinLogRule>"); }
ZT_DESCRIBE(zt::CTL_GET_IdsRuleList) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_GET_ID_IDS_RULE) { ZT_MEMBER(m_Common, "CTL_ADD_IDS_COMMON_RULE"); }
ZT_DESCRIBE(zt::CTL_OUT_ID_IDS_RULE) { ZT_MEMBER(m_dwIdRule, "DWORD"); }

// A missing rule is a constructed one: `m_dwStatus` 0.
ZT_DESCRIBE(zt::CTL_ADD_IDS_RULE) {
  ZT_MEMBER(m_Common, "CTL_ADD_IDS_COMMON_RULE");
  ZT_MEMBER(m_IDSWinLogRule, "CIDSWinLogRule");
}
ZT_DESCRIBE(zt::CTL_IDS_RULE) { ZT_MEMBER(m_IDSWinLogRule, "CIDSWinLogRule"); }
ZT_DESCRIBE(zt::CTL_SET_IDS_RULE) { ZT_MEMBER(m_IDSWinLogRule, "CIDSWinLogRule"); }

// An array despite the singular name: one request can delete several rules.
ZT_DESCRIBE(zt::CTL_DELETE_IDS_RULE) { ZT_MEMBER(m_id, "ZtArray< DWORD >"); }
ZT_DESCRIBE(zt::CTL_RESET_IDS_RULE) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_RESET_IDS_NET_RULE) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_RESET_IDS_VARIABLES_LIST) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_ACTIVATE_IDS_RULES) {
  // One flag serves the whole list, so enabling some rules and disabling others takes two
  // requests.
  ZT_MEMBER(m_idRules, "ZtArray< DWORD >");
  ZT_MEMBER(m_bActivate, "bool");
}
ZT_DESCRIBE(zt::CTL_ACTIVATE_ALL_IDS_RULES) { ZT_MEMBER(m_bActivate, "bool"); }
ZT_DESCRIBE(zt::CTL_OUT_CHANGED_RULES) { ZT_MEMBER(m_Rules, "ZtArray< CIDSWinLogRule >"); }

namespace zt {

// The common request part and the shared rule fields come before the records that contain them,
// and CIDSWinLogRule before its list and messages.
void RegisterIdsHostRuleRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_ADD_IDS_COMMON_RULE, ZtIDSUnidfiedRuleFields, CIDSWinLogRule, TZtIdsRuleList,
                  CTL_GET_IdsRuleList, CTL_GET_ID_IDS_RULE, CTL_OUT_ID_IDS_RULE, CTL_ADD_IDS_RULE,
                  CTL_IDS_RULE, CTL_SET_IDS_RULE, CTL_DELETE_IDS_RULE, CTL_RESET_IDS_RULE,
                  CTL_RESET_IDS_NET_RULE, CTL_RESET_IDS_VARIABLES_LIST, CTL_ACTIVATE_IDS_RULES,
                  CTL_ACTIVATE_ALL_IDS_RULES, CTL_OUT_CHANGED_RULES>(registry);
}

}  // namespace zt
