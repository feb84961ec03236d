// Accounts, blocked users, logon information and PIN codes.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/policy/accounts.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/time_values.h"

namespace zt {

// Why a user is blocked; it travels as its 32-bit value.
enum ZtBlockReason : uint32_t {};

// One PIN-code entry: 454 bytes nothing here looks into; it travels as its bytes. It holds
// a PIN, so it is wiped when released (in a record or in a list).
struct _ZTPinCode {
  uint8_t bytes[454] = {};

  _ZTPinCode() noexcept = default;
  _ZTPinCode(const _ZTPinCode&) noexcept = default;
  _ZTPinCode& operator=(const _ZTPinCode&) noexcept = default;
  ~_ZTPinCode() { internal::WipeBytes(bytes, sizeof(bytes)); }
};
using ZTPinCode = _ZTPinCode;
static_assert(sizeof(ZTPinCode) == 454);

// Pointer-free, with a destructor of its own: its bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<ZTPinCode> = true;

// The account list.
struct CTL_OUT_ACCOUNTS_LIST {
  ZtListZtNew<ZtAccountItm> accountsList;
};

// The logon information of one user. Constructed, it is a first logon; reset by its type
// name, it is not.
struct TZtLogonInfoItm {
  ZTUString name;
  ZTUString domain;
  ZtBlockReason blockReason{};
  DWORD pwdErrCount = 0;
  WireBool isBlocked = 0;
  WireBool isFirstLogon = 1;
  LARGE_INTEGER lastAttemptTime{};
  LARGE_INTEGER lastLogonTime{};
  LARGE_INTEGER curLogonTime{};
  DWORD curlogonType = 0;
  DWORD lastlogonType = 0;
  ZtArray<LARGE_INTEGER> curLogonAttemptTimes;
  ZtArray<LARGE_INTEGER> lastLogonAttemptTimes;
  TZtSignature curLogonUserSignature;
  TZtSignature lastLogonUserSignature;

  TZtLogonInfoItm() = default;
  TZtLogonInfoItm(const TZtLogonInfoItm& other) noexcept { CopyFrom(other).Ignore(); }
  TZtLogonInfoItm& operator=(const TZtLogonInfoItm& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~TZtLogonInfoItm() = default;

  // Copies every member; a string or array that cannot be copied is left empty, the copy
  // goes on, and the first such failure is returned.
  [[nodiscard]] Status CopyFrom(const TZtLogonInfoItm& other) noexcept;
};

// The logon information of every blocked user.
struct CTL_OUT_BLOCKEDUSERS_LIST {
  ZtListZtNew<TZtLogonInfoItm> blockedUsers;
};

// Which user to unblock, from which block reason, with an action code.
struct TZtUnblockUserIn {
  DWORD action = 0;
  ZtBlockReason blockReason{};
  ZTUString name;
  ZTUString domain;
};

#pragma pack(push, 1)

// A user's logon information in short form.
struct TZtGetUserLogonInfoOut {
  WireBool isFirstLogon = 0;
  TZtLockDateTime lastLogonTime;
  DWORD logonType = 0;
  DWORD logonAttemptCount = 0;
  DWORD isUserAccountChanged = 0;
};

// Sets or changes a PIN code: the entry's index, the entry, the new and the old PIN and the
// user it belongs to. The entry and both PINs are wiped when the record is released.
struct TZtSetPincode {
  DWORD idx = 0;
  ZTPinCode pinCode;
  char pinPwd[20] = {};
  char oldPinPwd[20] = {};
  char userName[32] = {};
  char userDomain[64] = {};

  TZtSetPincode() = default;
  TZtSetPincode(const TZtSetPincode&) = default;
  TZtSetPincode& operator=(const TZtSetPincode&) = default;
  ~TZtSetPincode() {
    internal::WipeBytes(pinPwd, sizeof(pinPwd));
    internal::WipeBytes(oldPinPwd, sizeof(oldPinPwd));
  }
};

#pragma pack(pop)

static_assert(sizeof(TZtGetUserLogonInfoOut) == 20 &&
              offsetof(TZtGetUserLogonInfoOut, lastLogonTime) == 1 &&
              offsetof(TZtGetUserLogonInfoOut, logonType) == 8);
static_assert(sizeof(TZtSetPincode) == 594 && offsetof(TZtSetPincode, pinCode) == 4 &&
              offsetof(TZtSetPincode, pinPwd) == 458 && offsetof(TZtSetPincode, oldPinPwd) == 478 &&
              offsetof(TZtSetPincode, userName) == 498 &&
              offsetof(TZtSetPincode, userDomain) == 530);

// Pointer-free, with special members of its own: its bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<TZtSetPincode> = true;

// Every PIN-code entry. The entries are not registered: the list travels untyped, each entry
// as its 454 bytes.
struct CTL_OUT_PINCODES_LIST {
  ZtListZtNew<ZTPinCode> pinCodes;
};

// The product's account base: the super administrator's name and every account.
struct ZtUsersBase {
  ZTUString superAdmName;
  ZtListZtNew<ZtAccountItm> list;
};

// The logon information of every user.
struct ZtLogonInfo {
  ZtListZtNew<TZtLogonInfoItm> list;
};

#pragma pack(push, 1)

// One account by name and domain: CTL_GET_ACCOUNT_PARAMS asks for it, CTL_DELETE_ACCOUNT
// deletes it, CTL_GET_USER_LOGON_INFO asks for its logon information.
struct ZtAccountIdRequest {
  TZtAccountIdentificator accountId;
};
struct CTL_GET_ACCOUNT_PARAMS : ZtAccountIdRequest {};
struct CTL_DELETE_ACCOUNT : ZtAccountIdRequest {};
struct CTL_GET_USER_LOGON_INFO : ZtAccountIdRequest {};

#pragma pack(pop)

static_assert(sizeof(CTL_GET_ACCOUNT_PARAMS) == 192 && sizeof(CTL_DELETE_ACCOUNT) == 192 &&
              sizeof(CTL_GET_USER_LOGON_INFO) == 192);

// One account record: CTL_SET_ACCOUNT_PARAMS changes it, CTL_CREATE_ACCOUNT creates it.
struct ZtAccountRequest {
  ZtAccountItm accountItem;
};
struct CTL_SET_ACCOUNT_PARAMS : ZtAccountRequest {};
struct CTL_CREATE_ACCOUNT : ZtAccountRequest {};

// Creates an account together with its group names, its SIDs and a domain controller.
struct CTL_CREATE_ACCOUNT_EX {
  ZtAccountItm accountItem;
  ZtStringList accGrpList;
  TZtSIDList accSidList;
  ZTUString DCName;
  DWORD ctlFlag = 1;
  WireBool bIsDelta = 0;
};

// The Windows error code of an account creation.
struct CTL_OUT_CREATE_ACCOUNT_EX {
  DWORD winError = 0;
};

// Asks for the account list, with the known passwords or without.
struct CTL_GET_ACCOUNTS_LIST {
  WireBool getKnownPwd = 0;
};

// Asks for the logon information of the blocked users.
ZT_MEMBERLESS_RECORD(CTL_GET_BLOCKEDUSERS_LIST);

// Unblocks one user.
struct CTL_UNBLOCK_USER {
  TZtUnblockUserIn unblockUser;
};

// Asks for the PIN-code entries.
ZT_MEMBERLESS_RECORD(CTL_GET_PINCODES_LIST);

// Sets or changes a PIN code.
struct CTL_SET_PINCODE {
  TZtSetPincode pin;
};
static_assert(sizeof(CTL_SET_PINCODE) == 594);

ZT_RECORD_TYPE(CTL_OUT_ACCOUNTS_LIST);
ZT_RECORD_TYPE(TZtLogonInfoItm);
ZT_RECORD_TYPE(CTL_OUT_BLOCKEDUSERS_LIST);
ZT_RECORD_TYPE(TZtUnblockUserIn);
ZT_RECORD_TYPE(TZtGetUserLogonInfoOut);
ZT_RECORD_TYPE(TZtSetPincode);
ZT_RECORD_TYPE(CTL_OUT_PINCODES_LIST);
ZT_RECORD_TYPE(ZtUsersBase);
ZT_RECORD_TYPE(ZtLogonInfo);
ZT_RECORD_TYPE(CTL_GET_ACCOUNT_PARAMS);
ZT_RECORD_TYPE(CTL_SET_ACCOUNT_PARAMS);
ZT_RECORD_TYPE(CTL_DELETE_ACCOUNT);
ZT_RECORD_TYPE(CTL_CREATE_ACCOUNT);
ZT_RECORD_TYPE(CTL_CREATE_ACCOUNT_EX);
ZT_RECORD_TYPE(CTL_OUT_CREATE_ACCOUNT_EX);
ZT_RECORD_TYPE(CTL_GET_ACCOUNTS_LIST);
ZT_RECORD_TYPE(CTL_UNBLOCK_USER);
ZT_RECORD_TYPE(CTL_GET_USER_LOGON_INFO);
ZT_RECORD_TYPE(CTL_SET_PINCODE);

// Registers this file's record types in declaration order.
void RegisterAccountMessageRecords(TypeRegistry& registry);

}  // namespace zt
