// The event-log policy and the security policy of a computer, which gathers every policy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/audit_policy.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/install_data.h"
#include "zt/records/policy/integrity.h"
#include "zt/records/policy/logon_policy.h"
#include "zt/records/policy/mandatory.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// One event-log flag.
struct TZtEventLogEnum {
  BOOL onFlag = 0;
};

#pragma pack(pop)

static_assert(sizeof(TZtEventLogEnum) == 4);

// The event-log policy: 33 flags, two periods and the syslog receiver's address and port.
// Constructed, reset by SetDefaults and reset by its type name alike: flags and periods 0,
// no address, port 514.
struct TZtEventLogPolicy {
  static constexpr int32_t kFlags = 33;
  static constexpr DWORD kSyslogPort = 514;

  TZtEventLogEnum eventLogEnum[kFlags];
  DWORD periodMin = 0;
  DWORD periodSyslog = 0;
  ZTUString syslogAddr;
  DWORD dwSyslogPort = kSyslogPort;

  TZtEventLogPolicy() noexcept = default;
  TZtEventLogPolicy(const TZtEventLogPolicy& other) noexcept { *this = other; }
  // Member-wise. Nothing is reported: an address that cannot be copied for lack of memory is
  // left empty, and the other members are still copied.
  TZtEventLogPolicy& operator=(const TZtEventLogPolicy& other) noexcept;

  void SetDefaults() noexcept;
};

// Every policy of one computer. Reset by its type name, or read from a stream that lacks
// one, a member policy takes its type's constructed value (its registered defaults apply
// only inside a member record that is present): the logon policy cleared, the audit
// policy's seven event switches off, the clearing policy all zero. The data key is wiped
// when the policy goes.
struct TZtSecurityPolicy {
  TZtLogonPolicy logon;
  TZtIntegrityPolicy integr;
  TZtAuditPolicy audit;
  TZtNetPolicy net;
  TZtBlockedExts blockExt;
  TZtMandatLevelsPolicy mandat;
  TZtMandatMarkSet mandatMarks;
  TZtClearingPolicy clear;
  TZtDeactivatedModeInfo deactivatedInfo;
  DWORD resFilesCopiesCounter = 0;
  TZtEventLogPolicy eventLog;
  TZtKey ztSecDataKey;

  TZtSecurityPolicy() noexcept = default;
  TZtSecurityPolicy(const TZtSecurityPolicy&) noexcept = default;
  TZtSecurityPolicy& operator=(const TZtSecurityPolicy&) noexcept = default;
  ~TZtSecurityPolicy() { internal::WipeBytes(&ztSecDataKey, sizeof(ztSecDataKey)); }
};

ZT_RECORD_TYPE(TZtEventLogEnum);
ZT_RECORD_TYPE(TZtEventLogPolicy);
ZT_RECORD_TYPE(TZtSecurityPolicy);

// Registers this file's record types in declaration order.
void RegisterSecurityPolicyRecords(TypeRegistry& registry);

}  // namespace zt
