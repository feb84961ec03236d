// Server-user password, access key, journal and synchronisation-switch commands.
#include "zt/records/server/credential_commands.h"

#include "zt/records/server/command_members.h"

// Describes the members of the server-user password, access key, journal, removable-device,
// hardware-reader and deactivated-mode records, and registers them with the caller's registry.
// Records derived from a common base are described through one shared list, and those with their
// own field names or value types get separate descriptions. Three requests have no description
// because they carry no members, and they appear only in the registration list at the end.
ZT_DESCRIBE(zt::SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(gamma, "DWORD");
}

ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_SSUSER_CRYPTED_PWD) {
  ZT_MEMBER(ssUserPwd, "TSSClientSSUserPwd");
  ZT_MEMBER(gamma, "DWORD");
}

ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_SSUSER_CRYPTED_PWD) {
  ZT_MEMBER(clientName, "ZTUString");
  // The enciphered block and its gamma word keep the same relative order as in the reply above;
  // this request only puts the client's name in front.
  ZT_MEMBER(ssUserPwd, "TSSClientSSUserPwd");
  ZT_MEMBER(gamma, "DWORD");
}

ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_SSUSER_PWD) {
  ZT_MEMBER(clientName, "ZTUString");
  // The field is a ZtSecretString in memory but is declared to the peers as a plain ZTUString, so
  // the text here must not be changed to match the C++ type.
  ZT_MEMBER(ssUserPwd, "ZTUString");
}

// The hash and the key travel as their 32 bytes and have no text form.
ZT_SHARED_MEMBERS(HashedAccessKeyMembers) { ZT_SECRET_FIELD(accessKey, "TInternalHash"); }
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_HASHED_ACCESS_KEY, HashedAccessKeyMembers);
// The type text names the array's element, char, and not TInternalHash, although both forms of the
// key take 32 bytes. That is why this record cannot use HashedAccessKeyMembers.
ZT_DESCRIBE(zt::SS_CMD_SET_ACCESS_KEY) { ZT_SECRET_FIELD(accessKey, "char"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_HASHED_ACCESS_KEY, HashedAccessKeyMembers);

ZT_SHARED_MEMBERS(SyncToMembers) { ZT_MEMBER(syncTo, "TSSOperationTo"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_RECALC_CRC, SyncToMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_SYNC_CLIENT, SyncToMembers);
// The same target type as in SyncToMembers, but the field is called collectFrom, so the record
// needs its own description.
ZT_DESCRIBE(zt::SS_CMD_COLLECT_JRNS) { ZT_MEMBER(collectFrom, "TSSOperationTo"); }

// The list holds TPtr handles to journal records, and the whole nested template name is the type
// text, so its spelling has to stay exactly as it is.
ZT_DESCRIBE(zt::SS_OUT_GET_SS_JRN) { ZT_MEMBER(ssJournals, "ZtListZtNew<TPtr<TSSJrnRecSerial>>"); }

ZT_DESCRIBE(zt::SS_CMD_DELETE_CLIENT_JRNLS) {
  ZT_MEMBER(delFrom, "TSSOperationTo");
  // The default stands both here and in the struct's initialiser. The two must stay equal, or a
  // record reset through its description would differ from a newly constructed one.
  ZT_MEMBER(jrnType, "DWORD", 0xFFFFFFFEu);
}

ZT_DESCRIBE(zt::SS_OUT_DELETE_CLIENT_JRNLS) { ZT_MEMBER(winError, "DWORD"); }

ZT_DESCRIBE(zt::SS_CMD_ADD_REMOTE_OPERATION_JRN_REC) {
  ZT_MEMBER(clientName, "ZTUString");
  // Like jrnType above, this default repeats the struct's initialiser, here 19, and both places
  // have to change together.
  ZT_MEMBER(evnt, "DWORD", 19);
}

ZT_DESCRIBE(zt::SS_CMD_LINUX_ADD_CLIENT_JRN_REC) {
  ZT_MEMBER(clientName, "ZTUString");
  // 0xC0000001 is STATUS_UNSUCCESSFUL. As a signed 32-bit NTSTATUS it is -1073741823, which is why
  // the struct casts it. A record left at its defaults therefore reports a failed status together
  // with error code 0.
  ZT_MEMBER(status, "NTSTATUS", 0xC0000001u);
  ZT_MEMBER(dwError, "DWORD");
}

// Shared by three switches: removable descriptors, removable keys and hardware readers. They
// differ only in their registered type name, so the name alone says which switch a record turns.
ZT_SHARED_MEMBERS(ActivateMembers) {
  ZT_MEMBER(operationTo, "TSSOperationTo");
  ZT_MEMBER(activate, "BOOL");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_ACTIVATE_SYNC_RMV_DESCRS, ActivateMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_ACTIVATE_SYNC_RMV_KEYS, ActivateMembers);
ZT_DESCRIBE(zt::SS_CMD_SET_DEL_LOCAL_RMV_KEYS) {
  ZT_MEMBER(operationTo, "TSSOperationTo");
  // Laid out like ActivateMembers, a target followed by a BOOL, but the second field is
  // deleteKeys, so the shared list does not fit.
  ZT_MEMBER(deleteKeys, "BOOL");
}

// Serves the client reply and the group reply alike, since both inherit syncPrms from
// SsSyncRmvPrmsReply, whose packed size is asserted to be 3 bytes.
ZT_SHARED_MEMBERS(SyncRmvPrmsMembers) { ZT_MEMBER(syncPrms, "SyncRmvPrms"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_SYNC_REMV_PRMS, ClientNameMembers);
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_CLIENT_SYNC_REMV_PRMS, SyncRmvPrmsMembers);
ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_SYNC_REMV_KEY_PRMS) {
  ZT_MEMBER(clientName, "ZTUString");
  // A reply carries SyncRmvPrms, whereas setting is split by type: this request takes the key
  // switches and the next one the descriptor switches, each under the same field name syncPrms.
  ZT_MEMBER(syncPrms, "SyncRmvKeyPrms");
}
ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_SYNC_REMV_DESCR_PRMS) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(syncPrms, "SyncRmvDescrPrms");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_SYNC_REMV_PRMS, GroupNameMembers);
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_GROUP_SYNC_REMV_PRMS, SyncRmvPrmsMembers);
ZT_DESCRIBE(zt::SS_CMD_SET_GROUP_SYNC_REMV_KEY_PRMS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(syncPrms, "SyncRmvKeyPrms");
}
ZT_DESCRIBE(zt::SS_CMD_SET_GROUP_SYNC_REMV_DESCR_PRMS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(syncPrms, "SyncRmvDescrPrms");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_ENABLE_SYNC_HW_READERS, ActivateMembers);
ZT_DESCRIBE(zt::SS_CMD_IS_ENABLED_SYNC_HW_READERS) { ZT_MEMBER(operationTo, "TSSOperationTo"); }
// The answer is declared as a DWORD, while the request that turns the switch on or off carries a
// BOOL. Both take four bytes, but the type texts differ and must not be unified.
ZT_DESCRIBE(zt::SS_OUT_IS_ENABLED_SYNC_HW_READERS) { ZT_MEMBER(enabled, "DWORD"); }
ZT_DESCRIBE(zt::SS_CMD_SET_DEACTIVATED_MODE) {
  ZT_MEMBER(operationTo, "TSSOperationTo");
  ZT_MEMBER(deactivatedMode, "TZtDeactivatedModeInfo");
  // The mask has the same type as the mode, so each switch has its counterpart at the same place
  // in both members.
  ZT_MEMBER(mask, "TZtDeactivatedModeInfo");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_DEACTIVATED_MODE, ClientNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_DEACTIVATED_MODE) {
  ZT_MEMBER(deactivatedMode, "TZtDeactivatedModeInfo");
}

namespace zt {

void RegisterCredentialCommandRecords(TypeRegistry& registry) {
  // SS_CMD_GET_HASHED_ACCESS_KEY, SS_CMD_GET_SS_JRN and SS_CMD_CLEAR_SS_JRN are the memberless
  // ones; with no description above, they are easily missed when this list is edited.
  RegisterRecords<SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD, SS_OUT_GET_CLIENT_SSUSER_CRYPTED_PWD,
                  SS_CMD_SET_CLIENT_SSUSER_CRYPTED_PWD, SS_CMD_SET_CLIENT_SSUSER_PWD,
                  SS_CMD_GET_HASHED_ACCESS_KEY, SS_OUT_GET_HASHED_ACCESS_KEY, SS_CMD_SET_ACCESS_KEY,
                  SS_CMD_SET_HASHED_ACCESS_KEY, SS_CMD_RECALC_CRC, SS_CMD_SYNC_CLIENT,
                  SS_CMD_COLLECT_JRNS, SS_CMD_GET_SS_JRN, SS_OUT_GET_SS_JRN, SS_CMD_CLEAR_SS_JRN,
                  SS_CMD_DELETE_CLIENT_JRNLS, SS_OUT_DELETE_CLIENT_JRNLS,
                  SS_CMD_ADD_REMOTE_OPERATION_JRN_REC, SS_CMD_LINUX_ADD_CLIENT_JRN_REC,
                  SS_CMD_ACTIVATE_SYNC_RMV_DESCRS, SS_CMD_ACTIVATE_SYNC_RMV_KEYS,
                  SS_CMD_SET_DEL_LOCAL_RMV_KEYS, SS_CMD_GET_CLIENT_SYNC_REMV_PRMS,
                  SS_OUT_GET_CLIENT_SYNC_REMV_PRMS, SS_CMD_SET_CLIENT_SYNC_REMV_KEY_PRMS,
                  SS_CMD_SET_CLIENT_SYNC_REMV_DESCR_PRMS, SS_CMD_GET_GROUP_SYNC_REMV_PRMS,
                  SS_OUT_GET_GROUP_SYNC_REMV_PRMS, SS_CMD_SET_GROUP_SYNC_REMV_KEY_PRMS,
                  SS_CMD_SET_GROUP_SYNC_REMV_DESCR_PRMS, SS_CMD_ENABLE_SYNC_HW_READERS,
                  SS_CMD_IS_ENABLED_SYNC_HW_READERS, SS_OUT_IS_ENABLED_SYNC_HW_READERS,
                  SS_CMD_SET_DEACTIVATED_MODE, SS_CMD_GET_DEACTIVATED_MODE,
                  SS_OUT_GET_DEACTIVATED_MODE>(registry);
}

}  // namespace zt
