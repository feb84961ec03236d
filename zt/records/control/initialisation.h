// Initialisation of the driver, machine state, configuration, system information and reboot.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/control/status.h"

namespace zt {

// The system information of one computer. Copies stop at the first string that cannot be
// copied.
struct ZtSystemInfo {
  WireBool valid = 0;
  ZtStatusInfo statusInfo;
  uint8_t reserved[20] = {};  // not registered
  ZTUString compNameDNS;
  ZTUString domainNameDNS;
  ZTUString productFullName;
  ZTUString buildDate;
  OSVERSIONINFOEXW winVers{};  // travels as its 284 bytes
  ZTUPath winPath;
  ZTUString sysPath;
  ZTUString ztPath;
  DWORD terminalSesssionsCnt = 0;

  ZtSystemInfo() = default;
  ZtSystemInfo(const ZtSystemInfo& other) noexcept { CopyFrom(other).Ignore(); }
  ZtSystemInfo& operator=(const ZtSystemInfo& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~ZtSystemInfo() = default;

  // Copies in member order; the first string that cannot be copied ends the copy with its
  // status (it is left empty, the members after it keep their values).
  [[nodiscard]] Status CopyFrom(const ZtSystemInfo& other) noexcept;
};

#pragma pack(push, 1)

// The parameters of a reboot of the computer.
struct TZtRebootInfo {
  UINT uFlags = 0;
  DWORD dwReason = 0;
  DWORD dwTimeout = 0;
  WCHAR szMessage[244] = {};  // zero-terminated, at most 243 characters
};

// The parts of the configuration a saved configuration file holds, one flag each.
struct ZtConfigFileParams {
  WireBool users = 0;
  WireBool onlyLocalUsers = 0;
  WireBool groups = 0;
  WireBool sessionsExclusions = 0;
  WireBool userRights = 0;
  WireBool fsAccessLocal = 0;
  WireBool fsAccessRemove = 0;
  WireBool fsAccessNet = 0;
  WireBool fsAccessGlobal = 0;
  WireBool polLogon = 0;
  WireBool polAudit = 0;
  WireBool polClearing = 0;
  WireBool polIntegrity = 0;
  WireBool polAccessKeys = 0;
  WireBool polAdditPwds = 0;
  WireBool polMandatNames = 0;
  WireBool polMandatMarks = 0;
  WireBool polBlockedExt = 0;
  WireBool polIsolatedProcesses = 0;
  WireBool polRmvKeys = 0;
  WireBool polAccessDevices = 0;
  WireBool polDeactivateMode = 0;
  WireBool remDevDescription = 0;
  WireBool SetupFirewall = 0;
  uint8_t reserved24 = 0;  // not registered
  WireBool bSetupIPS = 0;
};

// The computer as the initialising component sees it.
struct ZtMachineState {
  WORD ztVersion = 0;
  DWORD winVersion = 0;
  DWORD machineState = 0;
  WCHAR compName[65] = {};
  WCHAR compNameDNS[256] = {};
  WCHAR domainName[65] = {};
  WCHAR domainNameDNS[256] = {};
};

// What initialisation reports: first start, security-domain membership, the security server
// and its key, and the configuration file. The key is wiped when the record goes.
struct ZtInitializeOutParams {
  WireBool firstStrat = 0;
  WireBool inSecDom = 0;
  uint8_t reserved[4] = {};  // not registered
  WCHAR secServer[256] = {};
  WCHAR secServKey[32] = {};  // at most 31 characters
  WCHAR fileConf[260] = {};

  ZtInitializeOutParams() noexcept = default;
  ZtInitializeOutParams(const ZtInitializeOutParams&) noexcept = default;
  ZtInitializeOutParams& operator=(const ZtInitializeOutParams&) noexcept = default;
  ~ZtInitializeOutParams() { internal::WipeBytes(secServKey, sizeof(secServKey)); }
};

struct CTL_OUT_INITIALIZE {
  WORD ztVersion = 0;
  ZtInitializeOutParams initOutParams;
};

// Whether the ZPS shell is active.
struct CTL_OUT_ZPSSHELL {
  WireBool ztShellIsAvtive = 0;
};

// The Windows error code a reboot produced.
struct CTLS_OUT_WIN_REBOOT {
  DWORD winError = 0;
};

// Switches the ZPS shell on or off.
struct CTL_SET_ZPSSHELL {
  WireBool ztShellActive = 0;
};

// Asks the service to reboot the computer.
struct CTLS_WIN_REBOOT {
  TZtRebootInfo rebootInfo;
};

// Announces the removal of the product.
struct CTL_UNINSTALL {
  DWORD flag = 0;
};

// Initialises the driver with the state of the computer. Constructed, the state is not
// marked valid; read without the flag or reset by name, it is.
struct CTL_INITIALIZE {
  WireBool machineStateIsValid = 0;
  ZtMachineState machineState;
};

#pragma pack(pop)

static_assert(sizeof(TZtRebootInfo) == 500 && offsetof(TZtRebootInfo, szMessage) == 12);
static_assert(sizeof(ZtConfigFileParams) == 26 &&
              offsetof(ZtConfigFileParams, SetupFirewall) == 23 &&
              offsetof(ZtConfigFileParams, bSetupIPS) == 25);
static_assert(sizeof(ZtMachineState) == 1294 && offsetof(ZtMachineState, compName) == 10 &&
              offsetof(ZtMachineState, compNameDNS) == 140 &&
              offsetof(ZtMachineState, domainName) == 652 &&
              offsetof(ZtMachineState, domainNameDNS) == 782);
static_assert(sizeof(ZtInitializeOutParams) == 1102 &&
              offsetof(ZtInitializeOutParams, secServer) == 6 &&
              offsetof(ZtInitializeOutParams, secServKey) == 518 &&
              offsetof(ZtInitializeOutParams, fileConf) == 582);
static_assert(sizeof(CTL_OUT_INITIALIZE) == 1104 &&
              offsetof(CTL_OUT_INITIALIZE, initOutParams) == 2);
static_assert(sizeof(CTL_OUT_ZPSSHELL) == 1 && sizeof(CTLS_OUT_WIN_REBOOT) == 4 &&
              sizeof(CTL_SET_ZPSSHELL) == 1 && sizeof(CTLS_WIN_REBOOT) == 500 &&
              sizeof(CTL_UNINSTALL) == 4);
static_assert(sizeof(CTL_INITIALIZE) == 1295 && offsetof(CTL_INITIALIZE, machineState) == 1);

// Asks whether the ZPS shell is active.
ZT_MEMBERLESS_RECORD(CTL_GET_ZPSSHELL);
// Asks the service for the system information (a ZtSystemInfo).
ZT_MEMBERLESS_RECORD(CTLS_GET_SYSTEM_INFO);

// Asks the service to save the configuration parts named by configParams into filePath, or
// as the default configuration.
struct CTLS_SAVE_CONFIG {
  WireBool saveDefault = 0;
  ZTUPath filePath;
  ZtConfigFileParams configParams;
};

// Resets the driver's settings to their defaults.
ZT_MEMBERLESS_RECORD(CTL_SET_DEFAULT);

ZT_RECORD_TYPE(ZtSystemInfo);
ZT_RECORD_TYPE(TZtRebootInfo);
ZT_RECORD_TYPE(ZtConfigFileParams);
ZT_RECORD_TYPE(ZtMachineState);
ZT_RECORD_TYPE(ZtInitializeOutParams);
ZT_RECORD_TYPE(CTL_OUT_INITIALIZE);
ZT_RECORD_TYPE(CTL_OUT_ZPSSHELL);
ZT_RECORD_TYPE(CTLS_OUT_WIN_REBOOT);
ZT_RECORD_TYPE(CTL_SET_ZPSSHELL);
ZT_RECORD_TYPE(CTLS_WIN_REBOOT);
ZT_RECORD_TYPE(CTLS_SAVE_CONFIG);
ZT_RECORD_TYPE(CTL_UNINSTALL);
ZT_RECORD_TYPE(CTL_INITIALIZE);

// Registers this file's record types in declaration order.
void RegisterInitialisationRecords(TypeRegistry& registry);

}  // namespace zt
