// Network profiles, the eight-profile set, the firewall rule set that refers to one, the
// profile messages, and the security server's query for a client's filter rules.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/firewall/protocol_model.h"
#include "zt/records/firewall/traffic_records.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One network environment of a computer. A new profile holds the registered defaults: empty
// description, both switches off, all addresses and masks zero, an adapter of empty names.
struct ZtNetworkProfile {
  ZTUString Desc;
  WireBool Ipv4Enable = 0;
  WireBool Ipv6Enable = 0;
  IN_ADDR Ipv4Mask{};
  IN_ADDR Ipv4Adr{};
  IN6_ADDR Ipv6Mask{};
  IN6_ADDR Ipv6Adr{};
  ZtNetAdapter NetAdapters;
};

// A set of network profiles, shared through TPtr. A new set holds eight new profiles; the
// registered default of `Profiles` is empty, so a reset or a stream without it leaves none.
struct ZtAllNetProfile : Referenceable {
  static constexpr int32_t kProfiles = 8;

  ZtArray<ZtNetworkProfile> Profiles;

  // Eight new profiles; none when memory runs out.
  ZtAllNetProfile() noexcept;
};

// A firewall rule set with the profile set its rules refer to. Shared through TPtr like the
// firewall's other containers.
struct ZtFWRules : Referenceable {
  ZtArray<ZtFilterRule> Rules;
  TPtr<ZtAllNetProfile> pNetProfile;
};

// Asks for the network profiles (answered with ZT_OUT_PROFILE_LIST).
struct ZT_GET_PROFILE_LIST {};

// The network profiles.
struct ZT_OUT_PROFILE_LIST {
  ZtArray<ZtNetworkProfile> Profiles;
};

// Sets the profile at `index`.
struct ZT_SET_PROFILE_FW {
  int32_t index = 0;
  ZtNetworkProfile Profile;
};

// Asks the security server for a client's filter rules (answered with
// SS_OUT_FW_GET_ZTFILTERRULES).
struct SS_CMD_FW_GET_ZTFILTERRULES {
  ZTUString clientName;
};

// A client's filter rules with its adapters and drivers, network profiles and protocol
// catalogue. A new reply, and the default of `Profiles`, hold eight new profiles.
struct SS_OUT_FW_GET_ZTFILTERRULES {
  ZtArray<ZtFilterRule> Rules;
  ZtNetAdaptersAndDrivers AdaptersAndDrivers;
  ZtAllNetProfile Profiles;
  ZtAllProtocols Protocols;
};

ZT_RECORD_TYPE(ZtNetworkProfile);
ZT_RECORD_TYPE(ZtAllNetProfile);
ZT_RECORD_TYPE(ZtFWRules);
ZT_RECORD_TYPE(ZT_GET_PROFILE_LIST);
ZT_RECORD_TYPE(ZT_OUT_PROFILE_LIST);
ZT_RECORD_TYPE(ZT_SET_PROFILE_FW);
ZT_RECORD_TYPE(SS_CMD_FW_GET_ZTFILTERRULES);
ZT_RECORD_TYPE(SS_OUT_FW_GET_ZTFILTERRULES);

// Registers this file's record types in declaration order.
void RegisterNetworkProfileRecords(TypeRegistry& registry);

}  // namespace zt
