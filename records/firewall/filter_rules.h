// The firewall filter rule, and the firewall's application filters and exceptions as records.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/refcount.h"
#include "core/wide_string.h"
#include "platform/types.h"
#include "records/firewall/app_path_args.h"
#include "records/firewall/filter_expressions.h"
#include "records/firewall/protocol_model.h"
#include "records/policy/firewall_filters.h"
#include "records/policy/identity.h"
#include "records/policy/time_values.h"
#include "records/policy/without_driver.h"
#include "serializer/registry/record.h"

namespace zt {

class TypeRegistry;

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

// The firewall's application filters. Shared through TPtr. A new one holds the driver's
// current filters (none when the driver cannot be reached); its registered default is empty.
struct ZtFWFiltersArray : Referenceable {
  ZtArray<ZtFwFilter> m_Filters;

  // Asks the driver; defined with the driver channel (driver/firewall_loads.cpp).
  ZtFWFiltersArray() noexcept;
  // An empty array; the driver is not asked.
  explicit ZtFWFiltersArray(WithoutDriver) noexcept {}
  ZtFWFiltersArray(const ZtFWFiltersArray&) noexcept = default;
  ZtFWFiltersArray& operator=(const ZtFWFiltersArray&) noexcept = default;
  ~ZtFWFiltersArray() override = default;
};

// The firewall's exceptions, as ZtFWFiltersArray holds the filters.
struct ZtFWExceptionsArray : Referenceable {
  ZtArray<ZtFwException> m_Exceptions;

  // Asks the driver; defined with the driver channel (driver/firewall_loads.cpp).
  ZtFWExceptionsArray() noexcept;
  // An empty array; the driver is not asked.
  explicit ZtFWExceptionsArray(WithoutDriver) noexcept {}
  ZtFWExceptionsArray(const ZtFWExceptionsArray&) noexcept = default;
  ZtFWExceptionsArray& operator=(const ZtFWExceptionsArray&) noexcept = default;
  ~ZtFWExceptionsArray() override = default;
};

ZT_RECORD_TYPE(ZtFilterRule);
ZT_RECORD_TYPE(ZtFWFiltersArray);
ZT_RECORD_TYPE(ZtFWExceptionsArray);

// Registers this file's record types in declaration order.
void RegisterFilterRuleRecords(TypeRegistry& registry);

}  // namespace zt
