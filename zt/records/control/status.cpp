// Status, version and per-user message queue of the product, and the last-window-show time.
#include "zt/records/control/status.h"

#include "zt/serializer/members/builder.h"

// Ties the fields of the status, version, message and last-window-show records to the type names
// they are described under, then hands the record types to a registry. Each description lists
// fields under their C++ names, so renaming one in the header also changes it here.
// RegisterStatusRecords also takes the five memberless requests, which need no description.
ZT_DESCRIBE(zt::ZtBalloonTooltip) {
  ZT_MEMBER(status, "NTSTATUS");
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(message, "ZTUString");
  ZT_MEMBER(connectedDriveLetter, "WCHAR");
}

// The padding bytes reserved11 (offset 11) and reserved25 (offset 25) are left out on purpose, so
// this list is shorter than the struct. The two names are arrays of 65 characters but are
// described by their element type, WCHAR.
ZT_DESCRIBE(zt::ZtStatusInfo) {
  ZT_MEMBER(ztVers, "WORD");
  ZT_MEMBER(build, "DWORD");
  ZT_MEMBER(update, "DWORD");
  ZT_MEMBER(secVers, "bool");
  ZT_MEMBER(dbg, "bool");
  ZT_MEMBER(x64, "bool");
  ZT_MEMBER(WinVersion, "DWORD");
  ZT_MEMBER(vistaOrGreater, "bool");
  ZT_MEMBER(thisIsSS, "bool");
  ZT_MEMBER(inSecDom, "bool");
  ZT_MEMBER(learnMode, "bool");
  ZT_MEMBER(firstStart, "bool");
  ZT_MEMBER(uninstall, "bool");
  ZT_MEMBER(trustLoader, "bool");
  ZT_MEMBER(componentsMap, "ComponentsMap");
  ZT_MEMBER(machineState, "DWORD");
  ZT_MEMBER(compName, "WCHAR");
  ZT_MEMBER(domainName, "WCHAR");
}

ZT_DESCRIBE(zt::ZtCurrentVersionInfo) {
  ZT_MEMBER(major, "WORD");
  ZT_MEMBER(minor, "WORD");
  ZT_MEMBER(build, "WORD");
  ZT_MEMBER(update, "WORD");
  ZT_MEMBER(date, "ZTUString");
  ZT_MEMBER(updAdminOkMsg, "ZTUString");
  ZT_MEMBER(updAdminOldMsg, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_PUSH_MESSAGE) {
  ZT_MEMBER(domain, "ZTUString");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(balloonTooltip, "ZtBalloonTooltip");
  ZT_MEMBER(forEveryone, "bool");
  ZT_MEMBER(broadcast, "bool");
}

ZT_DESCRIBE(zt::CTL_OUT_RTL_GET_VERSION_INFO) {
  ZT_MEMBER(m_dwMajorVersion, "ULONG");
  ZT_MEMBER(m_dwMinorVersion, "ULONG");
  ZT_MEMBER(m_dwBuildNumber, "ULONG");
  ZT_MEMBER(m_dwPlatformId, "ULONG");
  ZT_MEMBER(m_szCSDVersion, "ZTUString");
}

// Both records inherit their one field from ZtLastWindowShow, so one shared list serves the reply
// and the setter and keeps them alike.
ZT_SHARED_MEMBERS(LastWindowShow) { ZT_MEMBER(lastWindowShow, "__time64_t"); }
ZT_DESCRIBE_WITH(zt::CLT_OUT_LASTWINDOWSHOW, LastWindowShow);
ZT_DESCRIBE_WITH(zt::CLT_SET_LASTWINDOWSHOW, LastWindowShow);

namespace zt {

// A new record type has to be added to this list as well as described above, at the place its
// declaration has in the header.
void RegisterStatusRecords(TypeRegistry& registry) {
  RegisterRecords<ZtBalloonTooltip, ZtStatusInfo, ZtCurrentVersionInfo, CTL_PUSH_MESSAGE,
                  CTL_POP_MESSAGE, CTL_STOP_WAIT_FOR_MESSAGES, CTL_GET_STATUS_INFO,
                  CTL_RTL_GET_VERSION_INFO, CTL_OUT_RTL_GET_VERSION_INFO, CLT_GET_LASTWINDOWSHOW,
                  CLT_OUT_LASTWINDOWSHOW, CLT_SET_LASTWINDOWSHOW>(registry);
}

}  // namespace zt
