// Adapter exclusions, the firewall's adapters and drivers, the rule-cache entry, current
// traffic, the traffic reset, the counters of one named item and the per-name traffic
// statistics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/hash_map.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Four-byte enumeration of the kinds of traffic statistics. Only its numbers travel.
enum class FwStaisticType : uint32_t {};

// Excluded socket addresses. Shared through TPtr like the firewall's other containers.
struct ZtExclusionAddrArray : Referenceable {
  ZtArray<SOCKADDR_INET> m_addrArray;
};

// Asks for the firewall's network adapters (answered with ZtNetAdaptersAndDrivers).
struct CTL_FW_GET_NETADAPTERS {};

// The network adapters and the network drivers (by name) that the firewall knows.
struct ZtNetAdaptersAndDrivers {
  ZtArray<ZtNetAdapter> Adapters;
  ZtArray<ZTUString> Drivers;
};

// Sets the firewall's adapters and drivers.
struct CTL_SET_NETADAPTERS {
  ZtArray<ZtNetAdapter> Adapters;
  ZtArray<ZTUString> Drivers;
};

#pragma pack(push, 1)

// The cached outcome of the rule check for one connection. A new entry holds its registered
// defaults: checked, matched, allowed time and permitted, no expiry, rule 0.
struct ZtFwRuleCacheItem {
  WireBool bRulesChecked = 1;
  WireBool bRulesMatched = 1;
  LARGE_INTEGER expirationTime{};
  WireBool bAllowedTime = 1;
  WireBool bPermit = 1;
  DWORD RuleId = 0;
};

#pragma pack(pop)

static_assert(sizeof(ZtFwRuleCacheItem) == 16 && offsetof(ZtFwRuleCacheItem, expirationTime) == 2 &&
              offsetof(ZtFwRuleCacheItem, bAllowedTime) == 10 &&
              offsetof(ZtFwRuleCacheItem, RuleId) == 12);

// Asks for the current traffic (answered with CTL_OUT_FW_GET_CURRENT_TRAFFIC).
struct CTL_FW_GET_CURRENT_TRAFFIC {};

// One entry of the current traffic: two numbers, carried as they are.
struct ZtFwStaisticCurrentData {
  uint32_t first = 0;
  uint32_t second = 0;
};
static_assert(sizeof(ZtFwStaisticCurrentData) == 8);

// The current traffic as 60 entries.
struct CTL_OUT_FW_GET_CURRENT_TRAFFIC {
  static constexpr int kEntries = 60;

  ZtFwStaisticCurrentData Data[kEntries];
};
static_assert(sizeof(CTL_OUT_FW_GET_CURRENT_TRAFFIC) == 480);

// Resets the traffic statistics of one kind.
struct CTL_FW_RESET_TRAFFIC {
  FwStaisticType Type{};
};
static_assert(sizeof(CTL_FW_RESET_TRAFFIC) == 4);

// One counter block of the statistics: 16 bytes carried, zeroed and copied whole, never
// looked into.
struct ZtFwStaisticData {
  uint8_t bytes[16] = {};

  friend bool operator==(const ZtFwStaisticData&, const ZtFwStaisticData&) = default;
};
static_assert(sizeof(ZtFwStaisticData) == 16);

// The four counters of one named item (a process or a user). A node of one list at a time:
// a new one, a copy and a moved one are unlinked, assignment copies the name and the counters
// and leaves the node where it is, destruction unlinks it from its list.
struct ZtFwNameStatistic : list_node<ZtFwNameStatistic, 0>, HeapAllocated {
  ZTUString Name;
  ZtFwStaisticData Day;
  ZtFwStaisticData Week;
  ZtFwStaisticData Month;
  ZtFwStaisticData Total;

  ZtFwNameStatistic() noexcept = default;
  ZtFwNameStatistic(const ZtFwNameStatistic&) noexcept = default;
  ZtFwNameStatistic(ZtFwNameStatistic&&) noexcept = default;
  ZtFwNameStatistic& operator=(const ZtFwNameStatistic&) noexcept = default;
  ~ZtFwNameStatistic() override = default;
};

// Array slots compare by name and counters; the links take no part.
ZT_ARRAY_ELEMENT(
    ZtFwNameStatistic, ZtNodeElement,
    ZtEqualMembers<&ZtFwNameStatistic::Name, &ZtFwNameStatistic::Day, &ZtFwNameStatistic::Week,
                   &ZtFwNameStatistic::Month, &ZtFwNameStatistic::Total>);

// The traffic statistics of every name: 64 buckets of nodes that the map owns. A node's
// bucket travels with it; nothing here picks a bucket from a name.
using FwStatisticNameHash =
    ZtHashMap<ZtFwNameStatistic, ZTUString, 64, 0, linked_list<ZtFwNameStatistic, 0>,
              ZtNodeOwnership::kOwnsNodes>;

struct ZtFwAllNameStatistic {
  FwStatisticNameHash Data;
};

ZT_RECORD_TYPE(ZtExclusionAddrArray);
ZT_RECORD_TYPE(CTL_FW_GET_NETADAPTERS);
ZT_RECORD_TYPE(ZtNetAdaptersAndDrivers);
ZT_RECORD_TYPE(CTL_SET_NETADAPTERS);
ZT_RECORD_TYPE(ZtFwRuleCacheItem);
ZT_RECORD_TYPE(CTL_FW_GET_CURRENT_TRAFFIC);
ZT_RECORD_TYPE(CTL_OUT_FW_GET_CURRENT_TRAFFIC);
ZT_RECORD_TYPE(CTL_FW_RESET_TRAFFIC);
ZT_RECORD_TYPE(ZtFwNameStatistic);
ZT_RECORD_TYPE(ZtFwAllNameStatistic);

// Registers this file's record types in declaration order.
void RegisterTrafficRecords(TypeRegistry& registry);

}  // namespace zt
