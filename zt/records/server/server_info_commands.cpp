// Client options, server information and server parameter commands.
#include "zt/records/server/server_info_commands.h"

#include "zt/records/server/command_members.h"

namespace {

// A new information record, cleared, assigned whole.
template <class R, zt::TSSServerInfo R::*kMember>
void ClearedServerInfo(R& record) {
  // The member pointer is a template argument, so each instantiation is a plain function of the
  // record alone and its address can serve as a member's default. Three replies share this body,
  // two through ssInfo and one through grInfo.
  zt::TSSServerInfo info;
  info.Clear();
  // Only the member chosen by kMember is written; in SS_OUT_GET_SERVER_SYS_INFO, ssSysInfo is left
  // as it was.
  record.*kMember = info;
}

}  // namespace

ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_OPTIONS, ClientNameMembers);

ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_OPTIONS) {
  ZT_MEMBER(m_NonExisten, "BOOL");
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(buildNumber, "WORD");
  ZT_MEMBER(updateNumber, "WORD");
  ZT_MEMBER(deactivatedMode, "TZtDeactivatedModeInfo");
  ZT_MEMBER(m_AntivirusStatus, "ZTAntivirusStatus");
}

ZT_DESCRIBE(zt::SS_OUT_GET_SERVER_INFO) {
  ZT_MEMBER(ssInfo, "TSSServerInfo",
            &ClearedServerInfo<zt::SS_OUT_GET_SERVER_INFO, &zt::SS_OUT_GET_SERVER_INFO::ssInfo>);
}

// The lower-case "bool" goes with the one-byte WireBool field, unlike the "BOOL" of m_NonExisten;
// the header asserts that the whole packed record is one byte.
ZT_DESCRIBE(zt::SS_CMD_GET_SERVER_SYS_INFO) { ZT_MEMBER(bGetFullInfo, "bool"); }

ZT_DESCRIBE(zt::SS_OUT_GET_SERVER_SYS_INFO) {
  ZT_MEMBER(ssSysInfo, "ZtSystemInfo");
  ZT_MEMBER(
      ssInfo, "TSSServerInfo",
      &ClearedServerInfo<zt::SS_OUT_GET_SERVER_SYS_INFO, &zt::SS_OUT_GET_SERVER_SYS_INFO::ssInfo>);
}

ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_INFO, GroupNameMembers);

ZT_DESCRIBE(zt::SS_OUT_GET_GROUP_INFO) {
  ZT_MEMBER(grInfo, "TSSServerInfo",
            &ClearedServerInfo<zt::SS_OUT_GET_GROUP_INFO, &zt::SS_OUT_GET_GROUP_INFO::grInfo>);
}

ZT_DESCRIBE(zt::SS_CMD_SET_SERVER_PARAMS) { ZT_MEMBER(ssParams, "TSSSecServerParams"); }

namespace zt {

// SS_CMD_GET_SERVER_INFO is registered without a description above, because the header declares it
// with ZT_MEMBERLESS_RECORD.
void RegisterServerInfoCommandRecords(TypeRegistry& registry) {
  RegisterRecords<SS_CMD_GET_CLIENT_OPTIONS, SS_OUT_GET_CLIENT_OPTIONS, SS_CMD_GET_SERVER_INFO,
                  SS_OUT_GET_SERVER_INFO, SS_CMD_GET_SERVER_SYS_INFO, SS_OUT_GET_SERVER_SYS_INFO,
                  SS_CMD_GET_GROUP_INFO, SS_OUT_GET_GROUP_INFO, SS_CMD_SET_SERVER_PARAMS>(registry);
}

}  // namespace zt
