// IDS heuristics, protection levels and the IPS group-settings request.
#include "zt/records/ipsids/ids_heuristics.h"

#include "zt/serializer/members/builder.h"

// Describes the IDS heuristics, protection-level and group-settings records to the serializer,
// then hands them to the type registry. Each ZT_DESCRIBE block lists the members a record carries,
// with their type names as text and, where a third argument stands, the registered default. Those
// defaults repeat the header's initializers, so changing one calls for changing the other. The
// registration list names the element types first, then the heuristics block that holds them, then
// the holder and the messages.
ZT_ARRAY_INSTANCE(zt::CIDSHrsAttackType);
ZT_ARRAY_INSTANCE(zt::CIDSHrsParam);

// The packed members take 1, 4 and 1 bytes, which puts `m_Level` at offset 1 and makes the record
// 6 bytes, as the header asserts.
ZT_DESCRIBE(zt::CIDSHrsAttackType) {
  ZT_MEMBER(m_Enable, "bool");
  ZT_MEMBER(m_Level, "DWORD");
  ZT_MEMBER(m_bUserModifiedRule, "bool");
}

ZT_DESCRIBE(zt::CIDSHrsParam) {
  ZT_MEMBER(m_Param, "ZTUString");
  ZT_MEMBER(m_bUserModifiedRule, "bool");
}

ZT_DESCRIBE(zt::CIDSHeuristics) {
  ZT_MEMBER(m_GlobalLevelBLock, "DWORD", 10);
  ZT_MEMBER(m_bUserModifiedLevelBLock, "bool");
  ZT_MEMBER(m_GlobalLevelJournal, "DWORD", 2);
  ZT_MEMBER(m_bUserModifiedLevelJournal, "bool");
  ZT_MEMBER(m_AttackTypes, "ZtArray< CIDSHrsAttackType >");
  ZT_MEMBER(m_CommonParams, "ZtArray< CIDSHrsParam >");
}

// The holder part does not travel. The update settings default to a plain value (no update
// address), the others to what their constructors make.
ZT_DESCRIBE(zt::CSsIDSHeuristics) {
  ZT_MEMBER(m_Heuristics, "CIDSHeuristics");
  ZT_MEMBER(m_IDS_Settings, "ZT_IDS_Settings");
  ZT_MEMBER(m_Update, "CIDSUpdateSettings");
  ZT_MEMBER(m_AppControlNotifications, "ZtAppIpsNotifications");
}

// The cast uses the parameter that ZT_MEMBER would otherwise use, so a record without members
// draws no unused-parameter warning.
ZT_DESCRIBE(zt::CTL_GET_IDS_HEURISTICS) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_GET_IDS_APP_LIST) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_OUT_GET_IDS_HEURISTICS) { ZT_MEMBER(m_IDSHeuristics, "CIDSHeuristics"); }
// The block is `m_IPSHeuristics` here and `m_IDSHeuristics` in the reply. A second member in
// either message would break the header's size assertion, on which sending a bare CIDSHeuristics
// rests.
ZT_DESCRIBE(zt::CTL_SET_IDS_HEURISTICS) { ZT_MEMBER(m_IPSHeuristics, "CIDSHeuristics"); }
ZT_DESCRIBE(zt::CTL_RESET_IDS_HEURISTICS) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_SET_IDS_HEURISTICS_GLOBAL) {
  ZT_MEMBER(m_GlobalLevelBLock, "DWORD", 10);
  ZT_MEMBER(m_GlobalLevelJournal, "DWORD", 2);
}

ZT_DESCRIBE(zt::CTL_SET_IDS_HEURISTICS_ATTACK_TYPE) {
  // A position among the 18 attack types of CSsIDSHeuristics, so 0 to 17; the common parameters
  // below run from 0 to 6.
  ZT_MEMBER(m_Index, "int");
  ZT_MEMBER(m_Value, "CIDSHrsAttackType");
}

ZT_DESCRIBE(zt::CTL_SET_IDS_HEURISTICS_COMMON_PARAM) {
  ZT_MEMBER(m_Index, "int");
  ZT_MEMBER(m_Value, "CIDSHrsParam");
}

ZT_DESCRIBE(zt::CTL_SET_IDS_HEURISTICS_LEVEL_SECURITY) {
  ZT_MEMBER(m_ProtectionNetworkThreats, "ZTIPSLevelSecurity", 2);
  ZT_MEMBER(m_LockPeriod, "DWORD", 15);
}

ZT_DESCRIBE(zt::CTL_APP_IPS_SET_LEVEL_SECURITY) {
  ZT_MEMBER(m_ApplicationControl, "ZTIPSLevelSecurity", 2);
}
ZT_DESCRIBE(zt::CTL_APP_IPS_REG_KEY_SET_LEVEL_SECURITY) {
  ZT_MEMBER(m_ProtectionRegistry, "ZTIPSLevelSecurity", 2);
}
ZT_DESCRIBE(zt::CTL_GET_IPS_HEURISTICS_LEVEL_SECURITY) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_OUT_GET_IPS_HEURISTICS_LEVEL_SECURITY) {
  ZT_MEMBER(m_ProtectionNetworkThreats, "ZTIPSLevelSecurity", 2);
  ZT_MEMBER(m_LockPeriod, "DWORD", 15);
}
ZT_DESCRIBE(zt::CTL_GET_APP_IPS_LEVEL_SECURITY) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_OUT_GET_APP_IPS_LEVEL_SECURITY) {
  ZT_MEMBER(m_ApplicationControl, "ZTIPSLevelSecurity", 2);
}
ZT_DESCRIBE(zt::CTL_GET_APP_IPS_REG_KEY_LEVEL_SECURITY) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_OUT_GET_APP_IPS_REG_KEY_LEVEL_SECURITY) {
  ZT_MEMBER(m_ProtectionRegistry, "ZTIPSLevelSecurity", 2);
}

ZT_DESCRIBE(zt::CTL_GET_IPS_GROUP_SETTINGS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(groupID, "ZtIpsSettingsId", 8);
}

ZT_DESCRIBE(zt::CTL_SET_IPS_GROUP_SETTINGS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(groupID, "ZtIpsSettingsId", 8);
  // For CSsIDSHeuristics these are 47 entries with ids 0 to 46; its ApplyRuleStates changes
  // nothing when given only 46.
  ZT_MEMBER(ztGroupSettings, "ZtArray<TSSFWGroupPolicy>");
}

// Not interchangeable with CTL_OUT_GET_IPS_LEVEL_SECURITY, though both are 20 bytes and pass the
// same size check. Here `m_ExtendIPSpoof` sits at offset 4 and `m_LockPeriod` at 8; in the answer
// the three levels come first, which moves them to 12 and 16. Copy between the two member by
// member.
ZT_DESCRIBE(zt::CTL_SET_IPS_LEVEL_SECURITY) {
  ZT_MEMBER(m_ProtectionNetworkThreats, "ZTIPSLevelSecurity", 2);
  ZT_MEMBER(m_ExtendIPSpoof, "BOOL");
  ZT_MEMBER(m_LockPeriod, "DWORD", 15);
  ZT_MEMBER(m_ProtectionRegistry, "ZTIPSLevelSecurity", 2);
  ZT_MEMBER(m_ApplicationControl, "ZTIPSLevelSecurity", 2);
}

ZT_DESCRIBE(zt::CTL_GET_IPS_LEVEL_SECURITY) { (void)zt_record; }

// The levels of the driver's answer default to 5.
ZT_DESCRIBE(zt::CTL_OUT_GET_IPS_LEVEL_SECURITY) {
  ZT_MEMBER(m_ProtectionNetworkThreats, "ZTIPSLevelSecurity", 5);
  ZT_MEMBER(m_ProtectionRegistry, "ZTIPSLevelSecurity", 5);
  ZT_MEMBER(m_ApplicationControl, "ZTIPSLevelSecurity", 5);
  ZT_MEMBER(m_ExtendIPSpoof, "BOOL");
  ZT_MEMBER(m_LockPeriod, "DWORD", 15);
}

namespace zt {

// A new record needs three entries: ZT_RECORD_TYPE in the header, a ZT_DESCRIBE block above, and
// its place in this list, which keeps the header's order.
void RegisterIdsHeuristicsRecords(TypeRegistry& registry) {
  RegisterRecords<CIDSHrsAttackType, CIDSHrsParam, CIDSHeuristics, CSsIDSHeuristics,
                  CTL_GET_IDS_HEURISTICS, CTL_GET_IDS_APP_LIST, CTL_OUT_GET_IDS_HEURISTICS,
                  CTL_SET_IDS_HEURISTICS, CTL_RESET_IDS_HEURISTICS, CTL_SET_IDS_HEURISTICS_GLOBAL,
                  CTL_SET_IDS_HEURISTICS_ATTACK_TYPE, CTL_SET_IDS_HEURISTICS_COMMON_PARAM,
                  CTL_SET_IDS_HEURISTICS_LEVEL_SECURITY, CTL_APP_IPS_SET_LEVEL_SECURITY,
                  CTL_APP_IPS_REG_KEY_SET_LEVEL_SECURITY, CTL_GET_IPS_HEURISTICS_LEVEL_SECURITY,
                  CTL_OUT_GET_IPS_HEURISTICS_LEVEL_SECURITY, CTL_GET_APP_IPS_LEVEL_SECURITY,
                  CTL_OUT_GET_APP_IPS_LEVEL_SECURITY, CTL_GET_APP_IPS_REG_KEY_LEVEL_SECURITY,
                  CTL_OUT_GET_APP_IPS_REG_KEY_LEVEL_SECURITY, CTL_GET_IPS_GROUP_SETTINGS,
                  CTL_SET_IPS_GROUP_SETTINGS, CTL_SET_IPS_LEVEL_SECURITY,
                  CTL_GET_IPS_LEVEL_SECURITY, CTL_OUT_GET_IPS_LEVEL_SECURITY>(registry);
}

}  // namespace zt
