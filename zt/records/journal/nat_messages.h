// NAT control messages: port mappings, excluded port ranges, NAT rules, the query by
// external address, the NAT socket, and the clearing and bulk adding of rules.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/platform/types.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A Windows address-family number (2 is IPv4).
using ADDRESS_FAMILY = uint16_t;

// Protocol and family of a new NAT message: TCP over IPv4.
inline constexpr int32_t kNatDefaultProtocol = 6;
inline constexpr ADDRESS_FAMILY kNatDefaultFamily = 2;

// A 16-byte address value of a NAT rule, carried as its bytes.
struct ZTUIPSAddressPoint {
  uint8_t bytes[16] = {};
};

#pragma pack(push, 1)

struct CTLS_ADD_NAT_PORT {
  WORD DestPort = 0;
  WORD NatFirstPort = 0;
  WORD NatPoolSize = 0;
  WireBool Udp = 0;
  WireBool IpV6 = 0;
};

struct CTLS_DEL_NAT_PORT {
  WORD DestPort = 0;
  WireBool Udp = 0;
  WireBool IpV6 = 0;
};

struct CTLS_ADD_EXCLUDE_NAT_PORT {
  WORD ExcludeFirstPort = 0;
  WORD ExcludePoolSize = 0;
  WireBool Udp = 0;
  WireBool IpV6 = 0;
};

struct CTLS_DEL_EXCLUDE_NAT_PORT {
  WORD ExcludeFirstPort = 0;
  WireBool Udp = 0;
  WireBool IpV6 = 0;
};

// One NAT rule; also the element of the rule array of CTLS_ADD_NAT_RULES.
struct CTLS_ADD_NAT_RULE {
  WORD NatServerPort = 0;
  WORD StartPort = 0;
  WORD EndPort = 0;
  ZTUIPSAddressPoint StartDestIp;
  ZTUIPSAddressPoint EndDestIp;
  int32_t Protocol = kNatDefaultProtocol;
  ADDRESS_FAMILY Family = kNatDefaultFamily;
  WireBool InputConnection = 0;
  WireBool IpAdrUse = 0;
};

struct CTLS_DEL_NAT_RULE {
  WORD NatServerPort = 0;
  WORD StartPort = 0;
  WORD EndPort = 0;
  int32_t Protocol = kNatDefaultProtocol;
  ADDRESS_FAMILY Family = kNatDefaultFamily;
  WireBool InputConnection = 0;
};

// Asks for the translation of an external address; answered by CTLS_GET_NAT_INFO_OUT.
struct CTLS_GET_NAT_INFO {
  SOCKADDR_INET ExternalAdr{};
  int32_t Protocol = kNatDefaultProtocol;
};

struct CTLS_GET_NAT_INFO_OUT {
  SOCKADDR_INET ExternalAdr{};
  SOCKADDR_INET LocalAdr{};
};

struct CTLS_SET_NAT_SOCKET {
  SOCKADDR_INET ExternalAdr{};
  WORD NatPort = 0;
  int32_t Protocol = kNatDefaultProtocol;
};

struct CTLS_CLEAR_NAT_RULES {
  int32_t Protocol = kNatDefaultProtocol;
  ADDRESS_FAMILY Family = kNatDefaultFamily;
  WireBool InputConnection = 0;
};

#pragma pack(pop)

// In the rule array a rule is 46 plain bytes: constructing and destroying one do nothing.
ZT_ARRAY_ELEMENT(CTLS_ADD_NAT_RULE, ZtBytesElement);

// Adds rules for one server port, protocol, family and direction. It holds an array, so it
// keeps natural alignment.
struct CTLS_ADD_NAT_RULES {
  WORD NatServerPort = 0;
  int32_t Protocol = kNatDefaultProtocol;
  ADDRESS_FAMILY Family = kNatDefaultFamily;
  WireBool InputConnection = 0;
  ZtArray<CTLS_ADD_NAT_RULE> NatRules;
};

static_assert(sizeof(ZTUIPSAddressPoint) == 16);
static_assert(sizeof(CTLS_ADD_NAT_PORT) == 8 && offsetof(CTLS_ADD_NAT_PORT, IpV6) == 7);
static_assert(sizeof(CTLS_DEL_NAT_PORT) == 4 && offsetof(CTLS_DEL_NAT_PORT, IpV6) == 3);
static_assert(sizeof(CTLS_ADD_EXCLUDE_NAT_PORT) == 6 &&
              offsetof(CTLS_ADD_EXCLUDE_NAT_PORT, IpV6) == 5);
static_assert(sizeof(CTLS_DEL_EXCLUDE_NAT_PORT) == 4 &&
              offsetof(CTLS_DEL_EXCLUDE_NAT_PORT, IpV6) == 3);
static_assert(sizeof(CTLS_ADD_NAT_RULE) == 46 && offsetof(CTLS_ADD_NAT_RULE, StartDestIp) == 6 &&
              offsetof(CTLS_ADD_NAT_RULE, EndDestIp) == 22 &&
              offsetof(CTLS_ADD_NAT_RULE, Protocol) == 38 &&
              offsetof(CTLS_ADD_NAT_RULE, Family) == 42 &&
              offsetof(CTLS_ADD_NAT_RULE, IpAdrUse) == 45);
static_assert(sizeof(CTLS_DEL_NAT_RULE) == 13 && offsetof(CTLS_DEL_NAT_RULE, Protocol) == 6 &&
              offsetof(CTLS_DEL_NAT_RULE, InputConnection) == 12);
static_assert(sizeof(CTLS_GET_NAT_INFO) == 32 && offsetof(CTLS_GET_NAT_INFO, Protocol) == 28);
static_assert(sizeof(CTLS_GET_NAT_INFO_OUT) == 56 &&
              offsetof(CTLS_GET_NAT_INFO_OUT, LocalAdr) == 28);
static_assert(sizeof(CTLS_SET_NAT_SOCKET) == 34 && offsetof(CTLS_SET_NAT_SOCKET, NatPort) == 28 &&
              offsetof(CTLS_SET_NAT_SOCKET, Protocol) == 30);
static_assert(sizeof(CTLS_CLEAR_NAT_RULES) == 7 && offsetof(CTLS_CLEAR_NAT_RULES, Family) == 4 &&
              offsetof(CTLS_CLEAR_NAT_RULES, InputConnection) == 6);

ZT_RECORD_TYPE(CTLS_ADD_NAT_PORT);
ZT_RECORD_TYPE(CTLS_DEL_NAT_PORT);
ZT_RECORD_TYPE(CTLS_ADD_EXCLUDE_NAT_PORT);
ZT_RECORD_TYPE(CTLS_DEL_EXCLUDE_NAT_PORT);
ZT_RECORD_TYPE(CTLS_ADD_NAT_RULE);
ZT_RECORD_TYPE(CTLS_DEL_NAT_RULE);
ZT_RECORD_TYPE(CTLS_GET_NAT_INFO);
ZT_RECORD_TYPE(CTLS_GET_NAT_INFO_OUT);
ZT_RECORD_TYPE(CTLS_SET_NAT_SOCKET);
ZT_RECORD_TYPE(CTLS_CLEAR_NAT_RULES);
ZT_RECORD_TYPE(CTLS_ADD_NAT_RULES);

// Registers this file's record types in declaration order.
void RegisterNatRecords(TypeRegistry& registry);

}  // namespace zt
