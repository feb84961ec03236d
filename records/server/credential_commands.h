// Server-user password, access key, journal and synchronisation-switch commands.
#pragma once

#include "records/journal/server_journals.h"
#include "records/policy/blocked_exts.h"
#include "records/policy/server_config.h"
#include "records/server/command.h"

namespace zt {

// Asks for the enciphered server-user password of the named client, with a gamma word.
struct SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD {
  ZTUString clientName;
  DWORD gamma = 0;
};

// Sets the server-user password of the named client as text. The password is wiped before it
// is replaced and when the record is released.
struct SS_CMD_SET_CLIENT_SSUSER_PWD {
  ZTUString clientName;
  ZTUString ssUserPwd;

  SS_CMD_SET_CLIENT_SSUSER_PWD() = default;
  SS_CMD_SET_CLIENT_SSUSER_PWD(const SS_CMD_SET_CLIENT_SSUSER_PWD& other) noexcept {
    *this = other;
  }
  SS_CMD_SET_CLIENT_SSUSER_PWD& operator=(const SS_CMD_SET_CLIENT_SSUSER_PWD& other) noexcept;
  ~SS_CMD_SET_CLIENT_SSUSER_PWD() { ssUserPwd.Wipe(); }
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
  ~SsHashedAccessKeyCommand() { WipeBytes(&accessKey, sizeof(accessKey)); }
};
struct SS_OUT_GET_HASHED_ACCESS_KEY : SsHashedAccessKeyCommand {};
struct SS_CMD_SET_HASHED_ACCESS_KEY : SsHashedAccessKeyCommand {};

// Sets the access key, given as 32 bytes. Wiped when the record is released.
struct SS_CMD_SET_ACCESS_KEY {
  char accessKey[32] = {};

  SS_CMD_SET_ACCESS_KEY() = default;
  SS_CMD_SET_ACCESS_KEY(const SS_CMD_SET_ACCESS_KEY&) = default;
  SS_CMD_SET_ACCESS_KEY& operator=(const SS_CMD_SET_ACCESS_KEY&) = default;
  ~SS_CMD_SET_ACCESS_KEY() { WipeBytes(accessKey, sizeof(accessKey)); }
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

// Asks for the security server's journal records, which the reply holds shared.
ZT_MEMBERLESS_RECORD(SS_CMD_GET_SS_JRN);
struct SS_OUT_GET_SS_JRN {
  ZtListZtNew<TPtr<TSSJrnRecSerial>> ssJournals;
};

// Clears the security server's journal.
ZT_MEMBERLESS_RECORD(SS_CMD_CLEAR_SS_JRN);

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

// Ask for the removable-device synchronisation switches of the named client or group.
struct SS_CMD_GET_CLIENT_SYNC_REMV_PRMS : SsClientNameCommand {};
struct SS_CMD_GET_GROUP_SYNC_REMV_PRMS : SsGroupNameCommand {};

// Asks for the deactivated mode of the named client.
struct SS_CMD_GET_DEACTIVATED_MODE : SsClientNameCommand {};

ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_SSUSER_PWD);
ZT_RECORD_TYPE(SS_OUT_GET_HASHED_ACCESS_KEY);
ZT_RECORD_TYPE(SS_CMD_SET_ACCESS_KEY);
ZT_RECORD_TYPE(SS_CMD_SET_HASHED_ACCESS_KEY);
ZT_RECORD_TYPE(SS_OUT_GET_SS_JRN);
ZT_RECORD_TYPE(SS_OUT_DELETE_CLIENT_JRNLS);
ZT_RECORD_TYPE(SS_CMD_ADD_REMOTE_OPERATION_JRN_REC);
ZT_RECORD_TYPE(SS_CMD_LINUX_ADD_CLIENT_JRN_REC);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_SYNC_REMV_PRMS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_SYNC_REMV_PRMS);
ZT_RECORD_TYPE(SS_OUT_IS_ENABLED_SYNC_HW_READERS);
ZT_RECORD_TYPE(SS_CMD_GET_DEACTIVATED_MODE);
ZT_RECORD_TYPE(SS_OUT_GET_DEACTIVATED_MODE);

// Registers this file's record types in declaration order.
void RegisterCredentialCommandRecords(TypeRegistry& registry);

}  // namespace zt
