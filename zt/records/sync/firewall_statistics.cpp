// Firewall traffic statistics of a client (totals and per-name counters), the snapshot that
// keeps them together, the commands that ask for them, and the domain-node name.
#include "zt/records/sync/firewall_statistics.h"

#include "zt/serializer/members/builder.h"

// Describes firewall traffic replies, the requests for them and two small device and domain
// records. The three replies, totals, processes and users, are records in their own right and are
// nested whole in the saved snapshot, which the sent record in turn wraps with the computer's
// names and addresses. A change to a reply therefore reaches both.
ZT_DESCRIBE(zt::ZtRemDevicesDescr) { ZT_MEMBER(list, "ZtListZtNew<TZtRemDeviceDescr>"); }

ZT_DESCRIBE(zt::ZtDmnNodeInfo) {
  // The defaults 1 and 4 repeat the header's initialisers, so a constructed node and a defaulted
  // one agree; change them in both places.
  ZT_MEMBER(source, "TSSComponent", 1);
  ZT_MEMBER(type, "TSSOperationObjectType", 4);
  ZT_MEMBER(name, "ZTUString");
}

// The request has no members; the cast only marks the otherwise unused parameter as used.
ZT_DESCRIBE(zt::CTL_FW_GET_TOTAL_TRAFFIC) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_OUT_FW_GET_TOTAL_TRAFFIC) {
  // Four equal blocks of 16 bytes make up the 64 that the header asserts, so another period breaks
  // that check.
  ZT_MEMBER(Day, "ZtFwStaisticData");
  ZT_MEMBER(Week, "ZtFwStaisticData");
  ZT_MEMBER(Month, "ZtFwStaisticData");
  ZT_MEMBER(Total, "ZtFwStaisticData");
}

ZT_DESCRIBE(zt::CTL_FW_GET_PROCESSS_STATISTIC) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_OUT_FW_GET_PROCESSS_STATISTIC) {
  ZT_MEMBER(Statistic, "ZtArray<ZtFwNameStatistic>");
}

ZT_DESCRIBE(zt::CTL_FW_GET_USERS_STATISTIC) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_OUT_FW_GET_USERS_STATISTIC) {
  // Same shape as the process reply, but a separate type, which keeps the two apart in the
  // registry.
  ZT_MEMBER(Statistic, "ZtArray<ZtFwNameStatistic>");
}

ZT_DESCRIBE(zt::TZtNetFwSaveStatistic) {
  ZT_MEMBER(Total, "CTL_OUT_FW_GET_TOTAL_TRAFFIC");
  ZT_MEMBER(Process, "CTL_OUT_FW_GET_PROCESSS_STATISTIC");
  ZT_MEMBER(Users, "CTL_OUT_FW_GET_USERS_STATISTIC");
}

ZT_DESCRIBE(zt::TZtNetFwSendStatistic) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(clientNameWithDomain, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(Data, "TZtNetFwSaveStatistic");
}

ZT_DESCRIBE(zt::SS_CMD_GET_TOTAL_STATISTIC) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(Mode, "FwStaisticMode");
}

ZT_DESCRIBE(zt::SS_CMD_GET_PROCESSS_STATISTIC) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(Mode, "FwStaisticMode");
}

ZT_DESCRIBE(zt::SS_CMD_GET_USERS_STATISTIC) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(Mode, "FwStaisticMode");
}

namespace zt {

void RegisterFirewallStatisticRecords(TypeRegistry& registry) {
  RegisterRecords<
      ZtRemDevicesDescr, ZtDmnNodeInfo, CTL_FW_GET_TOTAL_TRAFFIC, CTL_OUT_FW_GET_TOTAL_TRAFFIC,
      CTL_FW_GET_PROCESSS_STATISTIC, CTL_OUT_FW_GET_PROCESSS_STATISTIC, CTL_FW_GET_USERS_STATISTIC,
      CTL_OUT_FW_GET_USERS_STATISTIC, TZtNetFwSaveStatistic, TZtNetFwSendStatistic,
      SS_CMD_GET_TOTAL_STATISTIC, SS_CMD_GET_PROCESSS_STATISTIC, SS_CMD_GET_USERS_STATISTIC>(
      registry);
}

}  // namespace zt
