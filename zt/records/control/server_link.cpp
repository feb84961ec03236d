// The link with the security server: client registration, client status, synchronisation,
// certificates, the server's schedules and the records kept about other computers.
#include "zt/records/control/server_link.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {
namespace {

// The options of a virtualisation unit, noting a name that cannot be copied.
void CopyUnitOptions(ZtViUnitOptions& to, const ZtViUnitOptions& from, FirstFailure& copy) {
  to.unitRole = from.unitRole;
  // The name is the one step here that can fail. Its status goes into the caller's collector
  // instead of being returned, so ssGeneratedKey is still copied and the caller carries on with
  // its next member.
  copy.Note(to.ssName.Assign(&from.ssName));
  to.ssGeneratedKey = from.ssGeneratedKey;
}

}  // namespace

// Plain members are assigned directly, while each string and list copy hands its status to one
// FirstFailure. If clientName and ipList both fail, the members after them are still copied and
// the status returned is clientName's, because it was noted first. The copy constructor and
// operator= ignore this status, so code that must know whether the copy is complete has to call
// CopyFrom itself.
Status TZtRegisterClient::CopyFrom(const TZtRegisterClient& other) noexcept {
  // Besides saving work, this keeps source and target distinct for the memcpy below, which must
  // not be given overlapping memory.
  if (&other == this) return kStatusOk;
  FirstFailure copy;
  action = other.action;
  ssAccessKey = other.ssAccessKey;
  copy.Note(clientName.Assign(&other.clientName));
  copy.Note(clientNameWithDomain.Assign(&other.clientNameWithDomain));
  copy.Note(ipList.CopyFrom(other.ipList));
  copy.Note(ssName.Assign(&other.ssName));
  // ssNames is copied part by part so that its two strings and its address list can each note a
  // failure of their own.
  copy.Note(ssNames.name.Assign(&other.ssNames.name));
  copy.Note(ssNames.fullName.Assign(&other.ssNames.fullName));
  copy.Note(ssNames.ipList.CopyFrom(other.ssNames.ipList));
  ssNames.priority = other.ssNames.priority;
  copy.Note(ssUserPwd.Assign(other.ssUserPwd));
  std::memcpy(reserved, other.reserved, sizeof(reserved));
  CopyUnitOptions(vmVCenterOptions, other.vmVCenterOptions, copy);
  CopyUnitOptions(vmViOptions, other.vmViOptions, copy);
  copy.Note(ssGroup.Assign(&other.ssGroup));
  ztVersion = other.ztVersion;
  buildNumber = other.buildNumber;
  updateNumber = other.updateNumber;
  return copy.status();
}

// Only the file name can fail here, so no FirstFailure is needed. It is copied last and its status
// returned as it stands. After a failure the target already holds the new periods and schedules,
// and a copy made through the constructor or operator= gives no sign of it.
Status TSSSchedules::CopyFrom(const TSSSchedules& other) noexcept {
  if (&other == this) return kStatusOk;
  periodicSync = other.periodicSync;
  periodicCollectJrn = other.periodicCollectJrn;
  periodicSyncLinux = other.periodicSyncLinux;
  periodicCollectJrnLinux = other.periodicCollectJrnLinux;
  periodicCfgStore = other.periodicCfgStore;
  syncSchedule = other.syncSchedule;
  syncScheduleLinux = other.syncScheduleLinux;
  jrnSchedule = other.jrnSchedule;
  jrnScheduleLinux = other.jrnScheduleLinux;
  cfgStoreSchedule = other.cfgStoreSchedule;
  return cfgStoreFileName.Assign(&other.cfgStoreFileName);
}

}  // namespace zt

// The element types of these three lists each hold a ZTUString, so they use kDestroy with
// kMembers: an element has to be destroyed to release its string, and its raw bytes are not a
// usable copy of it.
ZT_POINTER_LIST_INSTANCE(zt::TZtSyncError, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtCheckForZtsItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtCompWithoutZt, kDestroy, kMembers);

ZT_DESCRIBE(zt::TZtSyncError) {
  ZT_MEMBER(item, "ZTUString");
  ZT_MEMBER(operation, "TZtSyncErrorType");
  ZT_MEMBER(error, "NTSTATUS");
}

ZT_DESCRIBE(zt::TZtSyncErrors) { ZT_MEMBER(list, "ZtListZtNew<TZtSyncError>"); }
ZT_DESCRIBE(zt::CTL_OUT_GET_FROM_CHECK_FOR_ZT_CACHE) { ZT_MEMBER(checkRez, "DWORD"); }

ZT_DESCRIBE(zt::CTLS_OUT_SS_REGISTER_CLIENT) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(ssName, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_OUT_SS_HAS_SERVICE) { ZT_MEMBER(ssResult, "BOOL"); }
ZT_DESCRIBE(zt::CTL_OUT_SS_SYNC_STATUS) { ZT_MEMBER(syncStatus, "NTSTATUS"); }

ZT_DESCRIBE(zt::ZtCheckForZtsItem) {
  ZT_MEMBER(checkRez, "DWORD");
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(lastCheck, "LARGE_INTEGER");
}

ZT_DESCRIBE(zt::ZtCheckForZts) { ZT_MEMBER(cacheList, "ZtListZtNew<ZtCheckForZtsItem>"); }
ZT_DESCRIBE(zt::ZtCompWithoutZt) { ZT_MEMBER(computerName, "ZTUString"); }
ZT_DESCRIBE(zt::ZtCompsListWithoutZt) { ZT_MEMBER(list, "ZtListZtNew<ZtCompWithoutZt>"); }

ZT_DESCRIBE(zt::TZtRegisterClient) {
  ZT_MEMBER(action, "DWORD");
  // The hash is a plain 64-byte struct that cannot wipe itself, so it is marked with
  // ZT_SECRET_FIELD here and wiped by the record's destructor. A further secret of a plain type
  // would need both.
  ZT_SECRET_FIELD(ssAccessKey, "TZtPwdHashUnion");
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(clientNameWithDomain, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(ssName, "ZTUString");
  ZT_MEMBER(ssNames, "ZtCompNames");
  // The member is a ZtSecretString but is described under the type name ZTUString, as is the
  // password of CTLS_SS_CHANGE_VCENTER_CLIENT.
  ZT_MEMBER(ssUserPwd, "ZTUString");
  ZT_MEMBER(vmVCenterOptions, "ZtViUnitOptions");
  ZT_MEMBER(vmViOptions, "ZtViUnitOptions");
  ZT_MEMBER(ssGroup, "ZTUString");
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(buildNumber, "WORD");
  ZT_MEMBER(updateNumber, "WORD");
}

ZT_DESCRIBE(zt::ZtClientStatus) {
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(usParam, "ZTUString");
  ZT_MEMBER(dwParam, "DWORD");
}

// The periods and the schedules are not in the same order. The periods run sync, journal, sync
// Linux, journal Linux, while the schedules run sync, sync Linux, journal, journal Linux. Pair
// them by name and not by position: periodicCollectJrn is the second period, but jrnSchedule is
// the third schedule.
ZT_DESCRIBE(zt::TSSSchedules) {
  ZT_MEMBER(periodicSync, "DWORD");
  ZT_MEMBER(periodicCollectJrn, "DWORD");
  ZT_MEMBER(periodicSyncLinux, "DWORD");
  ZT_MEMBER(periodicCollectJrnLinux, "DWORD");
  ZT_MEMBER(periodicCfgStore, "DWORD");
  ZT_MEMBER(syncSchedule, "ZtSchedule");
  ZT_MEMBER(syncScheduleLinux, "ZtSchedule");
  ZT_MEMBER(jrnSchedule, "ZtSchedule");
  ZT_MEMBER(jrnScheduleLinux, "ZtSchedule");
  ZT_MEMBER(cfgStoreSchedule, "ZtSchedule");
  ZT_MEMBER(cfgStoreFileName, "ZTUPath");
}

ZT_DESCRIBE(zt::CTL_SET_COMPS_WITHOUT_ZT) { ZT_MEMBER(compsList, "ZtCompsListWithoutZt"); }

ZT_DESCRIBE(zt::CTL_ADD_TO_CHECK_FOR_ZT_CACHE) {
  ZT_MEMBER(checkRez, "DWORD");
  ZT_MEMBER(compName, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_GET_FROM_CHECK_FOR_ZT_CACHE) { ZT_MEMBER(compName, "ZTUString"); }

// Both certificate commands inherit path from ZtCertificateFile and share this one description, so
// a member added here appears in both.
ZT_SHARED_MEMBERS(CertificateFile) { ZT_MEMBER(path, "ZTUString"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_ROOTCERTIFICATE, CertificateFile);
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_USERCERTIFICATE, CertificateFile);

ZT_DESCRIBE(zt::CTLS_SS_REGISTER_CLIENT) { ZT_MEMBER(regClient, "TZtRegisterClient"); }
// The status is a DWORD in this request and an NTSTATUS in CTL_OUT_SS_SYNC_STATUS; each
// description follows the type its struct declares.
ZT_DESCRIBE(zt::CTL_SS_SET_SYNC_STATUS) { ZT_MEMBER(syncStatus, "DWORD"); }

ZT_DESCRIBE(zt::CTLS_SS_SEND_CLIENT_EVENT) {
  ZT_MEMBER(clientStatus, "ZtClientStatus");
  ZT_MEMBER(secServerName, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_SS_CHANGE_VCENTER_CLIENT) {
  ZT_MEMBER(clientVmOpt, "ZtViUnitOptions");
  ZT_MEMBER(action, "DWORD");
  // Both flags are WireBool in the struct and are described as bool.
  ZT_MEMBER(sendToSS, "bool");
  ZT_MEMBER(forceAddVCenter, "bool");
  ZT_MEMBER(domainname, "ZTUString");
  ZT_MEMBER(password, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_OUT_SS_CHANGE_VCENTER_CLIENT) { ZT_MEMBER(clientVmOpt, "ZtViUnitOptions"); }

ZT_DESCRIBE(zt::SS_OUT_CONSOLE_STATUS) { ZT_MEMBER(conStatus, "TSSDConsoleConnectFlag"); }
ZT_DESCRIBE(zt::CTL_SET_SEC_SERVER_SCHEDULES) { ZT_MEMBER(schedules, "TSSSchedules"); }

namespace zt {

// Types used inside other records come before the records that hold them, for example TZtSyncError
// before TZtSyncErrors and TZtRegisterClient before CTLS_SS_REGISTER_CLIENT. Records without
// members are listed too, although they have no description above. The shared base
// ZtCertificateFile is not listed, only the two commands derived from it.
void RegisterServerLinkRecords(TypeRegistry& registry) {
  RegisterRecords<
      CTL_SS_REMOVE_SS_INFO, TZtSyncError, TZtSyncErrors, CTL_OUT_GET_FROM_CHECK_FOR_ZT_CACHE,
      CTLS_OUT_SS_REGISTER_CLIENT, CTLS_OUT_SS_HAS_SERVICE, CTL_OUT_SS_SYNC_STATUS,
      ZtCheckForZtsItem, ZtCheckForZts, ZtCompWithoutZt, ZtCompsListWithoutZt, TZtRegisterClient,
      ZtClientStatus, TSSSchedules, CTL_GET_COMPS_WITHOUT_ZT, CTL_SET_COMPS_WITHOUT_ZT,
      CTL_ADD_TO_CHECK_FOR_ZT_CACHE, CTL_GET_FROM_CHECK_FOR_ZT_CACHE, SS_CMD_SET_ROOTCERTIFICATE,
      SS_CMD_SET_USERCERTIFICATE, CTLS_SS_REGISTER_CLIENT, CTLS_SS_HAS_SERVICE, CTLS_SS_SYNCHRONIZE,
      CTL_SS_SET_SYNC_STATUS, CTL_SS_GET_SYNC_STATUS, CTLS_SS_SEND_CLIENT_EVENT,
      CTLS_SS_CHANGE_VCENTER_CLIENT, CTLS_OUT_SS_CHANGE_VCENTER_CLIENT, SS_CMD_CONSOLE_STATUS,
      SS_OUT_CONSOLE_STATUS, CTL_SET_SEC_SERVER_SCHEDULES, CTL_GET_SEC_SERVER_SCHEDULES>(registry);
}

}  // namespace zt
