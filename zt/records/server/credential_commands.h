// Server-user password, access key, journal and synchronisation-switch commands.
#pragma once

#include "zt/records/journal/server_journals.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/server_config.h"
#include "zt/records/server/command.h"
#include "zt/records/sync/events_and_targets.h"

namespace zt {

// Asks for the enciphered server-user password of the named client, with a gamma word.
struct SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD {
  ZTUString clientName;
  DWORD gamma = 0;
};

// The enciphered server-user password block with its gamma word, as answered and as stored for
// the named client.
struct SS_OUT_GET_CLIENT_SSUSER_CRYPTED_PWD {
  TSSClientSSUserPwd ssUserPwd;
  DWORD gamma = 0;
};
struct SS_CMD_SET_CLIENT_SSUSER_CRYPTED_PWD {
  ZTUString clientName;
  TSSClientSSUserPwd ssUserPwd;
  DWORD gamma = 0;
};

// Sets the server-user password of the named client as text, a secret string.
struct SS_CMD_SET_CLIENT_SSUSER_PWD {
  ZTUString clientName;
  ZtSecretString ssUserPwd;
};

// Asks for the hash of the access key.
ZT_MEMBERLESS_RECORD(SS_CMD_GET_HASHED_ACCESS_KEY);

#pragma pack(push, 1)

// The hash of the access key, as the reply gives it and as a request sets it. Wiped when the
// record is released.
struct SsHashedAccessKeyCommand {
  TInternalHash accessKey;

  SsHashedAccessKeyCommand() = default;
  SsHashedAccessKeyCommand(const SsHashedAccessKeyCommand&) = default;
  SsHashedAccessKeyCommand& operator=(const SsHashedAccessKeyCommand&) = default;
  ~SsHashedAccessKeyCommand() { internal::WipeBytes(&accessKey, sizeof(accessKey)); }
};
struct SS_OUT_GET_HASHED_ACCESS_KEY : SsHashedAccessKeyCommand {};
struct SS_CMD_SET_HASHED_ACCESS_KEY : SsHashedAccessKeyCommand {};

// Sets the access key, given as 32 bytes. Wiped when the record is released.
struct SS_CMD_SET_ACCESS_KEY {
  char accessKey[32] = {};

  SS_CMD_SET_ACCESS_KEY() = default;
  SS_CMD_SET_ACCESS_KEY(const SS_CMD_SET_ACCESS_KEY&) = default;
  SS_CMD_SET_ACCESS_KEY& operator=(const SS_CMD_SET_ACCESS_KEY&) = default;
  ~SS_CMD_SET_ACCESS_KEY() { internal::WipeBytes(accessKey, sizeof(accessKey)); }
};

// The outcome of deleting journals, as a Windows error code.
struct SS_OUT_DELETE_CLIENT_JRNLS {
  DWORD winError = 0;
};

// Whether the synchronisation of hardware readers is on.
struct SS_OUT_IS_ENABLED_SYNC_HW_READERS {
  DWORD enabled = 0;
};

// A client's deactivated mode.
struct SS_OUT_GET_DEACTIVATED_MODE {
  TZtDeactivatedModeInfo deactivatedMode;
};

#pragma pack(pop)

static_assert(sizeof(SS_OUT_GET_HASHED_ACCESS_KEY) == 32 &&
              sizeof(SS_CMD_SET_HASHED_ACCESS_KEY) == 32 && sizeof(SS_CMD_SET_ACCESS_KEY) == 32);
static_assert(sizeof(SS_OUT_DELETE_CLIENT_JRNLS) == 4 &&
              sizeof(SS_OUT_IS_ENABLED_SYNC_HW_READERS) == 4 &&
              sizeof(SS_OUT_GET_DEACTIVATED_MODE) == 16);

// CRC recalculation and synchronisation of a target, and the collection of its journals.
struct SsSyncToCommand {
  TSSOperationTo syncTo;
};
struct SS_CMD_RECALC_CRC : SsSyncToCommand {};
struct SS_CMD_SYNC_CLIENT : SsSyncToCommand {};
struct SS_CMD_COLLECT_JRNS {
  TSSOperationTo collectFrom;
};

// Asks for the security server's journal records, which the reply holds shared.
ZT_MEMBERLESS_RECORD(SS_CMD_GET_SS_JRN);
struct SS_OUT_GET_SS_JRN {
  ZtListZtNew<TPtr<TSSJrnRecSerial>> ssJournals;
};

// Clears the security server's journal.
ZT_MEMBERLESS_RECORD(SS_CMD_CLEAR_SS_JRN);

// Deletes journals of the target of the kind `jrnType` names (0xFFFFFFFE by default).
struct SS_CMD_DELETE_CLIENT_JRNLS {
  TSSOperationTo delFrom;
  DWORD jrnType = 0xFFFFFFFE;
};

// Adds a journal record of a remote operation on the named client, with its event code.
struct SS_CMD_ADD_REMOTE_OPERATION_JRN_REC {
  ZTUString clientName;
  DWORD evnt = 19;
};

// Adds a journal record for the named Linux client, with a status (the generic failure by
// default) and an error code.
struct SS_CMD_LINUX_ADD_CLIENT_JRN_REC {
  ZTUString clientName;
  NTSTATUS status = static_cast<NTSTATUS>(0xC0000001);
  DWORD dwError = 0;
};

// Switches a synchronisation of the target on or off: of removable-device descriptors, of
// removable keys, of hardware readers.
struct SsActivateCommand {
  TSSOperationTo operationTo;
  BOOL activate = 0;
};
struct SS_CMD_ACTIVATE_SYNC_RMV_DESCRS : SsActivateCommand {};
struct SS_CMD_ACTIVATE_SYNC_RMV_KEYS : SsActivateCommand {};
struct SS_CMD_ENABLE_SYNC_HW_READERS : SsActivateCommand {};

// Sets whether the target deletes its local removable keys.
struct SS_CMD_SET_DEL_LOCAL_RMV_KEYS {
  TSSOperationTo operationTo;
  BOOL deleteKeys = 0;
};

// The removable-device synchronisation switches of the named client or group, asked for,
// answered and set.
struct SS_CMD_GET_CLIENT_SYNC_REMV_PRMS : SsClientNameCommand {};
struct SS_CMD_GET_GROUP_SYNC_REMV_PRMS : SsGroupNameCommand {};
#pragma pack(push, 1)
struct SsSyncRmvPrmsReply {
  SyncRmvPrms syncPrms;
};
#pragma pack(pop)
static_assert(sizeof(SsSyncRmvPrmsReply) == 3);
struct SS_OUT_GET_CLIENT_SYNC_REMV_PRMS : SsSyncRmvPrmsReply {};
struct SS_OUT_GET_GROUP_SYNC_REMV_PRMS : SsSyncRmvPrmsReply {};
struct SS_CMD_SET_CLIENT_SYNC_REMV_KEY_PRMS {
  ZTUString clientName;
  SyncRmvKeyPrms syncPrms;
};
struct SS_CMD_SET_CLIENT_SYNC_REMV_DESCR_PRMS {
  ZTUString clientName;
  SyncRmvDescrPrms syncPrms;
};
struct SS_CMD_SET_GROUP_SYNC_REMV_KEY_PRMS {
  ZTUString groupName;
  SyncRmvKeyPrms syncPrms;
};
struct SS_CMD_SET_GROUP_SYNC_REMV_DESCR_PRMS {
  ZTUString groupName;
  SyncRmvDescrPrms syncPrms;
};

// Asks whether hardware-reader synchronisation is on for the target.
struct SS_CMD_IS_ENABLED_SYNC_HW_READERS {
  TSSOperationTo operationTo;
};

// Sets the deactivated mode of the target; `mask` marks the switches that apply.
struct SS_CMD_SET_DEACTIVATED_MODE {
  TSSOperationTo operationTo;
  TZtDeactivatedModeInfo deactivatedMode;
  TZtDeactivatedModeInfo mask;
};

// Asks for the deactivated mode of the named client.
struct SS_CMD_GET_DEACTIVATED_MODE : SsClientNameCommand {};

ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_SSUSER_CRYPTED_PWD);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_SSUSER_CRYPTED_PWD);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_SSUSER_PWD);
ZT_RECORD_TYPE(SS_OUT_GET_HASHED_ACCESS_KEY);
ZT_RECORD_TYPE(SS_CMD_SET_ACCESS_KEY);
ZT_RECORD_TYPE(SS_CMD_SET_HASHED_ACCESS_KEY);
ZT_RECORD_TYPE(SS_CMD_RECALC_CRC);
ZT_RECORD_TYPE(SS_CMD_SYNC_CLIENT);
ZT_RECORD_TYPE(SS_CMD_COLLECT_JRNS);
ZT_RECORD_TYPE(SS_OUT_GET_SS_JRN);
ZT_RECORD_TYPE(SS_CMD_DELETE_CLIENT_JRNLS);
ZT_RECORD_TYPE(SS_OUT_DELETE_CLIENT_JRNLS);
ZT_RECORD_TYPE(SS_CMD_ADD_REMOTE_OPERATION_JRN_REC);
ZT_RECORD_TYPE(SS_CMD_LINUX_ADD_CLIENT_JRN_REC);
ZT_RECORD_TYPE(SS_CMD_ACTIVATE_SYNC_RMV_DESCRS);
ZT_RECORD_TYPE(SS_CMD_ACTIVATE_SYNC_RMV_KEYS);
ZT_RECORD_TYPE(SS_CMD_SET_DEL_LOCAL_RMV_KEYS);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_SYNC_REMV_PRMS);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_SYNC_REMV_PRMS);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_SYNC_REMV_KEY_PRMS);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_SYNC_REMV_DESCR_PRMS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_SYNC_REMV_PRMS);
ZT_RECORD_TYPE(SS_OUT_GET_GROUP_SYNC_REMV_PRMS);
ZT_RECORD_TYPE(SS_CMD_SET_GROUP_SYNC_REMV_KEY_PRMS);
ZT_RECORD_TYPE(SS_CMD_SET_GROUP_SYNC_REMV_DESCR_PRMS);
ZT_RECORD_TYPE(SS_CMD_ENABLE_SYNC_HW_READERS);
ZT_RECORD_TYPE(SS_CMD_IS_ENABLED_SYNC_HW_READERS);
ZT_RECORD_TYPE(SS_OUT_IS_ENABLED_SYNC_HW_READERS);
ZT_RECORD_TYPE(SS_CMD_SET_DEACTIVATED_MODE);
ZT_RECORD_TYPE(SS_CMD_GET_DEACTIVATED_MODE);
ZT_RECORD_TYPE(SS_OUT_GET_DEACTIVATED_MODE);

// Registers this file's record types in declaration order.
void RegisterCredentialCommandRecords(TypeRegistry& registry);

}  // namespace zt
