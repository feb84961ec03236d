// IDS network-traffic rules, the address, port and content values they are built from, the
// network-rule list and its driver messages.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/ipsids/ids_host_rules.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Enumerations whose numbers only travel: a rule's action and protocol (2 bytes), its attack
// type, and a content's hash type and HTTP buffer (4 bytes).
enum class ZtRuleAction : uint16_t;
enum class ZtRuleProts : uint16_t;
enum class ZtAttackType : uint32_t {};
enum class ZtHashType : uint32_t {};
enum class ZtHttpModifier : uint32_t {};

// A port or length as text, with its negation.
struct ZtUnifiedStorageValue {
  WireBool m_bNegative = 0;
  ZTUString m_Str;
  WireBool m_bIsNormal = 0;

  bool operator==(const ZtUnifiedStorageValue& other) const noexcept = default;
};

// An address as text, with its negation.
struct ZtUnifiedStorageAddress {
  WireBool m_bNegative = 0;
  ZTUString m_Str;

  bool operator==(const ZtUnifiedStorageAddress& other) const noexcept = default;
};

#pragma pack(push, 1)

// Working entries of rules and contents, filled by whoever matches traffic; never carried.
struct ZTIPSContentDeployed {
  uint8_t bytes[5] = {};
};
struct ZTIPSPortsRange {
  uint8_t bytes[56] = {};
};
struct ZTIPSAddressRange {
  uint8_t bytes[87] = {};
};

#pragma pack(pop)

ZT_ARRAY_ELEMENT(ZTIPSContentDeployed, ZtBytesElement, ZtConstructZeroed);
ZT_ARRAY_ELEMENT(ZTIPSPortsRange, ZtBytesElement, ZtConstructZeroed);
ZT_ARRAY_ELEMENT(ZTIPSAddressRange, ZtBytesElement, ZtConstructZeroed);

// One content match of a network rule with its modifiers. The working storage after the
// registered members is made, copied and destroyed with the content but never carried or
// compared. The runtime block belongs to one content: a copy, made by construction or by
// assignment, has none, and a content releases its own when it is assigned or destroyed. A
// move takes everything, the runtime block included: the source is left without one.
struct ZtUnifiedStorageContent : Referenceable {
  ZTUString m_content;
  WireBool m_bNegative = 0;
  DWORD m_Length = 0;
  ZtHashType m_hashType{};
  WireBool m_bNoCase = 0;
  WireBool m_bRawBytes = 0;
  DWORD m_depth = 0;
  WORD m_offset = 0;
  int16_t m_distance = 0;
  uint16_t m_within = 0;
  ZtHttpModifier m_httpModifier{};
  WireBool m_bUricontent = 0;
  ZtUnifiedStorageValue m_uriLen;
  DWORD m_IdDataAt = 0;
  WireBool m_bNegIsDataAt = 0;
  WireBool m_bRelIsDataAt = 0;
  WireBool m_pkt_data = 0;
  WireBool m_file_data = 0;
  WireBool m_base64decode = 0;
  DWORD m_base64bytes = 0;
  DWORD m_base64offset = 0;
  WireBool m_base64relate = 0;
  WireBool m_base64data = 0;
  WireBool m_bFastPattern = 0;
  ZtArray<ZTIPSContentDeployed> m_ContentDeployed;
  uint8_t m_runtimeScalars[11] = {};
  ZtArray<int32_t> m_arrRuntime;
  DWORD m_dwRuntime1 = 0;
  DWORD m_dwRuntime2 = 0;
  // A guarded block, or null.
  void* m_pRuntimeBlock = nullptr;

  ZtUnifiedStorageContent() noexcept = default;
  ZtUnifiedStorageContent(const ZtUnifiedStorageContent& other) noexcept;
  ZtUnifiedStorageContent(ZtUnifiedStorageContent&& other) noexcept;
  ZtUnifiedStorageContent& operator=(const ZtUnifiedStorageContent& other) noexcept;
  ~ZtUnifiedStorageContent() override;

  // The registered members; the working storage takes no part.
  bool operator==(const ZtUnifiedStorageContent& other) const noexcept;

 private:
  void CopyValues(const ZtUnifiedStorageContent& other) noexcept;
  void CopyScalars(const ZtUnifiedStorageContent& other) noexcept;
};

ZT_ARRAY_ELEMENT(ZtUnifiedStorageContent, ZtNodeElement);

// One network-traffic signature rule. A constructed rule has "any" in its four address and
// port texts; the registered defaults leave them empty. The working fields after the
// registered members are made, copied and destroyed with the rule but never carried or
// compared.
struct CIDSNetTrafficRule : ZtIDSUnidfiedRuleFields {
  ZtRuleAction m_action{};
  ZtRuleProts m_protocol{};
  ZtUnifiedStorageAddress m_SrcIpAddr;
  ZtUnifiedStorageValue m_SrcPort;
  WireBool m_bbidirect = 0;
  ZtUnifiedStorageAddress m_TgtIpAddr;
  ZtUnifiedStorageValue m_TgtPort;
  ZTUString m_reference;
  ZTUString m_metadata;
  DWORD m_rev = 0;
  DWORD m_flow = 0;
  ZtAttackType m_attackType{107};
  ZtArray<ZtUnifiedStorageContent> m_ContentList;
  WireBool m_bFlowBits = 0;
  DWORD m_dwRuntime = 0;
  ZtArray<ZTIPSPortsRange> m_PortRanges1;
  ZtArray<ZTIPSPortsRange> m_PortRanges2;
  ZtArray<ZTIPSAddressRange> m_AddressRanges1;
  ZtArray<ZTIPSAddressRange> m_AddressRanges2;
  uint8_t m_bRuntime = 0;

  CIDSNetTrafficRule() noexcept;

  // The registered members, the common fields included; the working fields take no part.
  bool operator==(const CIDSNetTrafficRule& other) const noexcept;
};

ZT_ARRAY_ELEMENT(CIDSNetTrafficRule, ZtNodeElement);

// The network-rule list: the record of the network-rule settings and their holder (id 1). A
// new list grows by room for 100 rules.
struct TZtNetRuleList : TSecSrvSettings<TZtNetRuleList, 1>, Referenceable {
  ZtArray<CIDSNetTrafficRule> m_List{ZtArrayWithGrowth{100 * int32_t{sizeof(CIDSNetTrafficRule)}}};

  TZtNetRuleList() noexcept = default;
  TZtNetRuleList(const TZtNetRuleList& other) noexcept
      : TSecSrvSettings(other), Referenceable(other), m_List(other.m_List) {}
  TZtNetRuleList& operator=(const TZtNetRuleList& other) noexcept {
    m_List = other.m_List;
    return *this;
  }
  // Takes the other's rules without copying them.
  TZtNetRuleList& operator=(TZtNetRuleList&& other) noexcept {
    m_List.Swap(other.m_List);
    return *this;
  }

  // The driver's rule list, taken whole only when its reply reads; and back.
  Status LoadFromDriver(TZtMainDriver& driver) override;
  Status SaveToDriver(TZtMainDriver& driver) override;
  // Each rule's `m_bEnabled` from the first entry naming its `m_rid`.
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) override;
  // One entry per rule, in order: its id and whether it is enabled.
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) override;
  // No rules.
  Status ResetToDefaults() override;
};

// Switches the listed network rules on or off.
struct CTL_IPS_ACTIVATE_NET_TRAFFIC_RULES {
  WireBool m_bActivate = 0;
  ZtArray<DWORD> m_id;
};

// Asks for a new network-rule identifier.
struct CTL_GET_ID_IDS_NET_RULE {
  CTL_ADD_IDS_COMMON_RULE m_Common;
};
static_assert(sizeof(CTL_GET_ID_IDS_NET_RULE) == 4);

// Adds one network rule.
struct CTL_ADD_IDS_NET_RULE {
  CTL_ADD_IDS_COMMON_RULE m_Common;
  CIDSNetTrafficRule m_netRule;
};

// One network rule as a record of its own.
struct CTL_IDS_NET_RULE {
  CIDSNetTrafficRule m_netRule;
};

// Replaces one network rule.
struct CTL_SET_IDS_NET_RULE {
  CIDSNetTrafficRule m_netRule;
};

// Deletes network rules by identifier.
struct CTL_DELETE_IDS_NET_RULE {
  ZtArray<DWORD> m_id;
  WireBool m_Kludge = 0;
};

// Fetches the whole network-rule list.
struct CTL_GET_IdsNetRuleList {};

ZT_RECORD_TYPE(ZtUnifiedStorageValue);
ZT_RECORD_TYPE(ZtUnifiedStorageAddress);
ZT_RECORD_TYPE(ZtUnifiedStorageContent);
ZT_RECORD_TYPE(CIDSNetTrafficRule);
ZT_RECORD_TYPE(TZtNetRuleList);
ZT_RECORD_TYPE(CTL_GET_IdsNetRuleList);
ZT_RECORD_TYPE(CTL_IPS_ACTIVATE_NET_TRAFFIC_RULES);
ZT_RECORD_TYPE(CTL_GET_ID_IDS_NET_RULE);
ZT_RECORD_TYPE(CTL_ADD_IDS_NET_RULE);
ZT_RECORD_TYPE(CTL_IDS_NET_RULE);
ZT_RECORD_TYPE(CTL_SET_IDS_NET_RULE);
ZT_RECORD_TYPE(CTL_DELETE_IDS_NET_RULE);

// Registers this file's record types in declaration order.
void RegisterIdsNetRuleRecords(TypeRegistry& registry);

}  // namespace zt
