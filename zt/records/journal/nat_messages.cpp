// NAT control messages: member descriptions.
#include "zt/records/journal/nat_messages.h"

#include "zt/serializer/members/builder.h"

// Describes the NAT control messages to the serializer and registers them. The messages that add
// or delete ports, exclusions and single rules are small packed structs, while CTLS_ADD_NAT_RULES
// carries many rules in one array, whose element type gets its array support from the line below.
// Where Protocol or Family is described, its value for a stream without it is the same constant
// the struct is constructed with, so an absent member and an untouched one agree: 6 and 2.
ZT_ARRAY_INSTANCE(zt::CTLS_ADD_NAT_RULE);

ZT_DESCRIBE(zt::CTLS_ADD_NAT_PORT) {
  ZT_MEMBER(DestPort, "WORD");
  ZT_MEMBER(NatFirstPort, "WORD");
  ZT_MEMBER(NatPoolSize, "WORD");
  ZT_MEMBER(Udp, "bool");
  ZT_MEMBER(IpV6, "bool");
}

// Deletion carries only the port and the two flags; NatFirstPort and NatPoolSize of the matching
// add message have no place in it.
ZT_DESCRIBE(zt::CTLS_DEL_NAT_PORT) {
  ZT_MEMBER(DestPort, "WORD");
  ZT_MEMBER(Udp, "bool");
  ZT_MEMBER(IpV6, "bool");
}

ZT_DESCRIBE(zt::CTLS_ADD_EXCLUDE_NAT_PORT) {
  ZT_MEMBER(ExcludeFirstPort, "WORD");
  ZT_MEMBER(ExcludePoolSize, "WORD");
  ZT_MEMBER(Udp, "bool");
  ZT_MEMBER(IpV6, "bool");
}

ZT_DESCRIBE(zt::CTLS_DEL_EXCLUDE_NAT_PORT) {
  ZT_MEMBER(ExcludeFirstPort, "WORD");
  ZT_MEMBER(Udp, "bool");
  ZT_MEMBER(IpV6, "bool");
}

// Packed without gaps: three ports take 6 bytes, the two addresses end at 38, Protocol at 42,
// Family at 44, and the two flags bring the rule to 46. The addresses are bare 16-byte values; the
// family is given only by the Family member.
ZT_DESCRIBE(zt::CTLS_ADD_NAT_RULE) {
  ZT_MEMBER(NatServerPort, "WORD");
  ZT_MEMBER(StartPort, "WORD");
  ZT_MEMBER(EndPort, "WORD");
  ZT_MEMBER(StartDestIp, "ZTUIPSAddressPoint");
  ZT_MEMBER(EndDestIp, "ZTUIPSAddressPoint");
  ZT_MEMBER(Protocol, "int", zt::kNatDefaultProtocol);
  ZT_MEMBER(Family, "ADDRESS_FAMILY", zt::kNatDefaultFamily);
  ZT_MEMBER(InputConnection, "bool");
  ZT_MEMBER(IpAdrUse, "bool");
}

// Holds no destination addresses, so it cannot tell apart two rules that differ only in their
// address range.
ZT_DESCRIBE(zt::CTLS_DEL_NAT_RULE) {
  ZT_MEMBER(NatServerPort, "WORD");
  ZT_MEMBER(StartPort, "WORD");
  ZT_MEMBER(EndPort, "WORD");
  ZT_MEMBER(Protocol, "int", zt::kNatDefaultProtocol);
  ZT_MEMBER(Family, "ADDRESS_FAMILY", zt::kNatDefaultFamily);
  ZT_MEMBER(InputConnection, "bool");
}

ZT_DESCRIBE(zt::CTLS_GET_NAT_INFO) {
  ZT_MEMBER(ExternalAdr, "SOCKADDR_INET");
  ZT_MEMBER(Protocol, "int", zt::kNatDefaultProtocol);
}

ZT_DESCRIBE(zt::CTLS_GET_NAT_INFO_OUT) {
  ZT_MEMBER(ExternalAdr, "SOCKADDR_INET");
  ZT_MEMBER(LocalAdr, "SOCKADDR_INET");
}

ZT_DESCRIBE(zt::CTLS_SET_NAT_SOCKET) {
  ZT_MEMBER(ExternalAdr, "SOCKADDR_INET");
  ZT_MEMBER(NatPort, "WORD");
  // Packing puts this 4-byte value at offset 30, right after the 28-byte address and the 2-byte
  // port, so it is not aligned to 4.
  ZT_MEMBER(Protocol, "int", zt::kNatDefaultProtocol);
}

ZT_DESCRIBE(zt::CTLS_CLEAR_NAT_RULES) {
  ZT_MEMBER(Protocol, "int", zt::kNatDefaultProtocol);
  ZT_MEMBER(Family, "ADDRESS_FAMILY", zt::kNatDefaultFamily);
  ZT_MEMBER(InputConnection, "bool");
}

// The port, protocol, family and direction stand here once for the whole batch, and each array
// element also has its own members of the same names.
ZT_DESCRIBE(zt::CTLS_ADD_NAT_RULES) {
  ZT_MEMBER(NatServerPort, "WORD");
  ZT_MEMBER(Protocol, "int", zt::kNatDefaultProtocol);
  ZT_MEMBER(Family, "ADDRESS_FAMILY", zt::kNatDefaultFamily);
  ZT_MEMBER(InputConnection, "bool");
  ZT_MEMBER(NatRules, "ZtArray<CTLS_ADD_NAT_RULE>");
}

namespace zt {

void RegisterNatRecords(TypeRegistry& registry) {
  RegisterRecords<CTLS_ADD_NAT_PORT, CTLS_DEL_NAT_PORT, CTLS_ADD_EXCLUDE_NAT_PORT,
                  CTLS_DEL_EXCLUDE_NAT_PORT, CTLS_ADD_NAT_RULE, CTLS_DEL_NAT_RULE,
                  CTLS_GET_NAT_INFO, CTLS_GET_NAT_INFO_OUT, CTLS_SET_NAT_SOCKET,
                  CTLS_CLEAR_NAT_RULES, CTLS_ADD_NAT_RULES>(registry);
}

}  // namespace zt
