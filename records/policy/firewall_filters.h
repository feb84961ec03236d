// Firewall application filters and exceptions.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/refcount.h"
#include "core/wide_string.h"
#include "serializer/elements/instances.h"
#include "platform/types.h"
#include "serializer/registry/record.h"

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

ZT_ARRAY_ELEMENT(ZtFwFilter, ZtNodeElement);
ZT_ARRAY_ELEMENT(ZtFwException, ZtNodeElement);

ZT_RECORD_TYPE(ZtFwFilter);
ZT_RECORD_TYPE(ZtFwException);

// Registers this file's record types in declaration order.
void RegisterFirewallFilterRecords(TypeRegistry& registry);

}  // namespace zt
