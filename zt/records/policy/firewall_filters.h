// Firewall filter rules, application filters and exceptions.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/app_path_args.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Four-byte enumerations of the filters. Only their numbers travel.
enum class ZtFwARStreamTypes : uint32_t {};
enum class ZtFwActions : uint32_t {};

// A named application filter with one action, or one action per network profile. The
// count is not part of the value; copies take everything else, `m_id` included.
struct ZtFwFilter : Referenceable {
  // Entries a reset leaves in `m_ProfActionsArray` at least: one per network profile.
  static constexpr int32_t kProfileActions = 8;

  DWORD m_id = 0;
  ZTUString m_Name;
  ZtFwARStreamTypes m_Type{};
  ZtFwActions m_Actions{};
  WireBool m_bProfiles = 0;
  ZtArray<ZtFwActions> m_ProfActionsArray;

  // Empty name, then SetDefaults: eight per-profile actions, all 0.
  ZtFwFilter() noexcept { SetDefaults(); }

  // Type, action and switch 0; at least kProfileActions per-profile actions, every one 0
  // (a longer array keeps its count). `m_id` and `m_Name` stay.
  void SetDefaults() noexcept;

  // Type, name (case respected), the switch, then the actions the switch selects: the
  // per-profile array when set, else `m_Actions`. `m_id` takes no part.
  bool operator==(const ZtFwFilter& other) const noexcept;
};

// A firewall exception: its URL or name, the socket addresses it covers and a switch. A
// constructed exception is disabled; the registered default of `m_enabled` enables it.
struct ZtFwException : Referenceable {
  DWORD m_id = 0;
  ZTUString m_URL;
  ZtArray<_SOCKADDR_INET> m_addr;
  BOOL m_enabled = 0;

  // By `m_URL` alone (case respected, numbers by value).
  bool operator==(const ZtFwException& other) const noexcept { return m_URL == other.m_URL; }
};

// Four-byte enumeration of rule kinds. Only its numbers travel.
enum class FwRuleType : uint32_t {};

// One firewall filter rule. A constructed rule is disabled, denies and has an open schedule;
// the registered defaults enable, permit and give an all-zero schedule.
struct ZtFilterRule {
  // A day of the open schedule: the low 48 bits set.
  static constexpr uint64_t kOpenDay = 0x0000FFFFFFFFFFFFull;

  ZTUString Desc;
  ZtArray<ZTUPath> AppsPath;
  ZtArray<ZtNetAdapter> NetAdapters;
  ZtArray<TZtAccessSubject> UserAccessList;
  ZtArray<ZtMultiProtocolsRule> ProtocolsFilter;
  ZtScheduleUser Schedule;
  ZTUString CommandEvent;
  ZtBitMask Mandat = 0;
  PacketDir PacketDirect{};
  DWORD RID = 0;
  ZtBitMask NetProfile = 0;
  WireBool Enabled = 0;
  WireBool Permit = 0;
  WireBool bNeedLocalNotify = 0;
  ZtTimeRange accValidity;
  FwRuleType RuleType{};
  // Not carried and not compared; zeroed, copied and shared only.
  uint32_t RuntimeWord1 = 0;
  uint32_t RuntimeWord2 = 0;
  TPtr<ZtAppPathArgs> pAppPathArgs;

  // SetDefaults, then the open schedule.
  ZtFilterRule() noexcept;
  // The source's values; `pAppPathArgs` shares the source's object.
  ZtFilterRule(const ZtFilterRule& other) noexcept;
  // Takes every member of the source, `pAppPathArgs` and the runtime words included.
  ZtFilterRule(ZtFilterRule&&) noexcept = default;
  // Deep copy of every member; `pAppPathArgs` shares the source's object. A string or array
  // that cannot be copied is left as its own copy leaves it.
  ZtFilterRule& operator=(const ZtFilterRule& other) noexcept;
  ~ZtFilterRule() = default;

  // Empty texts and lists, an all-zero schedule and validity, every mandatory level and
  // the eight profiles, direction 2, disabled and denying, runtime words 0. Leaves
  // `bNeedLocalNotify` and `pAppPathArgs` as they are.
  void SetDefaults() noexcept;

  // The registered members in order: `Desc` and `CommandEvent` with case respected and
  // numbers by value, application paths with case ignored, the lists element by element,
  // the schedule and validity by their bytes. Runtime words and `pAppPathArgs` take no part.
  bool operator==(const ZtFilterRule& other) const noexcept;
};

ZT_ARRAY_ELEMENT(ZtFwFilter, ZtNodeElement);
ZT_ARRAY_ELEMENT(ZtFwException, ZtNodeElement);

ZT_RECORD_TYPE(ZtFwFilter);
ZT_RECORD_TYPE(ZtFwException);
ZT_RECORD_TYPE(ZtFilterRule);

// Registers this file's record types in declaration order.
void RegisterFirewallFilterRecords(TypeRegistry& registry);

}  // namespace zt
