// The event-log policy and the security policy of a computer, which gathers every policy.
#include "zt/records/policy/security_policy.h"

#include <algorithm>
#include <iterator>

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies and resets the event-log policy, and describes it along with the record that gathers the
// policies of a computer. The copy constructor goes through this operator, so both ways of copying
// give the same result. TZtSecurityPolicy has only a description here: its copying is defaulted
// and follows the rules of its members.
TZtEventLogPolicy& TZtEventLogPolicy::operator=(const TZtEventLogPolicy& other) noexcept {
  if (&other == this) return *this;
  periodMin = other.periodMin;
  periodSyslog = other.periodSyslog;
  syslogAddr.Assign(&other.syslogAddr).Ignore();  // left empty when memory runs out
  dwSyslogPort = other.dwSyslogPort;
  // The 33 flags form a built-in array, which cannot be assigned whole, so they are copied one by
  // one.
  std::copy(std::begin(other.eventLogEnum), std::end(other.eventLogEnum), eventLogEnum);
  return *this;
}

void TZtEventLogPolicy::SetDefaults() noexcept {
  periodMin = 0;
  periodSyslog = 0;
  syslogAddr.Empty();
  dwSyslogPort = kSyslogPort;
  for (TZtEventLogEnum& flag : eventLogEnum) flag = TZtEventLogEnum{};
}

}  // namespace zt

ZT_DESCRIBE(zt::TZtEventLogEnum) { ZT_MEMBER(onFlag, "BOOL"); }

ZT_DESCRIBE(zt::TZtEventLogPolicy) {
  ZT_MEMBER(eventLogEnum, "TZtEventLogEnum");
  ZT_MEMBER(periodMin, "DWORD");
  ZT_MEMBER(periodSyslog, "DWORD");
  ZT_MEMBER(syslogAddr, "ZTUString");
  // Shares its constant with the constructor and SetDefaults, so a change of port reaches all
  // three.
  ZT_MEMBER(dwSyslogPort, "DWORD", zt::TZtEventLogPolicy::kSyslogPort);
}

// Each policy member defaults to its type's constructed value.
ZT_DESCRIBE(zt::TZtSecurityPolicy) {
  ZT_MEMBER(logon, "TZtLogonPolicy");
  // If a stream lacks this member altogether, checkFsOnBoot becomes 0; if the member is present
  // but lacks that field, it becomes 1.
  ZT_MEMBER(integr, "TZtIntegrityPolicy");
  ZT_MEMBER(audit, "TZtAuditPolicy");
  ZT_MEMBER(net, "TZtNetPolicy");
  ZT_MEMBER(blockExt, "TZtBlockedExts");
  ZT_MEMBER(mandat, "TZtMandatLevelsPolicy");
  ZT_MEMBER(mandatMarks, "TZtMandatMarkSet");
  ZT_MEMBER(clear, "TZtClearingPolicy");
  ZT_MEMBER(deactivatedInfo, "TZtDeactivatedModeInfo");
  ZT_MEMBER(resFilesCopiesCounter, "DWORD");
  ZT_MEMBER(eventLog, "TZtEventLogPolicy");
  ZT_SECRET_FIELD(ztSecDataKey, "TZtKey");
}

namespace zt {

void RegisterSecurityPolicyRecords(TypeRegistry& registry) {
  RegisterRecords<TZtEventLogEnum, TZtEventLogPolicy, TZtSecurityPolicy>(registry);
}

}  // namespace zt
