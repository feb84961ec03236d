// Adapter exclusions, the firewall's adapters and drivers, the rule-cache entry, current
// traffic, the traffic reset and the per-name traffic statistics.
#include "zt/records/firewall/traffic_records.h"

#include "zt/serializer/members/builder.h"

ZT_ARRAY_INSTANCE(zt::ZtFwRuleCacheItem);
ZT_ARRAY_INSTANCE(zt::ZtFwNameStatistic);

// The reference-counted base is neither registered nor carried.
ZT_DESCRIBE(zt::ZtExclusionAddrArray) { ZT_MEMBER(m_addrArray, "ZtArray<SOCKADDR_INET>"); }

ZT_DESCRIBE(zt::CTL_FW_GET_NETADAPTERS) { (void)zt_record; }

ZT_DESCRIBE(zt::ZtNetAdaptersAndDrivers) {
  ZT_MEMBER(Adapters, "ZtArray<ZtNetAdapter>");
  ZT_MEMBER(Drivers, "ZtArray<ZTUString>");
}

ZT_DESCRIBE(zt::CTL_SET_NETADAPTERS) {
  ZT_MEMBER(Adapters, "ZtArray<ZtNetAdapter>");
  ZT_MEMBER(Drivers, "ZtArray<ZTUString>");
}

ZT_DESCRIBE(zt::ZtFwRuleCacheItem) {
  ZT_MEMBER(bRulesChecked, "bool", 1);
  ZT_MEMBER(bRulesMatched, "bool", 1);
  ZT_MEMBER(expirationTime, "LARGE_INTEGER");
  ZT_MEMBER(bAllowedTime, "bool", 1);
  ZT_MEMBER(bPermit, "bool", 1);
  ZT_MEMBER(RuleId, "DWORD");
}

ZT_DESCRIBE(zt::CTL_FW_GET_CURRENT_TRAFFIC) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_OUT_FW_GET_CURRENT_TRAFFIC) { ZT_MEMBER(Data, "ZtFwStaisticCurrentData"); }

ZT_DESCRIBE(zt::CTL_FW_RESET_TRAFFIC) { ZT_MEMBER(Type, "FwStaisticType"); }

// The list links are neither registered nor carried.
ZT_DESCRIBE(zt::ZtFwNameStatistic) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(Day, "ZtFwStaisticData");
  ZT_MEMBER(Week, "ZtFwStaisticData");
  ZT_MEMBER(Month, "ZtFwStaisticData");
  ZT_MEMBER(Total, "ZtFwStaisticData");
}

// The default empties the map (its nodes are deleted) and keeps its 64 buckets.
ZT_DESCRIBE(zt::ZtFwAllNameStatistic) { ZT_MEMBER(Data, "FwStatisticNameHash"); }

namespace zt {

void RegisterTrafficRecords(TypeRegistry& registry) {
  RegisterRecords<ZtExclusionAddrArray, CTL_FW_GET_NETADAPTERS, ZtNetAdaptersAndDrivers,
                  CTL_SET_NETADAPTERS, ZtFwRuleCacheItem, CTL_FW_GET_CURRENT_TRAFFIC,
                  CTL_OUT_FW_GET_CURRENT_TRAFFIC, CTL_FW_RESET_TRAFFIC, ZtFwNameStatistic,
                  ZtFwAllNameStatistic>(registry);
}

}  // namespace zt
