// The security server's client groups: Windows groups with their masked policy, blocked
// extensions and firewall and IPS rule states, Linux groups, Sdz groups with their policy,
// the combined group item and one list record per item kind.
#pragma once

#include "zt/core/array.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/sync/group_policy.h"
#include "zt/records/sync/siem_records.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The policy of an Sdz group: 21 values, a flag per value, and the group's domain-node
// data. A copy takes every member, the node data included.
struct SdzPolicy {
  ZTUString grpName;
  DWORD plc[21] = {};
  WireBool mask[21] = {};
  ZtCommonDmnWinNodeData commonData;
};

// The IPS rule states of a group: one rule-state list per IDS/IPS setting. A constructed or
// copied group item holds at least kIpsGroupPolicyEntries of them.
inline constexpr int32_t kIpsGroupPolicyEntries = 8;

// What the Windows group item and the combined item share: names, identifier, masked
// policy, blocked extensions and the firewall and IPS rule states. The filter array is made
// without asking the driver and is never shared.
struct ZtClientGroupPolicies {
  ZTUString name;
  ZTUString parentGroup;
  DWORD uid = 0;
  TSSEditMaskedPolicy maskedPolicy;
  TZtBlockedExts blockedext;
  DWORD blockedextRedefined = 0;
  ZtArray<TSSFWGroupPolicy> ztFWGroupPolicy;
  ZtFWFiltersArray m_fwFilters{WithoutDriver{}};
  TSSFWGroupPolicyArray m_fwFiltersMask;
  TSSFWGroupPolicyArray m_ExceptionsArray;
  ZtArray<ZtArray<TSSFWGroupPolicy>> ztIpsGroupPolicy;

 protected:
  ZtClientGroupPolicies() noexcept = default;
  ZtClientGroupPolicies(const ZtClientGroupPolicies&) = delete;
  ZtClientGroupPolicies& operator=(const ZtClientGroupPolicies&) = delete;
  ~ZtClientGroupPolicies() = default;

  // Clears the extensions, identifier and rule states and gives the IPS rule states their
  // empty entries; names and masked policy stay.
  void ResetPolicies() noexcept;
  // Every member from `other` (not this object); the IPS rule states are then padded to
  // their entries. A string or array that cannot be copied is left empty or short.
  void CopyPolicies(const ZtClientGroupPolicies& other) noexcept;
};

// A group of Windows clients.
struct TSSClientGroupsListItem : ZtClientGroupPolicies {
  TSSClientGroupsListItem() noexcept { SetDefaults(); }
  TSSClientGroupsListItem(const TSSClientGroupsListItem& other) noexcept
      : TSSClientGroupsListItem() {
    *this = other;
  }
  TSSClientGroupsListItem& operator=(const TSSClientGroupsListItem& other) noexcept {
    if (&other != this) CopyPolicies(other);
    return *this;
  }
  ~TSSClientGroupsListItem() = default;

  void SetDefaults() noexcept { ResetPolicies(); }
};

// A group of Linux clients.
struct TSSLinuxClientGroupsListItem {
  ZTUString name;
  ZTUString parentGroup;
  ZTUString rename;
};

// A group of Sdz clients.
struct SdzClientGroup {
  ZTUString name;
  ZTUString parentGroup;
  SdzPolicy plc;
};

// One client group with its Windows, Linux and Sdz data. The Sdz policy carries node data
// of its own (`plc.commonData`) beside the group's `sdzCommonData`: two separate values,
// each copied with its owner and neither derived from the other.
struct SSClientGroupsListItem : ZtClientGroupPolicies {
  TSSFWGroupPolicyArray m_fwWebRules;
  ZtCommonDmnWinNodeData winCommonData;
  SdzPolicy plc;
  ZtCommonDmnLinNodeData linCommonData;
  ZTUString rename;
  ZtCommonDmnSdzNodeData sdzCommonData;

  SSClientGroupsListItem() noexcept { SetDefaults(); }
  SSClientGroupsListItem(const SSClientGroupsListItem& other) noexcept : SSClientGroupsListItem() {
    *this = other;
  }
  SSClientGroupsListItem& operator=(const SSClientGroupsListItem& other) noexcept;
  ~SSClientGroupsListItem() = default;

  // As the Windows item's reset, with the web rules emptied and the three node data reset;
  // names, masked policy, Sdz policy and `rename` stay.
  void SetDefaults() noexcept;
};

struct TSSGroupsList {
  ZtListZtNew<TSSClientGroupsListItem> groups;
};
struct TSSLinuxGroupsList {
  ZtListZtNew<TSSLinuxClientGroupsListItem> groups;
};
struct SdzClientGroupListForDisk {
  ZtListZtNew<SdzClientGroup> groups;
};
struct SSGroupsList {
  ZtListZtNew<SSClientGroupsListItem> groups;
};

ZT_RECORD_TYPE(SdzPolicy);
ZT_RECORD_TYPE(TSSClientGroupsListItem);
ZT_RECORD_TYPE(TSSLinuxClientGroupsListItem);
ZT_RECORD_TYPE(SdzClientGroup);
ZT_RECORD_TYPE(SSClientGroupsListItem);
ZT_RECORD_TYPE(TSSGroupsList);
ZT_RECORD_TYPE(TSSLinuxGroupsList);
ZT_RECORD_TYPE(SdzClientGroupListForDisk);
ZT_RECORD_TYPE(SSGroupsList);

// Registers this file's record types in declaration order.
void RegisterClientGroupRecords(TypeRegistry& registry);

}  // namespace zt
