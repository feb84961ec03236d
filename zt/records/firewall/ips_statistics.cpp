// IPS statistics: statistic entries, the per-user application-control statistics as an
// array and as a 64-bucket map, the antivirus state, the statistic messages of the filter
// driver and the security server, and the statistics a client sends.
#include "zt/records/firewall/ips_statistics.h"

#include "zt/serializer/members/builder.h"

// These are the element types of the ZtArray members below, apart from ZTUString, which `users`
// also holds but which is not instanced here.
ZT_ARRAY_INSTANCE(zt::IpsStatisticData);
ZT_ARRAY_INSTANCE(zt::ZtIpsAllRuleStatistic);
ZT_ARRAY_INSTANCE(zt::ZtIpsAppControlStaisticData);
ZT_ARRAY_INSTANCE(zt::ZtIpsUserAppControlStatistic);

// The list links are neither registered nor carried.
ZT_DESCRIBE(zt::IpsStatisticData) {
  // The second argument is the declared type name, not the C++ one: the counters are uint32_t in
  // the struct.
  ZT_MEMBER(Desc, "ZTUString");
  ZT_MEMBER(Day, "unsigned int");
  ZT_MEMBER(Week, "unsigned int");
  ZT_MEMBER(Month, "unsigned int");
  ZT_MEMBER(Total, "unsigned int");
}

// Declared type text is hashed as written, so adding blanks inside the brackets would change the
// hash.
ZT_DESCRIBE(zt::ZtIpsAllRuleStatistic) { ZT_MEMBER(Data, "ZtArray<IpsStatisticData>"); }

ZT_DESCRIBE(zt::CTL_GET_IPS_STATISTIC) { ZT_MEMBER(Type, "IPS_STATISTIC::Type"); }

ZT_DESCRIBE(zt::CTL_RESET_IPS_STATISTIC) { ZT_MEMBER(Type, "IPS_STATISTIC::Type"); }

ZT_DESCRIBE(zt::CTL_ADD_IPS_STATISTIC) {
  ZT_MEMBER(Type, "IPS_STATISTIC::Type");
  ZT_MEMBER(Desc, "ZTUString");
}

// The registered default repeats the struct's own initial value of 0xFFFF. Change both together,
// or a new message and a defaulted one will differ.
ZT_DESCRIBE(zt::CTL_ADD_IPS_APP_CONTROL_STATISTIC) { ZT_MEMBER(Type, "APP_CONTROL::Type", 0xFFFF); }

ZT_DESCRIBE(zt::ZTAntivirusStatus) {
  // BOOL is the four-byte Windows type, unlike the WireBool members that other records declare as
  // "bool".
  ZT_MEMBER(m_bReliability, "BOOL");
  ZT_MEMBER(m_bIsKES, "BOOL");
  ZT_MEMBER(m_Name, "ZTUString");
  ZT_MEMBER(m_OnScanningEnabled, "BOOL");
  ZT_MEMBER(m_BaseStatus, "ZTAntivirusBasesStatus");
}

// The message has no members; the cast only marks the describer's parameter as used.
ZT_DESCRIBE(zt::CTL_IPS_GET_USERS_APP_CONTROL_STATISTIC) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_OUT_IPS_GET_USERS_APP_CONTROL_STATISTIC) {
  ZT_MEMBER(users, "ZtArray<ZTUString>");
}

ZT_DESCRIBE(zt::CTL_IPS_GET_USER_APP_CONTROL_STATISTIC) { ZT_MEMBER(user, "ZTUString"); }

// The list links are neither registered nor carried; the statistics travel as raw blocks.
ZT_DESCRIBE(zt::ZtIpsUserAppControlStatistic) {
  ZT_MEMBER(user, "ZTUString");
  // Each element is 40 opaque bytes, so three statistics hold 120 bytes and no field inside them
  // is described. Keep the type's spelling, since this text is hashed.
  ZT_MEMBER(AppControlStatistic, "ZtArray<ZtIpsAppControlStaisticData>");
}

ZT_DESCRIBE(zt::ZtIpsAllUserAppControlStatistic) {
  ZT_MEMBER(IpsUsersAppControlStatistic, "ZtArray<ZtIpsUserAppControlStatistic>");
}

// The default empties the map (its nodes are deleted) and keeps its 64 buckets.
ZT_DESCRIBE(zt::ZtIpsAllUserAppControlStatisticHash) {
  // Declared by its alias, so the bucket count is not in the text: changing 64 in the header would
  // leave this declaration the same.
  ZT_MEMBER(Data, "IpsStatisticUserAppControlHash");
}

ZT_DESCRIBE(zt::SS_CMD_GET_IPS_STATISTIC) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(Mode, "IpsStaisticMode");
  ZT_MEMBER(Type, "IPS_STATISTIC::Type");
}

ZT_DESCRIBE(zt::SS_CMD_GET_IPS_USERSAPPCONTROL_STATISTIC) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(Mode, "IpsStaisticMode");
}

ZT_DESCRIBE(zt::SS_CMD_GET_IPS_USERAPPCONTROL_STATISTIC) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(Mode, "IpsStaisticMode");
  ZT_MEMBER(User, "ZTUString");
}

ZT_DESCRIBE(zt::TZtNetIpsSendStatistic) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(clientNameWithDomain, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  // Nested arrays: each element is a set with its own `Data`, so two sets of three entries carry
  // six entries.
  ZT_MEMBER(IpsStatistic, "ZtArray<ZtIpsAllRuleStatistic>");
  ZT_MEMBER(m_AntivirusStatus, "ZTAntivirusStatus");
  // This is the array form of the per-user statistics, not the bucket map.
  ZT_MEMBER(IpsAllUserAppControlStatistic, "ZtIpsAllUserAppControlStatistic");
}

ZT_DESCRIBE(zt::TZtNetIpsTestStatistic) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(clientNameWithDomain, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  // Takes the place of the statistics in TZtNetIpsSendStatistic; the three members before it are
  // the same. Nothing here computes it.
  ZT_MEMBER(crc32, "DWORD");
}

ZT_DESCRIBE(zt::CTLS_SS_APP_IPS_NOTIFICATION) {
  // Same 0xFFFF default as in CTL_ADD_IPS_APP_CONTROL_STATISTIC, again matching the struct's
  // initial value.
  ZT_MEMBER(type, "APP_CONTROL::Type", 0xFFFF);
  ZT_MEMBER(user, "ZTUString");
  ZT_MEMBER(log, "EventViewerLog");
}

namespace zt {

void RegisterIpsStatisticRecords(TypeRegistry& registry) {
  // Records come before those that contain them, such as ZTAntivirusStatus before
  // TZtNetIpsSendStatistic. ZtIpsAppControlStaisticData is absent because it travels as raw bytes
  // and has no description.
  RegisterRecords<IpsStatisticData, ZtIpsAllRuleStatistic, CTL_GET_IPS_STATISTIC,
                  CTL_RESET_IPS_STATISTIC, CTL_ADD_IPS_STATISTIC, CTL_ADD_IPS_APP_CONTROL_STATISTIC,
                  ZTAntivirusStatus, CTL_IPS_GET_USERS_APP_CONTROL_STATISTIC,
                  CTL_OUT_IPS_GET_USERS_APP_CONTROL_STATISTIC,
                  CTL_IPS_GET_USER_APP_CONTROL_STATISTIC, ZtIpsUserAppControlStatistic,
                  ZtIpsAllUserAppControlStatistic, ZtIpsAllUserAppControlStatisticHash,
                  SS_CMD_GET_IPS_STATISTIC, SS_CMD_GET_IPS_USERSAPPCONTROL_STATISTIC,
                  SS_CMD_GET_IPS_USERAPPCONTROL_STATISTIC, TZtNetIpsSendStatistic,
                  TZtNetIpsTestStatistic, CTLS_SS_APP_IPS_NOTIFICATION>(registry);
}

}  // namespace zt
