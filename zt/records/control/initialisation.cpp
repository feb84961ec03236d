// Initialisation of the driver, machine state, configuration, system information and reboot.
#include "zt/records/control/initialisation.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies system information with a status, and ties the members of the initialisation,
// configuration and reboot records to their type names before those types enter the registry. The
// copy constructor and the assignment of ZtSystemInfo both run through CopyFrom and drop its
// status, so code that must know of a failed copy calls CopyFrom itself. Padding and reserved
// bytes appear in no member list.
Status ZtSystemInfo::CopyFrom(const ZtSystemInfo& other) noexcept {
  // A self-copy ends here, before any string is assigned from itself.
  if (&other == this) return kStatusOk;
  valid = other.valid;
  statusInfo = other.statusInfo;
  std::memcpy(reserved, other.reserved, sizeof(reserved));
  // A failure leaves a mix of old and new. If productFullName fails, the flags and both DNS names
  // are already the new ones, while buildDate, winVers, the paths and the session count are still
  // the old ones.
  ZT_TRY(compNameDNS.Assign(&other.compNameDNS));
  ZT_TRY(domainNameDNS.Assign(&other.domainNameDNS));
  ZT_TRY(productFullName.Assign(&other.productFullName));
  ZT_TRY(buildDate.Assign(&other.buildDate));
  winVers = other.winVers;
  ZT_TRY(winPath.Assign(&other.winPath));
  ZT_TRY(sysPath.Assign(&other.sysPath));
  ZT_TRY(ztPath.Assign(&other.ztPath));
  terminalSesssionsCnt = other.terminalSesssionsCnt;
  return kStatusOk;
}

}  // namespace zt

ZT_DESCRIBE(zt::ZtSystemInfo) {
  ZT_MEMBER(valid, "bool");
  ZT_MEMBER(statusInfo, "ZtStatusInfo");
  ZT_MEMBER(compNameDNS, "ZTUString");
  ZT_MEMBER(domainNameDNS, "ZTUString");
  ZT_MEMBER(productFullName, "ZTUString");
  ZT_MEMBER(buildDate, "ZTUString");
  ZT_MEMBER(winVers, "OSVERSIONINFOEXW");
  ZT_MEMBER(winPath, "ZTUPath");
  ZT_MEMBER(sysPath, "ZTUString");
  ZT_MEMBER(ztPath, "ZTUString");
  ZT_MEMBER(terminalSesssionsCnt, "DWORD");
}

ZT_DESCRIBE(zt::TZtRebootInfo) {
  ZT_MEMBER(uFlags, "UINT");
  ZT_MEMBER(dwReason, "DWORD");
  ZT_MEMBER(dwTimeout, "DWORD");
  // The type name is that of one element. The 244 characters take 488 bytes after the 12 bytes of
  // numbers, which makes the 500 bytes of the record.
  ZT_MEMBER(szMessage, "WCHAR");
}

// Names 25 flags for a 26-byte struct: the byte at offset 24, between SetupFirewall (23) and
// bSetupIPS (25), is left out.
ZT_DESCRIBE(zt::ZtConfigFileParams) {
  ZT_MEMBER(users, "bool");
  ZT_MEMBER(onlyLocalUsers, "bool");
  ZT_MEMBER(groups, "bool");
  ZT_MEMBER(sessionsExclusions, "bool");
  ZT_MEMBER(userRights, "bool");
  ZT_MEMBER(fsAccessLocal, "bool");
  ZT_MEMBER(fsAccessRemove, "bool");
  ZT_MEMBER(fsAccessNet, "bool");
  ZT_MEMBER(fsAccessGlobal, "bool");
  ZT_MEMBER(polLogon, "bool");
  ZT_MEMBER(polAudit, "bool");
  ZT_MEMBER(polClearing, "bool");
  ZT_MEMBER(polIntegrity, "bool");
  ZT_MEMBER(polAccessKeys, "bool");
  ZT_MEMBER(polAdditPwds, "bool");
  ZT_MEMBER(polMandatNames, "bool");
  ZT_MEMBER(polMandatMarks, "bool");
  ZT_MEMBER(polBlockedExt, "bool");
  ZT_MEMBER(polIsolatedProcesses, "bool");
  ZT_MEMBER(polRmvKeys, "bool");
  ZT_MEMBER(polAccessDevices, "bool");
  ZT_MEMBER(polDeactivateMode, "bool");
  ZT_MEMBER(remDevDescription, "bool");
  ZT_MEMBER(SetupFirewall, "bool");
  ZT_MEMBER(bSetupIPS, "bool");
}

ZT_DESCRIBE(zt::ZtMachineState) {
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(winVersion, "DWORD");
  ZT_MEMBER(machineState, "DWORD");
  ZT_MEMBER(compName, "WCHAR");
  ZT_MEMBER(compNameDNS, "WCHAR");
  ZT_MEMBER(domainName, "WCHAR");
  ZT_MEMBER(domainNameDNS, "WCHAR");
}

ZT_DESCRIBE(zt::ZtInitializeOutParams) {
  ZT_MEMBER(firstStrat, "bool");
  ZT_MEMBER(inSecDom, "bool");
  ZT_MEMBER(secServer, "WCHAR");
  // Declared as a secret, unlike the server name beside it; the struct's destructor wipes the same
  // array.
  ZT_SECRET_FIELD(secServKey, "WCHAR");
  ZT_MEMBER(fileConf, "WCHAR");
}

ZT_DESCRIBE(zt::CTL_OUT_INITIALIZE) {
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(initOutParams, "ZtInitializeOutParams");
}

ZT_DESCRIBE(zt::CTL_OUT_ZPSSHELL) { ZT_MEMBER(ztShellIsAvtive, "bool"); }
ZT_DESCRIBE(zt::CTLS_OUT_WIN_REBOOT) { ZT_MEMBER(winError, "DWORD"); }
ZT_DESCRIBE(zt::CTL_SET_ZPSSHELL) { ZT_MEMBER(ztShellActive, "bool"); }
ZT_DESCRIBE(zt::CTLS_WIN_REBOOT) { ZT_MEMBER(rebootInfo, "TZtRebootInfo"); }

ZT_DESCRIBE(zt::CTLS_SAVE_CONFIG) {
  ZT_MEMBER(saveDefault, "bool");
  ZT_MEMBER(filePath, "ZTUPath");
  ZT_MEMBER(configParams, "ZtConfigFileParams");
}

ZT_DESCRIBE(zt::CTL_UNINSTALL) { ZT_MEMBER(flag, "DWORD"); }

ZT_DESCRIBE(zt::CTL_INITIALIZE) {
  // The 1 stands in for a flag that is missing from the input, whereas a constructed record starts
  // at 0. Code that fills machineState by hand therefore has to set the flag too.
  ZT_MEMBER(machineStateIsValid, "bool", 1);
  ZT_MEMBER(machineState, "ZtMachineState");
}

namespace zt {

void RegisterInitialisationRecords(TypeRegistry& registry) {
  // Nested records stand before the messages that hold them, as ZtMachineState before
  // CTL_INITIALIZE.
  RegisterRecords<ZtSystemInfo, TZtRebootInfo, ZtConfigFileParams, ZtMachineState,
                  ZtInitializeOutParams, CTL_OUT_INITIALIZE, CTL_OUT_ZPSSHELL, CTLS_OUT_WIN_REBOOT,
                  CTL_GET_ZPSSHELL, CTL_SET_ZPSSHELL, CTLS_GET_SYSTEM_INFO, CTLS_WIN_REBOOT,
                  CTLS_SAVE_CONFIG, CTL_UNINSTALL, CTL_SET_DEFAULT, CTL_INITIALIZE>(registry);
}

}  // namespace zt
