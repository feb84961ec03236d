// Network profiles, the eight-profile set, the firewall rule set that refers to one, the
// profile messages, and the security server's query for a client's filter rules.
#include "zt/records/firewall/network_profiles.h"

#include "zt/serializer/members/builder.h"

ZT_ARRAY_INSTANCE(zt::ZtNetworkProfile);
ZT_SHARED_POINTER_INSTANCE(TPtr<zt::ZtAllNetProfile>);

namespace zt {

ZtAllNetProfile::ZtAllNetProfile() noexcept {
  // Nothing to report: without memory the set stays empty.
  Profiles.Resize(kProfiles, Profiles.Position(0)).Ignore();
}

}  // namespace zt

ZT_DESCRIBE(zt::ZtNetworkProfile) {
  ZT_MEMBER(Desc, "ZTUString");
  ZT_MEMBER(Ipv4Enable, "bool");
  ZT_MEMBER(Ipv6Enable, "bool");
  ZT_MEMBER(Ipv4Mask, "IN_ADDR");
  ZT_MEMBER(Ipv4Adr, "IN_ADDR");
  ZT_MEMBER(Ipv6Mask, "IN6_ADDR");
  ZT_MEMBER(Ipv6Adr, "IN6_ADDR");
  ZT_MEMBER(NetAdapters, "ZtNetAdapter");
}

// The reference-counted base is neither registered nor carried.
ZT_DESCRIBE(zt::ZtAllNetProfile) { ZT_MEMBER(Profiles, "ZtArray<ZtNetworkProfile>"); }

ZT_DESCRIBE(zt::ZtFWRules) {
  ZT_MEMBER(Rules, "ZtArray<ZtFilterRule>");
  ZT_MEMBER(pNetProfile, "PZtAllNetProfile");
}

ZT_DESCRIBE(zt::ZT_GET_PROFILE_LIST) { (void)zt_record; }

ZT_DESCRIBE(zt::ZT_OUT_PROFILE_LIST) { ZT_MEMBER(Profiles, "ZtArray<ZtNetworkProfile>"); }

ZT_DESCRIBE(zt::ZT_SET_PROFILE_FW) {
  ZT_MEMBER(index, "int");
  ZT_MEMBER(Profile, "ZtNetworkProfile");
}

ZT_DESCRIBE(zt::SS_CMD_FW_GET_ZTFILTERRULES) { ZT_MEMBER(clientName, "ZTUString"); }

// The default of `Profiles` is a new set assigned: eight new profiles.
ZT_DESCRIBE(zt::SS_OUT_FW_GET_ZTFILTERRULES) {
  ZT_MEMBER(Rules, "ZtArray<ZtFilterRule>");
  ZT_MEMBER(AdaptersAndDrivers, "ZtNetAdaptersAndDrivers");
  ZT_MEMBER(Profiles, "ZtAllNetProfile");
  ZT_MEMBER(Protocols, "ZtAllProtocols");
}

namespace zt {

void RegisterNetworkProfileRecords(TypeRegistry& registry) {
  RegisterRecords<ZtNetworkProfile, ZtAllNetProfile, ZtFWRules, ZT_GET_PROFILE_LIST,
                  ZT_OUT_PROFILE_LIST, ZT_SET_PROFILE_FW, SS_CMD_FW_GET_ZTFILTERRULES,
                  SS_OUT_FW_GET_ZTFILTERRULES>(registry);
}

}  // namespace zt
