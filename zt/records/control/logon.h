// Logon, credentials, passwords and user logon messages.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/journal/journal_props.h"
#include "zt/records/policy/accounts.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/logon_policy.h"

namespace zt {

#pragma pack(push, 1)

// The account that logged on last.
struct ZtLastCredentials {
  TZtAccountIdentificator accId;
};

#pragma pack(pop)

// The logon parameters of the computer: the logon policy and the account that logged on
// last. Without a policy in the stream the policy is cleared (all zero), while a policy
// present but incomplete takes the policy's own defaults for what it lacks.
struct TZtLogonParams {
  TZtLogonPolicy logonPlc;
  ZtLastCredentials lastUser;
};

// The registration of a user's logon session. Copies bound the carrier type of the hardware
// identifier to 31 characters; the password is a secret string.
struct TZtRegisterUser {
  TZtHwUserId hwID;
  ZTUString name;
  ZTUString domainName;
  ZTUString computerName;
  ZtSecretString userPW;
  LUID session{};
  LUID parentSession{};
  DWORD logonType = 0;
  DWORD mandatLevel = 0;
  DWORD mandatMark = 0;
  LONG winlogonStatus = 0;
  ZtRegUserFlg flg;
  WireBool changePsw = 0;

  TZtRegisterUser() = default;
  TZtRegisterUser(const TZtRegisterUser& other) noexcept { CopyFrom(other).Ignore(); }
  TZtRegisterUser& operator=(const TZtRegisterUser& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }

  // Copies in member order; a string that cannot be copied is left empty, the copy goes on,
  // and the first such failure is returned.
  [[nodiscard]] Status CopyFrom(const TZtRegisterUser& other) noexcept;
};

// The password length the password policy requires.
struct CTL_OUT_CHECK_PASSWORD {
  DWORD requiredLength = 0;
};

// Checks a new password, and the old one it replaces, against the password policy. Both
// are secret strings.
struct CTL_CHECK_PASSWORD {
  ZtSecretString newPassword;
  ZtSecretString oldPassword;
};

#pragma pack(push, 1)

// Stores the name and domain of the account that logged on last.
struct CTL_SET_LAST_NAME_AND_DOMAIN {
  ZtLastCredentials lastCred;
};

#pragma pack(pop)

// Asks for the logon parameters (a TZtLogonParams).
ZT_MEMBERLESS_RECORD(CTL_GET_LOGON_PARAMS);

// One network logon: the computer it came from and its result.
struct NetworkLogonEntry {
  ZTUString computerName;
  NTSTATUS result = 0;
};

// An action of terminal-logon protection; it travels as its 32-bit value.
enum CtlTlpAction : uint32_t {};

// Applies an action of terminal-logon protection to one network logon.
struct CTL_TERMINAL_LOGON_PROTECT {
  CtlTlpAction action{};
  NetworkLogonEntry entry;
};

#pragma pack(push, 1)

// Identifies a user to the security server. Copies take every character of the text
// fields; the carrier type of the hardware identifier is bounded to 31 characters. The
// password is wiped when the record is released.
struct TZtUserAuthInfo {
  WireBool forced = 0;
  WireBool msbSess = 0;
  WCHAR ssName[64] = {};
  WCHAR name[32] = {};
  WCHAR domain[64] = {};
  WCHAR pwd[32] = {};
  TZtHwUserId hwID;
  WCHAR localName[64] = {};

  TZtUserAuthInfo() = default;
  TZtUserAuthInfo(const TZtUserAuthInfo& other) noexcept { *this = other; }
  TZtUserAuthInfo& operator=(const TZtUserAuthInfo& other) noexcept;
  ~TZtUserAuthInfo() { internal::WipeBytes(pwd, sizeof(pwd)); }
};

// The number of remaining days a logon reports.
struct CTL_OUT_LOGON_USER {
  DWORD restDays = 0;
};

// The logon count.
struct CTL_OUT_LOGON_COUNT {
  DWORD logonCount = 0;
};

#pragma pack(pop)

// Checks two-factor authentication for an account, with the names and SIDs of its groups.
struct CTL_CHECK_TWOFACTORAUTH {
  ZtAccountItm accountItem;
  ZtStringList accGrpList;
  TZtSIDList accSidList;
};

#pragma pack(push, 1)

// Logs a session off with a status value.
struct CTL_LOGOFF_USER_SETEXITCODE {
  LUID luid{};
  DWORD statusCorrupt = 0;
};

// A logon session (CTL_MARK_LOGOFF_SESSION marks it as logging off, CTL_LOGOFF_USER logs it
// off).
struct ZtLogonSession {
  LUID luid{};
};
struct CTL_MARK_LOGOFF_SESSION : ZtLogonSession {};
struct CTL_LOGOFF_USER : ZtLogonSession {};

// Asks for the account bound to a user's hardware identifier.
struct CTL_GET_HWID_ACCOUNTINFO {
  TZtHwUserId hwid;
};

// A user's setting of an account's password, with its result.
struct CTL_USER_SET_PWD {
  TZtAccountIdentificator accountId;
  DWORD pwdSetRez = 0;
};

#pragma pack(pop)

// Registers a user's logon session with the driver, with the SIDs of the user's groups.
struct CTL_LOGON_USER {
  TZtRegisterUser registerUser;
  ZtListZtNew<TZtSID> sidList;
};

// Increments the logon count.
ZT_MEMBERLESS_RECORD(CTL_INC_LOGON_COUNT);
// Asks for the logon count.
ZT_MEMBERLESS_RECORD(CTL_GET_LOGON_COUNT);

static_assert(sizeof(ZtLastCredentials) == 192 && sizeof(CTL_SET_LAST_NAME_AND_DOMAIN) == 192);
static_assert(sizeof(TZtUserAuthInfo) == 614 && offsetof(TZtUserAuthInfo, ssName) == 2 &&
              offsetof(TZtUserAuthInfo, name) == 130 && offsetof(TZtUserAuthInfo, domain) == 194 &&
              offsetof(TZtUserAuthInfo, pwd) == 322 && offsetof(TZtUserAuthInfo, hwID) == 386 &&
              offsetof(TZtUserAuthInfo, localName) == 486);
static_assert(sizeof(CTL_OUT_LOGON_USER) == 4 && sizeof(CTL_OUT_LOGON_COUNT) == 4 &&
              sizeof(CTL_OUT_CHECK_PASSWORD) == 4);
static_assert(sizeof(CTL_LOGOFF_USER_SETEXITCODE) == 12 &&
              offsetof(CTL_LOGOFF_USER_SETEXITCODE, statusCorrupt) == 8);
static_assert(sizeof(CTL_MARK_LOGOFF_SESSION) == 8 && sizeof(CTL_LOGOFF_USER) == 8);
static_assert(sizeof(CTL_GET_HWID_ACCOUNTINFO) == 100);
static_assert(sizeof(CTL_USER_SET_PWD) == 196 && offsetof(CTL_USER_SET_PWD, pwdSetRez) == 192);

// Pointer-free, with an assignment of its own: its bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<TZtUserAuthInfo> = true;

ZT_RECORD_TYPE(ZtLastCredentials);
ZT_RECORD_TYPE(TZtLogonParams);
ZT_RECORD_TYPE(TZtRegisterUser);
ZT_RECORD_TYPE(CTL_OUT_CHECK_PASSWORD);
ZT_RECORD_TYPE(CTL_CHECK_PASSWORD);
ZT_RECORD_TYPE(CTL_SET_LAST_NAME_AND_DOMAIN);
ZT_RECORD_TYPE(NetworkLogonEntry);
ZT_RECORD_TYPE(CTL_TERMINAL_LOGON_PROTECT);
ZT_RECORD_TYPE(TZtUserAuthInfo);
ZT_RECORD_TYPE(CTL_OUT_LOGON_USER);
ZT_RECORD_TYPE(CTL_OUT_LOGON_COUNT);
ZT_RECORD_TYPE(CTL_CHECK_TWOFACTORAUTH);
ZT_RECORD_TYPE(CTL_LOGOFF_USER_SETEXITCODE);
ZT_RECORD_TYPE(CTL_MARK_LOGOFF_SESSION);
ZT_RECORD_TYPE(CTL_GET_HWID_ACCOUNTINFO);
ZT_RECORD_TYPE(CTL_USER_SET_PWD);
ZT_RECORD_TYPE(CTL_LOGON_USER);
ZT_RECORD_TYPE(CTL_LOGOFF_USER);

// Registers this file's record types in declaration order.
void RegisterLogonRecords(TypeRegistry& registry);

}  // namespace zt
