// Logon, credentials, passwords and user logon messages.
#include "zt/records/control/logon.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies the two logon records that need copy code of their own, then describes and registers the
// logon messages. TZtRegisterUser goes member by member because its strings can fail; its copy
// constructor and assignment run through CopyFrom and drop the status, so a caller that must know
// of a failure calls CopyFrom itself. TZtUserAuthInfo holds only fixed fields and is copied as
// blocks of bytes around its hardware identifier. The descriptions give each record's members in
// wire order.
Status TZtRegisterUser::CopyFrom(const TZtRegisterUser& other) noexcept {
  if (&other == this) return kStatusOk;
  FirstFailure copy;
  AssignTerminated(hwID.hwid, other.hwID.hwid);
  copy.Note(name.Assign(&other.name));
  copy.Note(domainName.Assign(&other.domainName));
  copy.Note(computerName.Assign(&other.computerName));
  copy.Note(userPW.Assign(other.userPW));
  session = other.session;
  parentSession = other.parentSession;
  logonType = other.logonType;
  mandatLevel = other.mandatLevel;
  mandatMark = other.mandatMark;
  winlogonStatus = other.winlogonStatus;
  flg = other.flg;
  changePsw = other.changePsw;
  // If domainName and userPW both fail, this is the status of domainName. The sessions, levels and
  // flags have been copied by then, so a failure leaves a partly updated record, not the old one.
  return copy.status();
}

TZtUserAuthInfo& TZtUserAuthInfo::operator=(const TZtUserAuthInfo& other) noexcept {
  // memcpy must not be given overlapping ranges, so copying onto itself has to leave here.
  if (&other == this) return *this;
  // The flags and the four text arrays, every character.
  std::memcpy(static_cast<void*>(this), &other, offsetof(TZtUserAuthInfo, hwID));
  // The block above covers bytes 0 to 385 (2 for the flags, 384 for the arrays) and stops where
  // hwID begins, so that the identifier gets its bounded copy. A field added behind hwID needs a
  // line of its own here.
  AssignTerminated(hwID.hwid, other.hwID.hwid);
  std::memcpy(localName, other.localName, sizeof(localName));
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::ZtLastCredentials) { ZT_MEMBER(accId, "TZtAccountIdentificator"); }

ZT_DESCRIBE(zt::TZtLogonParams) {
  ZT_MEMBER(logonPlc, "TZtLogonPolicy");
  ZT_MEMBER(lastUser, "ZtLastCredentials");
}

ZT_DESCRIBE(zt::TZtRegisterUser) {
  ZT_MEMBER(hwID, "TZtHwUserId");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(domainName, "ZTUString");
  ZT_MEMBER(computerName, "ZTUString");
  // The member is a ZtSecretString but is declared with the text of a plain string; the key hashes
  // this text, so another text would give another key.
  ZT_MEMBER(userPW, "ZTUString");
  ZT_MEMBER(session, "LUID");
  ZT_MEMBER(parentSession, "LUID");
  ZT_MEMBER(logonType, "DWORD");
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMark, "DWORD");
  ZT_MEMBER(winlogonStatus, "LONG");
  ZT_MEMBER(flg, "ZtRegUserFlg");
  ZT_MEMBER(changePsw, "bool");
}

ZT_DESCRIBE(zt::CTL_OUT_CHECK_PASSWORD) { ZT_MEMBER(requiredLength, "DWORD"); }

ZT_DESCRIBE(zt::CTL_CHECK_PASSWORD) {
  ZT_MEMBER(newPassword, "ZTUString");
  ZT_MEMBER(oldPassword, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_SET_LAST_NAME_AND_DOMAIN) { ZT_MEMBER(lastCred, "ZtLastCredentials"); }

ZT_DESCRIBE(zt::NetworkLogonEntry) {
  ZT_MEMBER(computerName, "ZTUString");
  ZT_MEMBER(result, "NTSTATUS");
}

ZT_DESCRIBE(zt::CTL_TERMINAL_LOGON_PROTECT) {
  ZT_MEMBER(action, "CtlTlpAction");
  ZT_MEMBER(entry, "NetworkLogonEntry");
}

ZT_DESCRIBE(zt::TZtUserAuthInfo) {
  ZT_MEMBER(forced, "bool");
  ZT_MEMBER(msbSess, "bool");
  ZT_MEMBER(ssName, "WCHAR");
  ZT_MEMBER(name, "WCHAR");
  ZT_MEMBER(domain, "WCHAR");
  ZT_SECRET_FIELD(pwd, "WCHAR");  // wiped by the destructor; fixed arrays have no text form
  ZT_MEMBER(hwID, "TZtHwUserId");
  ZT_MEMBER(localName, "WCHAR");
}

ZT_DESCRIBE(zt::CTL_OUT_LOGON_USER) { ZT_MEMBER(restDays, "DWORD"); }
ZT_DESCRIBE(zt::CTL_OUT_LOGON_COUNT) { ZT_MEMBER(logonCount, "DWORD"); }

ZT_DESCRIBE(zt::CTL_CHECK_TWOFACTORAUTH) {
  ZT_MEMBER(accountItem, "ZtAccountItm");
  ZT_MEMBER(accGrpList, "ZtStringList");
  ZT_MEMBER(accSidList, "TZtSIDList");
}

ZT_DESCRIBE(zt::CTL_LOGOFF_USER_SETEXITCODE) {
  ZT_MEMBER(luid, "LUID");
  ZT_MEMBER(statusCorrupt, "DWORD");
}

// Both messages carry the same LUID; only the type name tells the peer whether to mark the session
// or log it off.
ZT_SHARED_MEMBERS(LogonSession) { ZT_MEMBER(luid, "LUID"); }
ZT_DESCRIBE_WITH(zt::CTL_MARK_LOGOFF_SESSION, LogonSession);
ZT_DESCRIBE_WITH(zt::CTL_LOGOFF_USER, LogonSession);

ZT_DESCRIBE(zt::CTL_GET_HWID_ACCOUNTINFO) { ZT_MEMBER(hwid, "TZtHwUserId"); }

ZT_DESCRIBE(zt::CTL_USER_SET_PWD) {
  ZT_MEMBER(accountId, "TZtAccountIdentificator");
  ZT_MEMBER(pwdSetRez, "DWORD");
}

ZT_DESCRIBE(zt::CTL_LOGON_USER) {
  ZT_MEMBER(registerUser, "TZtRegisterUser");
  ZT_MEMBER(sidList, "ZtListZtNew<TZtSID>");
}

namespace zt {

// The three requests without members have no description above and appear only in this list.
void RegisterLogonRecords(TypeRegistry& registry) {
  RegisterRecords<ZtLastCredentials, TZtLogonParams, TZtRegisterUser, CTL_OUT_CHECK_PASSWORD,
                  CTL_CHECK_PASSWORD, CTL_SET_LAST_NAME_AND_DOMAIN, CTL_GET_LOGON_PARAMS,
                  NetworkLogonEntry, CTL_TERMINAL_LOGON_PROTECT, TZtUserAuthInfo,
                  CTL_OUT_LOGON_USER, CTL_OUT_LOGON_COUNT, CTL_CHECK_TWOFACTORAUTH,
                  CTL_INC_LOGON_COUNT, CTL_GET_LOGON_COUNT, CTL_LOGOFF_USER_SETEXITCODE,
                  CTL_MARK_LOGOFF_SESSION, CTL_GET_HWID_ACCOUNTINFO, CTL_USER_SET_PWD,
                  CTL_LOGON_USER, CTL_LOGOFF_USER>(registry);
}

}  // namespace zt
