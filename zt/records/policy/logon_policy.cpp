// The logon policy of a protected computer.
#include "zt/records/policy/logon_policy.h"

#include "zt/serializer/members/builder.h"

namespace zt {

using internal::WipeBytes;

// Clears, copies and describes the logon policy. The default constructor calls Clear and the copy
// constructor assigns, so both rest on these two methods. The plain values go in one step through
// the base TZtLogonPolicyValues, the security domain and unit options separately. A field added to
// the base is therefore cleared and copied without further code, while one added to TZtLogonPolicy
// must be added to both methods.
void TZtLogonPolicy::Clear() noexcept {
  static_cast<TZtLogonPolicyValues&>(*this) = TZtLogonPolicyValues{};
  vmOptions.ssName.Empty();
  vmOptions.unitRole = 0;
  // The key is overwritten where it lies, so a policy that is cleared and stays in use no longer
  // holds it; the destructor would wipe it only at the end.
  WipeBytes(&vmOptions.ssGeneratedKey, sizeof(vmOptions.ssGeneratedKey));
  secDomain.domainName.Empty();
  secDomain.secServersList.DeleteAll();
}

TZtLogonPolicy& TZtLogonPolicy::operator=(const TZtLogonPolicy& source) noexcept {
  if (&source == this) return *this;
  static_cast<TZtLogonPolicyValues&>(*this) = source;
  secDomain.domainName.Assign(&source.secDomain.domainName).Ignore();
  secDomain.secServersList.CopyFrom(source.secDomain.secServersList).Ignore();
  // Uses the options' own assignment, which still takes the key and role when the name cannot be
  // copied.
  vmOptions = source.vmOptions;
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::TZtLogonPolicy) {
  ZT_MEMBER(pwds, "TZtPasswordsPolicy");
  ZT_MEMBER(minPwValidRange, "DWORD");
  ZT_MEMBER(maxPwValidRange, "DWORD", 42);
  ZT_MEMBER(remindPwd, "DWORD");
  ZT_MEMBER(lockTimeout, "DWORD", 15);
  ZT_MEMBER(maxErrorCount, "DWORD", 5);
  ZT_MEMBER(denyUserChg, "bool");
  ZT_MEMBER(useLastName, "bool", 1);
  ZT_MEMBER(learnMode, "bool");
  ZT_MEMBER(trustLoader, "bool");
  ZT_MEMBER(tLdrWasActivated, "bool");
  ZT_MEMBER(denyMultiMandat, "bool");
  ZT_MEMBER(alwaysNeedHwId, "bool");
  ZT_MEMBER(alwaysNeedHwIdMD, "bool");
  ZT_MEMBER(sdzUseLogonInfo, "bool");
  ZT_MEMBER(showLastLogonAttempt, "bool");
  ZT_MEMBER(useSmartCard, "bool");
  ZT_MEMBER(lockPwdProvider, "bool");
  ZT_MEMBER(autoUseHwId, "bool");
  ZT_MEMBER(useMandatMarks, "bool");
  ZT_MEMBER(chkForZTCacheLifeTime, "DWORD", 30);
  ZT_MEMBER(secServerName, "WCHAR");
  ZT_MEMBER(bIsDelta, "bool");
  ZT_MEMBER(secDomain, "TZtSecurityDomain");
  ZT_MEMBER(vmOptions, "ZtViUnitOptions");
}

namespace zt {

void RegisterLogonPolicyRecords(TypeRegistry& registry) {
  RegisterRecords<TZtLogonPolicy>(registry);
}

}  // namespace zt
