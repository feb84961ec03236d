// Sessions: the session list and parameters, terminal sessions and the terminal server, the
// remaining work time, closing and blocking, and the session exclusions.
#pragma once

#include "zt/core/linked_list.h"
#include "zt/records/control/descriptors.h"
#include "zt/records/control/message.h"
#include "zt/records/journal/journal_props.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/user_rights.h"

namespace zt {

#pragma pack(push, 1)

// Starts (CTL_START_TERM_SESS) or stops (CTL_STOP_TERM_SESS) the terminal session of a user at
// a mandatory level.
struct ZtTermSessionUser {
  WCHAR name[32] = {};
  WCHAR domainName[64] = {};
  DWORD mandatLevel = 0;
};
struct CTL_START_TERM_SESS : ZtTermSessionUser {};
struct CTL_STOP_TERM_SESS : ZtTermSessionUser {};

// The mandatory level after a terminal session was stopped.
struct CTLS_OUT_STOP_TERM_SESS {
  DWORD mandatLevel = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_START_TERM_SESS) == 196 && sizeof(CTL_STOP_TERM_SESS) == 196 &&
              offsetof(ZtTermSessionUser, domainName) == 64 &&
              offsetof(ZtTermSessionUser, mandatLevel) == 192);

ZT_MEMBERLESS_RECORD(CTLS_OUT_START_TERM_SESS);
// Shuts the terminal server down.
ZT_MEMBERLESS_RECORD(CTL_SHUTDOWN_TERM_SERV);
ZT_MEMBERLESS_RECORD(CTL_OUT_SHUTDOWN_TERM_SERV);

// The parameters of one logon session in full. A missing `calcPrm` is the constructed one,
// which allows printing.
struct TZtSessionPars {
  ZtAccountInfoFlag accFlag;
  ZtRegUserFlg regFlag;
  ZTUString userDomain;
  ZTUString userName;
  ZTUString accDomain;
  ZTUString accName;
  ZTUString description;
  ZTUString fullName;
  TZtHwUserId hwID;
  TZtSessionID sessionID;
  DWORD dwTermSessionID = 0;
  DWORD logonType = 0;
  ZTUString computer;
  TZtComputedUserParams calcPrm;
  DWORD mandatLevel = 0;
  DWORD mandatMark = 0;
  LARGE_INTEGER logonTime{};
  WireBool prepareLogoff = 0;
  WireBool unknownSession = 0;
  WireBool specialSession = 0;
  WireBool bIsWTSDisconnected = 0;
};

#pragma pack(push, 1)

// One logon session as the session list shows it. All zero when constructed.
struct TZtSessionInfo {
  WCHAR UserName[32] = {};
  WCHAR Domain[64] = {};
  WCHAR AccName[32] = {};
  WCHAR AccDomain[64] = {};
  WCHAR Computer[64] = {};
  DWORD LogonType = 0;
  ZtRegUserFlg flg;
  ZtAccountInfoFlag accFlag;
  TZtSessionID sessionID;
  DWORD dwTermSessionID = 0;
  DWORD mandatLevel = 0;
  DWORD mandatMark = 0;
  LARGE_INTEGER logonTime{};
  WireBool prepareLogoff = 0;
  WireBool unknownSession = 0;
  WireBool specialSession = 0;
  WireBool bIsWTSDisconnected = 0;
};

#pragma pack(pop)

static_assert(sizeof(TZtSessionInfo) == 575 && offsetof(TZtSessionInfo, LogonType) == 512 &&
              offsetof(TZtSessionInfo, flg) == 516 && offsetof(TZtSessionInfo, accFlag) == 519 &&
              offsetof(TZtSessionInfo, sessionID) == 535 &&
              offsetof(TZtSessionInfo, logonTime) == 563 &&
              offsetof(TZtSessionInfo, bIsWTSDisconnected) == 574);

// The session list.
struct CTL_OUT_SESSIONS_LIST {
  ZtListZtNew<TZtSessionInfo> sessionsList;
};

ZT_MEMBERLESS_RECORD(CTL_OUT_TERM_SESSION_ID);
ZT_MEMBERLESS_RECORD(CTL_OUT_TERM_SESSION_DISCONNECTED);

#pragma pack(push, 1)

// The remaining work time of one logon session.
struct ZtSessionWorkTime {
  TZtSessionID sessionID;
  DWORD LogonType = 0;
  ZtRegUserFlg flg;
  ZtAccountInfoFlag accFlag;
  DWORD statusResult = 0;
  DWORD restMins = 0;
};

#pragma pack(pop)

static_assert(sizeof(ZtSessionWorkTime) == 47 && offsetof(ZtSessionWorkTime, accFlag) == 23 &&
              offsetof(ZtSessionWorkTime, statusResult) == 39);

// Asks for the remaining work time of the sessions.
ZT_MEMBERLESS_RECORD(CTLS_GET_SESSIONS_WORK_TIME_LIST);

// The remaining work time of every session (the name is spelled so).
struct CTL_OUT_SESSIONS_WOKR_TIME_LIST {
  ZtListZtNew<ZtSessionWorkTime> sessionWorkTimeList;
};

#pragma pack(push, 1)

// Which criteria of a session exclusion are in force.
struct ZtExclusionSessionFlags {
  WireBool enabled = 0;
  WireBool nameUsed = 0;
  WireBool domainUsed = 0;
  WireBool logonPackageUsed = 0;
  WireBool sidUsed = 0;
  WireBool winVersUsed = 0;
  WireBool logonTypeUsed = 0;
};

#pragma pack(pop)

static_assert(sizeof(ZtExclusionSessionFlags) == 7);

// One session exclusion: its switches, a mask per text criterion, a comment, a Windows
// version and a logon type.
struct ZtExclusionSessionData {
  static constexpr DWORD kDefaultWinVers = 0x60000;

  ZtExclusionSessionFlags flags;
  ZTUString nameMask;
  ZTUString domainMask;
  ZTUString logonPackageMask;
  ZTUString sidMask;
  ZTUString comment;
  DWORD winVers = kDefaultWinVers;
  DWORD logonType = 0;

  ZtExclusionSessionData() noexcept = default;
  ZtExclusionSessionData(const ZtExclusionSessionData& other) noexcept {
    CopyFrom(&other).Ignore();
  }
  ZtExclusionSessionData& operator=(const ZtExclusionSessionData& other) noexcept {
    CopyFrom(&other).Ignore();
    return *this;
  }
  ~ZtExclusionSessionData() = default;

  // The flags, then the five masks and the comment in order, then the version and the logon
  // type. A string that cannot be copied ends the copy with its status: it is left empty,
  // and the members after it keep their values. 0xC000000D without a source.
  [[nodiscard]] Status CopyFrom(const ZtExclusionSessionData* other) noexcept;
};

// A session exclusion as a node of an intrusive list. A copy starts unlinked; destroying a
// node unlinks it.
struct ZtExclusionSessionDataNode : list_node<ZtExclusionSessionDataNode, 0>, HeapAllocated {
  ZtExclusionSessionData sessionData;
};

// The session exclusions as an intrusive list; the list owns its nodes.
struct ZtSessionsExclusions {
  linked_list<ZtExclusionSessionDataNode, 0> exclusionsList;
};

// The session exclusions as a pointer list.
struct CTL_OUT_SESSIONS_EXCLUSION_LIST {
  ZtListZtNew<ZtExclusionSessionData> sessionExclusionsList;
};

#pragma pack(push, 1)

// Asks for the parameters of the session with this logon identifier.
struct CTL_GET_SESSION_PARAMS {
  LUID luid{};
};

#pragma pack(pop)

static_assert(sizeof(CTL_GET_SESSION_PARAMS) == 8);

// Asks for the session list.
ZT_MEMBERLESS_RECORD(CTL_GET_SESSIONS_LIST);

#pragma pack(push, 1)

// Binds a logon session to a terminal-services session number.
struct CTL_SET_TERM_SESSION_ID {
  TZtSessionID luids;
  DWORD dwTermSessionID = 0;
};

// Sets whether the terminal-services session of a logon session is disconnected.
struct CTL_SET_TERM_SESSION_DISCONNECTED {
  TZtSessionID luids;
  WireBool bIsWTSDisconnected = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_SET_TERM_SESSION_ID) == 20 &&
              sizeof(CTL_SET_TERM_SESSION_DISCONNECTED) == 17);

// Adds (CTL_ADD_SESSION_EXCLUSION) or deletes (CTL_DEL_SESSION_EXCLUSION) one exclusion.
struct ZtSessionExclusionRequest {
  ZtExclusionSessionData sessionExclusion;
};
struct CTL_ADD_SESSION_EXCLUSION : ZtSessionExclusionRequest {};
struct CTL_DEL_SESSION_EXCLUSION : ZtSessionExclusionRequest {};

// Replaces one exclusion by another.
struct CTL_EDIT_SESSION_EXCLUSION {
  ZtExclusionSessionData oldSessionExclusion;
  ZtExclusionSessionData newSessionExclusion;
};

// Asks for the session exclusions.
ZT_MEMBERLESS_RECORD(CTL_GET_SESSIONS_EXCLUSION_LIST);

// Asks whether the product's rights are set on a resource; answered with a ZtHaveZtRights.
struct CTL_HAVE_ZEMTAR_RIGHTS {
  TZtDescrId descrId;
};

// Closes a Windows logon session.
struct CTLS_WIN_CLOSESESSION {
  TZtSessionID sessionID;
  ZTUString computerName;
  ZTUString userName;
  DWORD logonType = 0;
};

#pragma pack(push, 1)

// The service's request to block all, for a logon session.
struct CTLS_WIN_BLOCKALL {
  TZtSessionID sessionID;
};

#pragma pack(pop)

static_assert(sizeof(CTLS_WIN_BLOCKALL) == 16);

ZT_RECORD_TYPE(CTL_START_TERM_SESS);
ZT_RECORD_TYPE(CTL_STOP_TERM_SESS);
ZT_RECORD_TYPE(CTLS_OUT_STOP_TERM_SESS);
ZT_RECORD_TYPE(TZtSessionPars);
ZT_RECORD_TYPE(TZtSessionInfo);
ZT_RECORD_TYPE(CTL_OUT_SESSIONS_LIST);
ZT_RECORD_TYPE(ZtSessionWorkTime);
ZT_RECORD_TYPE(CTL_OUT_SESSIONS_WOKR_TIME_LIST);
ZT_RECORD_TYPE(ZtExclusionSessionFlags);
ZT_RECORD_TYPE(ZtExclusionSessionData);
ZT_RECORD_TYPE(ZtExclusionSessionDataNode);
ZT_RECORD_TYPE(ZtSessionsExclusions);
ZT_RECORD_TYPE(CTL_OUT_SESSIONS_EXCLUSION_LIST);
ZT_RECORD_TYPE(CTL_GET_SESSION_PARAMS);
ZT_RECORD_TYPE(CTL_SET_TERM_SESSION_ID);
ZT_RECORD_TYPE(CTL_SET_TERM_SESSION_DISCONNECTED);
ZT_RECORD_TYPE(CTL_ADD_SESSION_EXCLUSION);
ZT_RECORD_TYPE(CTL_DEL_SESSION_EXCLUSION);
ZT_RECORD_TYPE(CTL_EDIT_SESSION_EXCLUSION);
ZT_RECORD_TYPE(CTL_HAVE_ZEMTAR_RIGHTS);
ZT_RECORD_TYPE(CTLS_WIN_CLOSESESSION);
ZT_RECORD_TYPE(CTLS_WIN_BLOCKALL);

// Registers this file's record types in declaration order.
void RegisterSessionRecords(TypeRegistry& registry);

}  // namespace zt
