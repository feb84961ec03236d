// IDS host rules over Windows event-log events, the fields every IDS rule shares, the host-rule
// list and its driver messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/lock.h"
#include "zt/platform/types.h"
#include "zt/records/ipsids/settings_holder.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The fields of every IDS rule: its identifier, texts, switches and alarm level. Rules are
// shared through TPtr; the count is not part of the value.
struct ZtIDSUnidfiedRuleFields : Referenceable {
  DWORD m_rid = 0;
  ZTUString m_usDescription;
  ZTUString m_usInfoLink;
  WireBool m_bForcedAlert = 0;
  WireBool m_bEnabled = 0;
  WireBool m_bUserModifiedRule = 0;
  BYTE m_AlarmLvl = 0;
  BOOL m_bShowRuleContent = 0;

  // Every field, texts with case respected and numbers by value.
  bool operator==(const ZtIDSUnidfiedRuleFields& other) const noexcept;
};

// One host rule: events by identifier, how often and within what time, and the texts that
// match. A constructed rule has `m_dwStatus` 0, the registered default is 0xFFFFFFFF. The
// working fields after the registered members are made, copied and destroyed with the rule
// but never carried or compared.
struct CIDSWinLogRule : ZtIDSUnidfiedRuleFields {
  DWORD m_dwStatus = 0;
  ZtArray<DWORD> m_parentRID;
  ZtArray<DWORD> m_EventId;
  DWORD m_frequency = 0;
  DWORD m_timeframe = 0;
  ZTUString m_usRegEx;
  ZtArray<ZTUString> m_arrRegEx;
  ZtArray<DWORD> m_arrRuntime;
  DWORD m_dwRuntime = 0;
  uint8_t m_bRuntime = 0;

  // The registered members, the common fields included; the working fields take no part.
  bool operator==(const CIDSWinLogRule& other) const noexcept;
};

ZT_ARRAY_ELEMENT(CIDSWinLogRule, ZtNodeElement);

// The host-rule list: the record of the host-rule settings and their holder (id 0). Only
// the rules travel; the holder's lock is its own, also in a copy.
struct TZtIdsRuleList : TSecSrvSettings<TZtIdsRuleList, 0> {
  ZtArray<CIDSWinLogRule> m_List;

  TZtIdsRuleList() noexcept = default;
  TZtIdsRuleList(const TZtIdsRuleList& other) noexcept
      : TSecSrvSettings(other), m_List(other.m_List) {}
  TZtIdsRuleList& operator=(const TZtIdsRuleList& other) noexcept {
    m_List = other.m_List;
    return *this;
  }
  // Takes the other's rules without copying them.
  TZtIdsRuleList& operator=(TZtIdsRuleList&& other) noexcept {
    m_List.Swap(other.m_List);
    return *this;
  }
  // Empties the list under the holder's lock.
  ~TZtIdsRuleList() override;

  // The rules kept by the driver (TZtMainDriver::LoadIdsRuleList), and back.
  Status LoadFromDriver(TZtMainDriver& driver) override;
  Status SaveToDriver(TZtMainDriver& driver) override;
  // Each rule's `m_bEnabled` from the first entry naming its `m_rid`.
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) override;
  // One entry per rule, in order: its id and whether it is enabled.
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) override;
  // No rules.
  Status ResetToDefaults() override;

  internal::CriticalSection m_HolderLock;
};

#pragma pack(push, 1)

// What every rule request begins with: whether the administrative debug shell made it.
struct CTL_ADD_IDS_COMMON_RULE {
  BOOL m_bIsCallDebugAdmShell = 0;
};

// Asks for a new host-rule identifier.
struct CTL_GET_ID_IDS_RULE {
  CTL_ADD_IDS_COMMON_RULE m_Common;
};

// The identifier handed out.
struct CTL_OUT_ID_IDS_RULE {
  DWORD m_dwIdRule = 0;
};

// Switches every host rule on or off.
struct CTL_ACTIVATE_ALL_IDS_RULES {
  WireBool m_bActivate = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_ADD_IDS_COMMON_RULE) == 4 && sizeof(CTL_GET_ID_IDS_RULE) == 4 &&
              sizeof(CTL_OUT_ID_IDS_RULE) == 4 && sizeof(CTL_ACTIVATE_ALL_IDS_RULES) == 1);

// Adds one host rule.
struct CTL_ADD_IDS_RULE {
  CTL_ADD_IDS_COMMON_RULE m_Common;
  CIDSWinLogRule m_IDSWinLogRule;
};

// One host rule as a record of its own.
struct CTL_IDS_RULE {
  CIDSWinLogRule m_IDSWinLogRule;
};

// Replaces one host rule.
struct CTL_SET_IDS_RULE {
  CIDSWinLogRule m_IDSWinLogRule;
};

// Deletes host rules by identifier.
struct CTL_DELETE_IDS_RULE {
  ZtArray<DWORD> m_id;
};

// Switches the listed host rules on or off.
struct CTL_ACTIVATE_IDS_RULES {
  ZtArray<DWORD> m_idRules;
  WireBool m_bActivate = 0;
};

// Host rules that changed.
struct CTL_OUT_CHANGED_RULES {
  ZtArray<CIDSWinLogRule> m_Rules;
};

// Requests without parameters.
struct CTL_GET_IdsRuleList {};
struct CTL_RESET_IDS_RULE {};
struct CTL_RESET_IDS_NET_RULE {};
struct CTL_RESET_IDS_VARIABLES_LIST {};

ZT_RECORD_TYPE(CTL_ADD_IDS_COMMON_RULE);
ZT_RECORD_TYPE(ZtIDSUnidfiedRuleFields);
ZT_RECORD_TYPE(CIDSWinLogRule);
ZT_RECORD_TYPE(TZtIdsRuleList);
ZT_RECORD_TYPE(CTL_GET_IdsRuleList);
ZT_RECORD_TYPE(CTL_GET_ID_IDS_RULE);
ZT_RECORD_TYPE(CTL_OUT_ID_IDS_RULE);
ZT_RECORD_TYPE(CTL_ADD_IDS_RULE);
ZT_RECORD_TYPE(CTL_IDS_RULE);
ZT_RECORD_TYPE(CTL_SET_IDS_RULE);
ZT_RECORD_TYPE(CTL_DELETE_IDS_RULE);
ZT_RECORD_TYPE(CTL_RESET_IDS_RULE);
ZT_RECORD_TYPE(CTL_RESET_IDS_NET_RULE);
ZT_RECORD_TYPE(CTL_RESET_IDS_VARIABLES_LIST);
ZT_RECORD_TYPE(CTL_ACTIVATE_IDS_RULES);
ZT_RECORD_TYPE(CTL_ACTIVATE_ALL_IDS_RULES);
ZT_RECORD_TYPE(CTL_OUT_CHANGED_RULES);

// Registers this file's record types in declaration order.
void RegisterIdsHostRuleRecords(TypeRegistry& registry);

}  // namespace zt
