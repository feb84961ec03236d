// The link with the security server: client registration, client status, synchronisation,
// certificates, the server's schedules and the records kept about other computers.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/policy/accounts.h"
#include "zt/records/policy/install_data.h"
#include "zt/records/policy/integrity.h"

namespace zt {

// The kind of a failed synchronisation step and the console's connection state; both travel
// as their 32-bit values.
enum TZtSyncErrorType : uint32_t {};
enum TSSDConsoleConnectFlag : uint32_t {};

// A password hash in its 64-byte form; nothing here looks into it, it travels as its bytes.
struct TZtPwdHashUnion {
  uint8_t bytes[64] = {};
};
static_assert(sizeof(TZtPwdHashUnion) == 64);

// One failed synchronisation step: the item concerned, the operation and its status.
struct TZtSyncError {
  ZTUString item;
  TZtSyncErrorType operation{};
  NTSTATUS error = 0;
};

// The synchronisation errors.
struct TZtSyncErrors {
  ZtListZtNew<TZtSyncError> list;
};

#pragma pack(push, 1)

// The cached result of checking one computer for the product.
struct CTL_OUT_GET_FROM_CHECK_FOR_ZT_CACHE {
  DWORD checkRez = 0;
};

#pragma pack(pop)

// The outcome of a registration with a security server, and that server's name.
struct CTLS_OUT_SS_REGISTER_CLIENT {
  DWORD winError = 0;
  ZTUString ssName;
};

#pragma pack(push, 1)

// Whether the security-server service is available.
struct CTLS_OUT_SS_HAS_SERVICE {
  BOOL ssResult = 0;
};

// The synchronisation status.
struct CTL_OUT_SS_SYNC_STATUS {
  NTSTATUS syncStatus = 0;
};

#pragma pack(pop)

// One entry of the check cache: a computer, whether it runs the product, and when that was
// checked.
struct ZtCheckForZtsItem {
  DWORD checkRez = 0;
  ZTUString compName;
  LARGE_INTEGER lastCheck{};
};

// The check cache.
struct ZtCheckForZts {
  ZtListZtNew<ZtCheckForZtsItem> cacheList;
};

// A computer that runs without the product.
struct ZtCompWithoutZt {
  ZTUString computerName;
};

// The computers that run without the product.
struct ZtCompsListWithoutZt {
  ZtListZtNew<ZtCompWithoutZt> list;
};

// A client computer's registration with a security server. The 24 reserved bytes after the
// password are copied with the record but never travel. The password is a secret string;
// the access-key hash is wiped when the record is released.
struct TZtRegisterClient {
  DWORD action = 0;
  TZtPwdHashUnion ssAccessKey;
  ZTUString clientName;
  ZTUString clientNameWithDomain;
  ZtListZtNew<ZTUString> ipList;
  ZTUString ssName;
  ZtCompNames ssNames;
  ZtSecretString ssUserPwd;
  uint8_t reserved[24] = {};  // not registered
  ZtViUnitOptions vmVCenterOptions;
  ZtViUnitOptions vmViOptions;
  ZTUString ssGroup;
  WORD ztVersion = 0;
  WORD buildNumber = 0;
  WORD updateNumber = 0;

  TZtRegisterClient() = default;
  TZtRegisterClient(const TZtRegisterClient& other) noexcept { CopyFrom(other).Ignore(); }
  TZtRegisterClient& operator=(const TZtRegisterClient& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~TZtRegisterClient() { internal::WipeBytes(&ssAccessKey, sizeof(ssAccessKey)); }

  // Copies every member and the reserved bytes. A string that cannot be copied is left
  // empty, a list keeps the elements copied before the failure; the copy goes on with the
  // next member and the first failure is returned.
  [[nodiscard]] Status CopyFrom(const TZtRegisterClient& other) noexcept;
};

// A client's status report: a status word with a text and a numeric parameter.
struct ZtClientStatus {
  DWORD status = 0;
  ZTUString usParam;
  DWORD dwParam = 0;
};

// The security server's periodic tasks (synchronisation and journal collection, each also for
// Linux clients, and storing the configuration) with their schedules, and the file the
// configuration is stored in.
struct TSSSchedules {
  DWORD periodicSync = 0;
  DWORD periodicCollectJrn = 0;
  DWORD periodicSyncLinux = 0;
  DWORD periodicCollectJrnLinux = 0;
  DWORD periodicCfgStore = 0;
  ZtSchedule syncSchedule{};
  ZtSchedule syncScheduleLinux{};
  ZtSchedule jrnSchedule{};
  ZtSchedule jrnScheduleLinux{};
  ZtSchedule cfgStoreSchedule{};
  ZTUPath cfgStoreFileName;

  TSSSchedules() = default;
  TSSSchedules(const TSSSchedules& other) noexcept { CopyFrom(other).Ignore(); }
  TSSSchedules& operator=(const TSSSchedules& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~TSSSchedules() = default;

  // The period words and the schedules, then the file name; returns the file name's status
  // (0xC0000017 when memory runs out, the name then left empty).
  [[nodiscard]] Status CopyFrom(const TSSSchedules& other) noexcept;
};

// Removes the security-server information.
ZT_MEMBERLESS_RECORD(CTL_SS_REMOVE_SS_INFO);
// Asks for the computers that run without the product.
ZT_MEMBERLESS_RECORD(CTL_GET_COMPS_WITHOUT_ZT);

// Sets the computers that run without the product.
struct CTL_SET_COMPS_WITHOUT_ZT {
  ZtCompsListWithoutZt compsList;
};

// Adds a check result for a computer to the check cache.
struct CTL_ADD_TO_CHECK_FOR_ZT_CACHE {
  DWORD checkRez = 0;
  ZTUString compName;
};

// Asks for the cached check result of a computer.
struct CTL_GET_FROM_CHECK_FOR_ZT_CACHE {
  ZTUString compName;
};

// Installs the root certificate (SS_CMD_SET_ROOTCERTIFICATE) or the user certificate
// (SS_CMD_SET_USERCERTIFICATE) from a file; the path is only carried.
struct ZtCertificateFile {
  ZTUString path;
};
struct SS_CMD_SET_ROOTCERTIFICATE : ZtCertificateFile {};
struct SS_CMD_SET_USERCERTIFICATE : ZtCertificateFile {};

// Registers this computer with a security server.
struct CTLS_SS_REGISTER_CLIENT {
  TZtRegisterClient regClient;
};

// Asks whether the security-server service is available.
ZT_MEMBERLESS_RECORD(CTLS_SS_HAS_SERVICE);
// Starts a synchronisation with the security server.
ZT_MEMBERLESS_RECORD(CTLS_SS_SYNCHRONIZE);

#pragma pack(push, 1)

// Sets the synchronisation status.
struct CTL_SS_SET_SYNC_STATUS {
  DWORD syncStatus = 0;
};

#pragma pack(pop)

// Asks for the synchronisation status.
ZT_MEMBERLESS_RECORD(CTL_SS_GET_SYNC_STATUS);

// Sends a client status event to the named security server.
struct CTLS_SS_SEND_CLIENT_EVENT {
  ZtClientStatus clientStatus;
  ZTUString secServerName;
};

// Changes this computer's vCenter-client options: an action code, whether the change goes on
// to the security server, whether adding the vCenter is forced, with a domain and a password.
// The password is a secret string.
struct CTLS_SS_CHANGE_VCENTER_CLIENT {
  ZtViUnitOptions clientVmOpt;
  DWORD action = 0;
  WireBool sendToSS = 0;
  WireBool forceAddVCenter = 0;
  ZTUString domainname;
  ZtSecretString password;
};

// The vCenter-client options that resulted.
struct CTLS_OUT_SS_CHANGE_VCENTER_CLIENT {
  ZtViUnitOptions clientVmOpt;
};

// Asks for the console's connection state.
ZT_MEMBERLESS_RECORD(SS_CMD_CONSOLE_STATUS);

#pragma pack(push, 1)

// The console's connection state.
struct SS_OUT_CONSOLE_STATUS {
  TSSDConsoleConnectFlag conStatus{};
};

#pragma pack(pop)

static_assert(sizeof(CTL_OUT_GET_FROM_CHECK_FOR_ZT_CACHE) == 4 &&
              sizeof(CTLS_OUT_SS_HAS_SERVICE) == 4 && sizeof(CTL_OUT_SS_SYNC_STATUS) == 4 &&
              sizeof(CTL_SS_SET_SYNC_STATUS) == 4 && sizeof(SS_OUT_CONSOLE_STATUS) == 4);

// Sets the security server's schedules.
struct CTL_SET_SEC_SERVER_SCHEDULES {
  TSSSchedules schedules;
};

// Asks for the security server's schedules.
ZT_MEMBERLESS_RECORD(CTL_GET_SEC_SERVER_SCHEDULES);

ZT_RECORD_TYPE(TZtSyncError);
ZT_RECORD_TYPE(TZtSyncErrors);
ZT_RECORD_TYPE(CTL_OUT_GET_FROM_CHECK_FOR_ZT_CACHE);
ZT_RECORD_TYPE(CTLS_OUT_SS_REGISTER_CLIENT);
ZT_RECORD_TYPE(CTLS_OUT_SS_HAS_SERVICE);
ZT_RECORD_TYPE(CTL_OUT_SS_SYNC_STATUS);
ZT_RECORD_TYPE(ZtCheckForZtsItem);
ZT_RECORD_TYPE(ZtCheckForZts);
ZT_RECORD_TYPE(ZtCompWithoutZt);
ZT_RECORD_TYPE(ZtCompsListWithoutZt);
ZT_RECORD_TYPE(TZtRegisterClient);
ZT_RECORD_TYPE(ZtClientStatus);
ZT_RECORD_TYPE(TSSSchedules);
ZT_RECORD_TYPE(CTL_SET_COMPS_WITHOUT_ZT);
ZT_RECORD_TYPE(CTL_ADD_TO_CHECK_FOR_ZT_CACHE);
ZT_RECORD_TYPE(CTL_GET_FROM_CHECK_FOR_ZT_CACHE);
ZT_RECORD_TYPE(SS_CMD_SET_ROOTCERTIFICATE);
ZT_RECORD_TYPE(SS_CMD_SET_USERCERTIFICATE);
ZT_RECORD_TYPE(CTLS_SS_REGISTER_CLIENT);
ZT_RECORD_TYPE(CTL_SS_SET_SYNC_STATUS);
ZT_RECORD_TYPE(CTLS_SS_SEND_CLIENT_EVENT);
ZT_RECORD_TYPE(CTLS_SS_CHANGE_VCENTER_CLIENT);
ZT_RECORD_TYPE(CTLS_OUT_SS_CHANGE_VCENTER_CLIENT);
ZT_RECORD_TYPE(SS_OUT_CONSOLE_STATUS);
ZT_RECORD_TYPE(CTL_SET_SEC_SERVER_SCHEDULES);

// Registers this file's record types in declaration order.
void RegisterServerLinkRecords(TypeRegistry& registry);

}  // namespace zt
