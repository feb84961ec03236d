// Account records, the password policy and the names of a computer.
#include "zt/records/policy/accounts.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies accounts and describes the account, password-policy and computer-name records to the
// registry. CopyFrom does the work behind the account's copy constructor and assignment; both drop
// its status, so a caller that must notice a failed copy has to call it directly. Apart from the
// flags, plain values are copied last, after every step that can fail.
Status ZtAccountItm::CopyFrom(const ZtAccountItm* source) noexcept {
  if (source == nullptr) return kStatusInvalidParameter;
  // Without this exit a self-copy would lose the password: pwdValid and pwd are cleared below, and
  // the source tested afterwards would be the same, already cleared account.
  if (source == this) return kStatusOk;
  flag = source->flag;
  // Stays down until the password has been copied, so a failure in between never leaves the
  // account claiming a password it did not receive.
  flag.pwdValid = 0;
  ZT_TRY(domain.Assign(&source->domain));
  ZT_TRY(name.Assign(&source->name));
  ZT_TRY(fullName.Assign(&source->fullName));
  ZT_TRY(description.Assign(&source->description));
  // The old password goes whole, whether or not a new one follows.
  pwd.Clear();
  if (source->flag.pwdValid != 0) {
    ZT_TRY(pwd.Assign(source->pwd));
    flag.pwdValid = 1;
  }
  ZT_TRY(mandatMarks.marks.CopyFrom(source->mandatMarks.marks));
  hwid = source->hwid;
  mandatLevel = source->mandatLevel;
  pwDateTime = source->pwDateTime;
  ztSchedule = source->ztSchedule;
  accValidity = source->accValidity;
  maxZtSessionCnt = source->maxZtSessionCnt;
  accountType = source->accountType;
  return kStatusOk;
}

}  // namespace zt

ZT_POINTER_LIST_INSTANCE(zt::ZtAccountItm, kDestroy, kMembers);

ZT_DESCRIBE(zt::ZtAccountItm) {
  ZT_MEMBER(flag, "ZtAccountInfoFlag");
  ZT_MEMBER(domain, "ZTUString");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(fullName, "ZTUString");
  ZT_MEMBER(description, "ZTUString");
  ZT_MEMBER(pwd, "ZTUString");
  ZT_MEMBER(hwid, "TZtHwUserId");
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMarks, "ZtAccountMandatMarks");
  ZT_MEMBER(pwDateTime, "LARGE_INTEGER");
  ZT_MEMBER(ztSchedule, "ZtScheduleUser");
  ZT_MEMBER(accValidity, "ZtTimeRange");
  ZT_MEMBER(maxZtSessionCnt, "DWORD");
  ZT_MEMBER(accountType, "ZtAccountType");
  // Registered although CopyFrom skips it: an assigned account keeps its own value, a
  // copy-constructed one starts at 0.
  ZT_MEMBER(bIsDelta, "bool");
}

ZT_DESCRIBE(zt::TZtPasswordsPolicy) {
  ZT_MEMBER(minPwLen, "DWORD", 6);
  ZT_MEMBER(pwNeedChangsSymbs, "DWORD");
  ZT_MEMBER(pwNeedDigits, "bool");
  ZT_MEMBER(pwNeedSymbols, "bool");
  ZT_MEMBER(pwNeedBigSmallChars, "bool");
  ZT_MEMBER(pwNoFirstLastDigits, "bool");
  ZT_MEMBER(bIsDelta, "bool");
}

ZT_DESCRIBE(zt::ZtCompNames) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(fullName, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(priority, "CompNameType");
}

namespace zt {

void RegisterAccountRecords(TypeRegistry& registry) {
  RegisterRecords<ZtAccountItm, TZtPasswordsPolicy, ZtCompNames>(registry);
}

}  // namespace zt
