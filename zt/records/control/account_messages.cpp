// Accounts, blocked users, logon information and PIN codes.
#include "zt/records/control/account_messages.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies logon information and lists the members of the account, blocked-user and PIN records for
// the serializer. Each description pairs a member with the name of its declared type, which can
// differ from the C++ one: a WireBool is named "bool". Requests of identical content share one
// member list. RegisterAccountMessageRecords at the end hands the record types to a registry. A
// new member has to be added to the struct and its description, and in TZtLogonInfoItm to CopyFrom
// as well.
Status TZtLogonInfoItm::CopyFrom(const TZtLogonInfoItm& other) noexcept {
  // Copying a record onto itself stops here, before its strings and arrays are assigned from
  // themselves.
  if (&other == this) return kStatusOk;
  // Gathers the result of each step that reports one, so a failed name does not keep the times and
  // signatures from being copied.
  FirstFailure copy;
  copy.Note(name.Assign(&other.name));
  copy.Note(domain.Assign(&other.domain));
  blockReason = other.blockReason;
  pwdErrCount = other.pwdErrCount;
  isBlocked = other.isBlocked;
  isFirstLogon = other.isFirstLogon;
  lastAttemptTime = other.lastAttemptTime;
  lastLogonTime = other.lastLogonTime;
  curLogonTime = other.curLogonTime;
  curlogonType = other.curlogonType;
  lastlogonType = other.lastlogonType;
  // The range runs from position 0 up to the position just past the last element, so an empty
  // array gives an empty range.
  copy.Note(curLogonAttemptTimes.AssignRange(
      other.curLogonAttemptTimes.Position(0),
      other.curLogonAttemptTimes.Position(other.curLogonAttemptTimes.count())));
  copy.Note(lastLogonAttemptTimes.AssignRange(
      other.lastLogonAttemptTimes.Position(0),
      other.lastLogonAttemptTimes.Position(other.lastLogonAttemptTimes.count())));
  curLogonUserSignature = other.curLogonUserSignature;
  lastLogonUserSignature = other.lastLogonUserSignature;
  return copy.status();
}

}  // namespace zt

// These are the two element types of this group's own lists: TZtLogonInfoItm serves both
// CTL_OUT_BLOCKEDUSERS_LIST and ZtLogonInfo, ZTPinCode serves CTL_OUT_PINCODES_LIST.
ZT_POINTER_LIST_INSTANCE(zt::TZtLogonInfoItm, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZTPinCode, kDestroy, kMembers);

ZT_DESCRIBE(zt::CTL_OUT_ACCOUNTS_LIST) { ZT_MEMBER(accountsList, "ZtListZtNew<ZtAccountItm>"); }

ZT_DESCRIBE(zt::TZtLogonInfoItm) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(domain, "ZTUString");
  ZT_MEMBER(blockReason, "ZtBlockReason");
  ZT_MEMBER(pwdErrCount, "DWORD");
  ZT_MEMBER(isBlocked, "bool");
  // No default is given here, although the constructor sets 1; this is why a reset by type name
  // differs from a new record.
  ZT_MEMBER(isFirstLogon, "bool");
  ZT_MEMBER(lastAttemptTime, "LARGE_INTEGER");
  ZT_MEMBER(lastLogonTime, "LARGE_INTEGER");
  ZT_MEMBER(curLogonTime, "LARGE_INTEGER");
  ZT_MEMBER(curlogonType, "DWORD");
  ZT_MEMBER(lastlogonType, "DWORD");
  ZT_MEMBER(curLogonAttemptTimes, "ZtArray<LARGE_INTEGER>");
  ZT_MEMBER(lastLogonAttemptTimes, "ZtArray<LARGE_INTEGER>");
  ZT_MEMBER(curLogonUserSignature, "TZtSignature");
  ZT_MEMBER(lastLogonUserSignature, "TZtSignature");
}

ZT_DESCRIBE(zt::CTL_OUT_BLOCKEDUSERS_LIST) {
  ZT_MEMBER(blockedUsers, "ZtListZtNew<TZtLogonInfoItm>");
}

ZT_DESCRIBE(zt::TZtUnblockUserIn) {
  ZT_MEMBER(action, "DWORD");
  ZT_MEMBER(blockReason, "ZtBlockReason");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(domain, "ZTUString");
}

ZT_DESCRIBE(zt::TZtGetUserLogonInfoOut) {
  ZT_MEMBER(isFirstLogon, "bool");
  ZT_MEMBER(lastLogonTime, "TZtLockDateTime");
  ZT_MEMBER(logonType, "DWORD");
  ZT_MEMBER(logonAttemptCount, "DWORD");
  ZT_MEMBER(isUserAccountChanged, "DWORD");
}

// Fixed arrays have no text form: the PINs never show in one.
ZT_DESCRIBE(zt::TZtSetPincode) {
  ZT_MEMBER(idx, "DWORD");
  // The three members marked secret are the same three that are wiped on release: the entry by its
  // own destructor, both PINs by that of TZtSetPincode.
  ZT_SECRET_FIELD(pinCode, "ZTPinCode");
  ZT_SECRET_FIELD(pinPwd, "char");
  ZT_SECRET_FIELD(oldPinPwd, "char");
  // For the arrays the type name is that of one element; the lengths, 32 here and 64 for the
  // domain, stand only in the struct.
  ZT_MEMBER(userName, "char");
  ZT_MEMBER(userDomain, "char");
}

ZT_DESCRIBE(zt::CTL_OUT_PINCODES_LIST) { ZT_MEMBER(pinCodes, "ZtListZtNew<ZTPinCode>"); }

ZT_DESCRIBE(zt::ZtUsersBase) {
  ZT_MEMBER(superAdmName, "ZTUString");
  ZT_MEMBER(list, "ZtListZtNew<ZtAccountItm>");
}

ZT_DESCRIBE(zt::ZtLogonInfo) { ZT_MEMBER(list, "ZtListZtNew<TZtLogonInfoItm>"); }

// One list serves three requests that add nothing to their common base ZtAccountIdRequest. A
// member added to just one of them would need a description of its own.
ZT_SHARED_MEMBERS(AccountIdRequest) { ZT_MEMBER(accountId, "TZtAccountIdentificator"); }
ZT_DESCRIBE_WITH(zt::CTL_GET_ACCOUNT_PARAMS, AccountIdRequest);
ZT_DESCRIBE_WITH(zt::CTL_DELETE_ACCOUNT, AccountIdRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_USER_LOGON_INFO, AccountIdRequest);

ZT_SHARED_MEMBERS(AccountRequest) { ZT_MEMBER(accountItem, "ZtAccountItm"); }
ZT_DESCRIBE_WITH(zt::CTL_SET_ACCOUNT_PARAMS, AccountRequest);
ZT_DESCRIBE_WITH(zt::CTL_CREATE_ACCOUNT, AccountRequest);

ZT_DESCRIBE(zt::CTL_CREATE_ACCOUNT_EX) {
  ZT_MEMBER(accountItem, "ZtAccountItm");
  ZT_MEMBER(accGrpList, "ZtStringList");
  ZT_MEMBER(accSidList, "TZtSIDList");
  ZT_MEMBER(DCName, "ZTUString");
  // The third argument repeats the 1 that the struct gives ctlFlag; keep the two equal, or a reset
  // record and a new one will differ.
  ZT_MEMBER(ctlFlag, "DWORD", 1);
  ZT_MEMBER(bIsDelta, "bool");
}

ZT_DESCRIBE(zt::CTL_OUT_CREATE_ACCOUNT_EX) { ZT_MEMBER(winError, "DWORD"); }
ZT_DESCRIBE(zt::CTL_GET_ACCOUNTS_LIST) { ZT_MEMBER(getKnownPwd, "bool"); }
ZT_DESCRIBE(zt::CTL_UNBLOCK_USER) { ZT_MEMBER(unblockUser, "TZtUnblockUserIn"); }
// The message holds the PINs by value, so releasing it also runs the wiping destructor of
// TZtSetPincode.
ZT_DESCRIBE(zt::CTL_SET_PINCODE) { ZT_MEMBER(pin, "TZtSetPincode"); }

namespace zt {

void RegisterAccountMessageRecords(TypeRegistry& registry) {
  // CTL_GET_BLOCKEDUSERS_LIST and CTL_GET_PINCODES_LIST are listed although they have no
  // description above, being memberless. ZTPinCode is left out on purpose, as its entries travel
  // untyped.
  RegisterRecords<CTL_OUT_ACCOUNTS_LIST, TZtLogonInfoItm, CTL_OUT_BLOCKEDUSERS_LIST,
                  TZtUnblockUserIn, TZtGetUserLogonInfoOut, TZtSetPincode, CTL_OUT_PINCODES_LIST,
                  ZtUsersBase, ZtLogonInfo, CTL_GET_ACCOUNT_PARAMS, CTL_SET_ACCOUNT_PARAMS,
                  CTL_DELETE_ACCOUNT, CTL_CREATE_ACCOUNT, CTL_CREATE_ACCOUNT_EX,
                  CTL_OUT_CREATE_ACCOUNT_EX, CTL_GET_ACCOUNTS_LIST, CTL_GET_BLOCKEDUSERS_LIST,
                  CTL_UNBLOCK_USER, CTL_GET_USER_LOGON_INFO, CTL_GET_PINCODES_LIST,
                  CTL_SET_PINCODE>(registry);
}

}  // namespace zt
