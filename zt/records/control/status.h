// Status, version and per-user message queue of the product, and the last-window-show time.
#pragma once

#include "zt/records/control/message.h"

namespace zt {

// A notice shown to a user as a balloon tooltip.
struct ZtBalloonTooltip {
  NTSTATUS status = 0;
  DWORD winError = 0;
  ZTUString message;
  WCHAR connectedDriveLetter = 0;
};

// The installed components, one bit each; it travels as its 4 bytes.
using ComponentsMap = DWORD;

#pragma pack(push, 1)

// The status of the product on one computer.
struct ZtStatusInfo {
  WORD ztVers = 0;
  DWORD build = 0;
  DWORD update = 0;
  WireBool secVers = 0;
  uint8_t reserved11 = 0;  // not registered
  WireBool dbg = 0;
  WireBool x64 = 0;
  DWORD WinVersion = 0;
  WireBool vistaOrGreater = 0;
  WireBool thisIsSS = 0;
  WireBool inSecDom = 0;
  WireBool learnMode = 0;
  WireBool firstStart = 0;
  WireBool uninstall = 0;
  WireBool trustLoader = 0;
  uint8_t reserved25 = 0;  // not registered
  ComponentsMap componentsMap = 0;
  DWORD machineState = 0;
  WCHAR compName[65] = {};    // zero-terminated, at most 64 characters
  WCHAR domainName[65] = {};  // zero-terminated, at most 64 characters
};

#pragma pack(pop)

static_assert(sizeof(ZtStatusInfo) == 294 && offsetof(ZtStatusInfo, dbg) == 12 &&
              offsetof(ZtStatusInfo, WinVersion) == 14 &&
              offsetof(ZtStatusInfo, componentsMap) == 26 &&
              offsetof(ZtStatusInfo, compName) == 34 && offsetof(ZtStatusInfo, domainName) == 164);

// The product's current version with its date and the texts for the update administrator.
struct ZtCurrentVersionInfo {
  WORD major = 0;
  WORD minor = 0;
  WORD build = 0;
  WORD update = 0;
  ZTUString date;
  ZTUString updAdminOkMsg;
  ZTUString updAdminOldMsg;
};

// Queues a balloon tooltip for one user (domain and name), for every user, or broadcasts it.
struct CTL_PUSH_MESSAGE {
  ZTUString domain;
  ZTUString name;
  ZtBalloonTooltip balloonTooltip;
  WireBool forEveryone = 0;
  WireBool broadcast = 0;
};

// Takes the next queued message for the caller.
ZT_MEMBERLESS_RECORD(CTL_POP_MESSAGE);
// Ends a wait for queued messages.
ZT_MEMBERLESS_RECORD(CTL_STOP_WAIT_FOR_MESSAGES);
// Asks for the status of the product (a ZtStatusInfo).
ZT_MEMBERLESS_RECORD(CTL_GET_STATUS_INFO);
// Asks for the version of the operating system the driver runs on.
ZT_MEMBERLESS_RECORD(CTL_RTL_GET_VERSION_INFO);

// The operating-system version, as the kernel reports it.
struct CTL_OUT_RTL_GET_VERSION_INFO {
  ULONG m_dwMajorVersion = 0;
  ULONG m_dwMinorVersion = 0;
  ULONG m_dwBuildNumber = 0;
  ULONG m_dwPlatformId = 0;
  ZTUString m_szCSDVersion;
};

// Asks for the time a window was last shown.
ZT_MEMBERLESS_RECORD(CLT_GET_LASTWINDOWSHOW);

// The time a window was last shown, in seconds since 1970 UTC (signed).
struct ZtLastWindowShow {
  int64_t lastWindowShow = 0;
};
struct CLT_OUT_LASTWINDOWSHOW : ZtLastWindowShow {};
struct CLT_SET_LASTWINDOWSHOW : ZtLastWindowShow {};
static_assert(sizeof(CLT_OUT_LASTWINDOWSHOW) == 8 && sizeof(CLT_SET_LASTWINDOWSHOW) == 8);

ZT_RECORD_TYPE(ZtBalloonTooltip);
ZT_RECORD_TYPE(ZtStatusInfo);
ZT_RECORD_TYPE(ZtCurrentVersionInfo);
ZT_RECORD_TYPE(CTL_PUSH_MESSAGE);
ZT_RECORD_TYPE(CTL_OUT_RTL_GET_VERSION_INFO);
ZT_RECORD_TYPE(CLT_OUT_LASTWINDOWSHOW);
ZT_RECORD_TYPE(CLT_SET_LASTWINDOWSHOW);

// Registers this file's record types in declaration order.
void RegisterStatusRecords(TypeRegistry& registry);

}  // namespace zt
