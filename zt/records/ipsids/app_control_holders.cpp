// The application-control settings holders: rule set (holder 2) and registry keys (holder 6).
// Their loads from the driver and stores to it are in zt/driver/app_control_holders.cpp.
#include "zt/records/ipsids/app_control_holders.h"

#include "zt/serializer/members/builder.h"

namespace zt {
namespace {

// Sets `enabled` from the first entry naming `id`; without one it keeps its value.
void ApplyStateOf(const FirstStateById<>& first, uint32_t id, WireBool& enabled) {
  // A null result means no entry names the id. On a match, any non-zero `m_bRuleActive` is stored
  // as 1, so the flag then holds only 0 or 1.
  if (const TSSFWGroupPolicy* state = first.Find(id)) {
    enabled = state->m_bRuleActive != 0 ? 1 : 0;
  }
}

// Makes `states` hold `count` fresh entries.
Status ResizeStates(ZtArray<TSSFWGroupPolicy>& states, int32_t count) {
  // Emptying first is what makes the entries fresh: growing alone would keep old entries, and
  // SetState writes only three fields, so their former payload would survive. If the second Resize
  // fails, the old content is already gone.
  ZT_TRY(states.Resize(0, states.Position(0)));
  return states.Resize(count, states.Position(0));
}

// An inherited entry with an empty payload.
void SetState(TSSFWGroupPolicy& state, uint32_t id, uint32_t active) {
  // Only these three fields are written; the payload is empty because ResizeStates has just built
  // the entry anew.
  state.m_rid = id;
  state.m_bRuleActive = active;
  state.m_bInherited = 1;
}

// `count` entries of `value`, replacing the mask's content.
Status FillMask(ZtArray<WireBool>& mask, int32_t count, WireBool value) {
  // The fill value goes only to entries that Resize adds. A mask that already had `count` entries
  // would keep its old bytes if it were not emptied first.
  ZT_TRY(mask.Resize(0, mask.Position(0)));
  return mask.Resize(count, mask.Position(0), &value);
}

}  // namespace

ZtAppRules& ZtAppRules::operator=(ZtAppRules&& other) noexcept {
  // Swapping cannot fail for lack of memory, which suits a noexcept operator. `other` ends up with
  // this object's former arrays and releases them when it is destroyed.
  Rules.Swap(other.Rules);
  DefRules.Swap(other.DefRules);
  DefRulesTrust.Swap(other.DefRulesTrust);
  DefRulesNotTrust.Swap(other.DefRulesNotTrust);
  // The flags and levels are plain values and are copied, so `other` keeps its own next to the
  // arrays it was handed.
  AuditOkDef = other.AuditOkDef;
  AuditErrorDef = other.AuditErrorDef;
  AuditOkTrust = other.AuditOkTrust;
  AuditErrorTrust = other.AuditErrorTrust;
  AuditOkNotTrust = other.AuditOkNotTrust;
  AuditErrorNotTrust = other.AuditErrorNotTrust;
  JournalLevelDef = other.JournalLevelDef;
  JournalLevelTrust = other.JournalLevelTrust;
  JournalLevelNotTrust = other.JournalLevelNotTrust;
  return *this;
}

Status ZtAppRules::ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) {
  // The lookup is built once for the whole list and then asked once per rule. Entries whose id
  // matches no rule have no effect, and a rule that no entry names keeps its `Enabled`.
  const FirstStateById<> first(states);
  for (ZtAppIpsRule& rule : Rules) ApplyStateOf(first, rule.RID, rule.Enabled);
  return kStatusOk;
}

Status ZtAppRules::CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) {
  constexpr int32_t kFixed = 2;
  // The list is sized in one go, with the rules placed after the fixed entries. Three rules give 2
  // + 3 = 5 entries, and rule 0 lands at index 2.
  ZT_TRY(ResizeStates(states, kFixed + Rules.count()));
  SetState(states[0], 1, 1);
  SetState(states[1], 0, 1);
  for (int32_t i = 0; i < Rules.count(); ++i) {
    // `Enabled` goes out as the byte it holds, without being reduced to 0 or 1; ApplyStateOf does
    // that reduction on the way back in.
    SetState(states[kFixed + i], Rules[i].RID, Rules[i].Enabled);
  }
  return kStatusOk;
}

Status ZtAppRules::ResetToDefaults() {
  // Every step runs whatever the ones before it met: a failed step does not keep the masks
  // after it from being filled.
  FirstFailure reset;
  // The base reset has to come first: the masks are registered members too, so running it later
  // would undo the fills below.
  reset.Note(TSecSrvSettings::ResetToDefaults());
  reset.Note(FillMask(DefRules, kMaskEntries, 1));
  reset.Note(FillMask(DefRulesTrust, kMaskEntries, kClassMaskValue));
  reset.Note(FillMask(DefRulesNotTrust, kMaskEntries, kClassMaskValue));
  return reset.status();
}

Status ZtAppIPSRegStorageKeysCtrl::ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) {
  const FirstStateById<> first(states);
  for (ZtAppIPSRegGroupKeysCtrl& group : m_GroupsKeys) {
    // A group's state is not passed down to its keys. Each key is looked up under its own id, so
    // switching a group off leaves its keys' `m_Enable` as it was unless entries name them too.
    ApplyStateOf(first, group.m_id, group.m_Enable);
    for (ZtAppIPSRegKeyCtrl& key : group.m_Keys) ApplyStateOf(first, key.m_id, key.m_Enable);
  }
  return kStatusOk;
}

Status ZtAppIPSRegStorageKeysCtrl::CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) {
  // Each group yields one entry of its own, so the count starts at the number of groups and the
  // keys are added to it.
  int32_t count = m_GroupsKeys.count();
  for (const ZtAppIPSRegGroupKeysCtrl& group : m_GroupsKeys) {
    // Comparing with the room left keeps the test itself from overflowing. With `count` at
    // INT32_MAX - 1, a group of two keys gives 2 > 1 and the call returns before `states` is
    // touched.
    if (group.m_Keys.count() > INT32_MAX - count) return kStatusOverflow;
    count += group.m_Keys.count();
  }
  ZT_TRY(ResizeStates(states, count));
  // `next` is not checked against the end, so this loop must visit exactly the groups and keys
  // counted above. Two groups with 2 and 0 keys give 2 + 2 = 4 entries: group, key, key, group.
  TSSFWGroupPolicy* next = states.begin();
  for (const ZtAppIPSRegGroupKeysCtrl& group : m_GroupsKeys) {
    SetState(*next++, group.m_id, group.m_Enable);
    for (const ZtAppIPSRegKeyCtrl& key : group.m_Keys) SetState(*next++, key.m_id, key.m_Enable);
  }
  return kStatusOk;
}

Status ZtAppIPSRegStorageKeysCtrl::ResetToDefaults() {
  return m_GroupsKeys.Resize(0, m_GroupsKeys.Position(0));
}

}  // namespace zt

ZT_DESCRIBE(zt::ZtAppRules) {
  ZT_MEMBER(Rules, "ZtArray<ZtAppIpsRule>");
  ZT_MEMBER(DefRules, "ZtArray<bool>");
  ZT_MEMBER(DefRulesTrust, "ZtArray<bool>");
  ZT_MEMBER(DefRulesNotTrust, "ZtArray<bool>");
  // The last argument is the value taken when a record is read without the member. It differs from
  // the class initializers: a rule set built in code has audit flags and journal levels 0, while
  // one read without them gets 1 and 5.
  ZT_MEMBER(AuditOkDef, "bool", 1);
  ZT_MEMBER(AuditErrorDef, "bool", 1);
  ZT_MEMBER(AuditOkTrust, "bool", 1);
  ZT_MEMBER(AuditErrorTrust, "bool", 1);
  ZT_MEMBER(AuditOkNotTrust, "bool", 1);
  ZT_MEMBER(AuditErrorNotTrust, "bool", 1);
  ZT_MEMBER(JournalLevelDef, "DWORD", 5);
  ZT_MEMBER(JournalLevelTrust, "DWORD", 5);
  ZT_MEMBER(JournalLevelNotTrust, "DWORD", 5);
}

ZT_DESCRIBE(zt::CTL_OUT_GET_IPS_APPL_CONTOL_FULL) { ZT_MEMBER(m_AppRules, "ZtAppRules"); }
ZT_DESCRIBE(zt::CTL_SET_IPS_APPL_CONTOL_FULL) { ZT_MEMBER(m_AppRules, "ZtAppRules"); }

ZT_DESCRIBE(zt::ZtAppIPSRegStorageKeysCtrl) {
  ZT_MEMBER(m_GroupsKeys, "ZtArray< ZtAppIPSRegGroupKeysCtrl >");
}

ZT_DESCRIBE(zt::CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL) {
  ZT_MEMBER(m_data, "ZtAppIPSRegStorageKeysCtrl");
}
ZT_DESCRIBE(zt::CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL) {
  ZT_MEMBER(m_data, "ZtAppIPSRegStorageKeysCtrl");
}

namespace zt {

void RegisterAppControlHolderRecords(TypeRegistry& registry) {
  // Each holder is listed before the two messages that have it as their member.
  RegisterRecords<ZtAppRules, CTL_OUT_GET_IPS_APPL_CONTOL_FULL, CTL_SET_IPS_APPL_CONTOL_FULL,
                  ZtAppIPSRegStorageKeysCtrl, CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL,
                  CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL>(registry);
}

}  // namespace zt
