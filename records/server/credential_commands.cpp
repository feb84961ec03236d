// Server-user password, access key, journal and synchronisation-switch commands.
#include "records/server/credential_commands.h"

#include "records/server/command_members.h"

namespace zt {

// Copies the command that sets a server-user password, wiping the old text on the way, and
// describes the members of the password, access-key, journal and synchronisation-switch records.
// The header's copy constructor calls this assignment, so both ways of copying follow the same
// steps. Records with equal members share one list: HashedAccessKeyMembers here, the client-name
// and group-name lists from command_members.h. Memberless commands have no description and appear
// in the registration alone.
SS_CMD_SET_CLIENT_SSUSER_PWD& SS_CMD_SET_CLIENT_SSUSER_PWD::operator=(
    const SS_CMD_SET_CLIENT_SSUSER_PWD& other) noexcept {
  // Without this check a self-assignment would wipe the very text it is about to copy.
  if (&other == this) return *this;
  clientName.Assign(&other.clientName).Ignore();
  // The wipe must precede Assign, while the record still holds the buffer with the old password.
  ssUserPwd.Wipe();
  ssUserPwd.Assign(&other.ssUserPwd).Ignore();
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(gamma, "DWORD");
}

ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_SSUSER_PWD) {
  ZT_MEMBER(clientName, "ZTUString");
  // Marked as secret, although its type text is the same as that of the plain name above.
  ZT_SECRET_MEMBER(ssUserPwd, "ZTUString");
}

// The hash and the key travel as their 32 bytes and have no text form.
ZT_SHARED_MEMBERS(HashedAccessKeyMembers) { ZT_MEMBER(accessKey, "TInternalHash"); }
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_HASHED_ACCESS_KEY, HashedAccessKeyMembers);
ZT_DESCRIBE(zt::SS_CMD_SET_ACCESS_KEY) { ZT_MEMBER(accessKey, "char"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_HASHED_ACCESS_KEY, HashedAccessKeyMembers);

ZT_DESCRIBE(zt::SS_OUT_GET_SS_JRN) {
  ZT_MEMBER(ssJournals, "ZtListZtNew<TPtr<TSSJrnRecSerial>>");
}

ZT_DESCRIBE(zt::SS_OUT_DELETE_CLIENT_JRNLS) { ZT_MEMBER(winError, "DWORD"); }

ZT_DESCRIBE(zt::SS_CMD_ADD_REMOTE_OPERATION_JRN_REC) {
  ZT_MEMBER(clientName, "ZTUString");
  // Repeats the 19 of the header's initialiser; the two have to change together.
  ZT_MEMBER(evnt, "DWORD", 19);
}

ZT_DESCRIBE(zt::SS_CMD_LINUX_ADD_CLIENT_JRN_REC) {
  ZT_MEMBER(clientName, "ZTUString");
  // Matches the header's initialiser. The top bit is set, so the value is negative as a signed
  // NTSTATUS, which Windows treats as a failure.
  ZT_MEMBER(status, "NTSTATUS", 0xC0000001u);
  ZT_MEMBER(dwError, "DWORD");
}

ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_SYNC_REMV_PRMS, ClientNameMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_SYNC_REMV_PRMS, GroupNameMembers);
ZT_DESCRIBE(zt::SS_OUT_IS_ENABLED_SYNC_HW_READERS) { ZT_MEMBER(enabled, "DWORD"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_DEACTIVATED_MODE, ClientNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_DEACTIVATED_MODE) {
  ZT_MEMBER(deactivatedMode, "TZtDeactivatedModeInfo");
}

namespace zt {

void RegisterCredentialCommandRecords(TypeRegistry& registry) {
  RegisterRecords<SS_CMD_GET_CLIENT_SSUSER_CRYPTED_PWD, SS_CMD_SET_CLIENT_SSUSER_PWD,
                  SS_CMD_GET_HASHED_ACCESS_KEY, SS_OUT_GET_HASHED_ACCESS_KEY,
                  SS_CMD_SET_ACCESS_KEY, SS_CMD_SET_HASHED_ACCESS_KEY, SS_CMD_GET_SS_JRN,
                  SS_OUT_GET_SS_JRN, SS_CMD_CLEAR_SS_JRN, SS_OUT_DELETE_CLIENT_JRNLS,
                  SS_CMD_ADD_REMOTE_OPERATION_JRN_REC, SS_CMD_LINUX_ADD_CLIENT_JRN_REC,
                  SS_CMD_GET_CLIENT_SYNC_REMV_PRMS, SS_CMD_GET_GROUP_SYNC_REMV_PRMS,
                  SS_OUT_IS_ENABLED_SYNC_HW_READERS, SS_CMD_GET_DEACTIVATED_MODE,
                  SS_OUT_GET_DEACTIVATED_MODE>(registry);
}

}  // namespace zt
