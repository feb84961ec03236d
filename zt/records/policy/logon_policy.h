// The logon policy of a protected computer.
#pragma once

#include <cstdint>

#include "zt/platform/types.h"
#include "zt/records/policy/accounts.h"
#include "zt/records/policy/install_data.h"
#include "zt/records/policy/security_domain.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// The plain part of the logon policy: the password policy, the limits and the switches.
// Cleared and copied as one block.
struct TZtLogonPolicyValues {
  TZtPasswordsPolicy pwds;
  uint32_t minPwValidRange = 0;
  uint32_t maxPwValidRange = 0;
  uint32_t remindPwd = 0;
  uint32_t lockTimeout = 0;
  uint32_t maxErrorCount = 0;
  WireBool denyUserChg = 0;
  WireBool useLastName = 0;
  WireBool learnMode = 0;
  WireBool trustLoader = 0;
  WireBool tLdrWasActivated = 0;
  WireBool denyMultiMandat = 0;
  WireBool alwaysNeedHwId = 0;
  WireBool alwaysNeedHwIdMD = 0;
  WireBool sdzUseLogonInfo = 0;
  WireBool showLastLogonAttempt = 0;
  WireBool useSmartCard = 0;
  WireBool lockPwdProvider = 0;
  WireBool autoUseHwId = 0;
  WireBool useMandatMarks = 0;
  uint32_t chkForZTCacheLifeTime = 0;
  char16_t secServerName[256] = {};
  WireBool bIsDelta = 0;
};

#pragma pack(pop)

static_assert(sizeof(TZtLogonPolicyValues) == 564 &&
              offsetof(TZtLogonPolicyValues, minPwValidRange) == 13 &&
              offsetof(TZtLogonPolicyValues, denyUserChg) == 33 &&
              offsetof(TZtLogonPolicyValues, useMandatMarks) == 46 &&
              offsetof(TZtLogonPolicyValues, chkForZTCacheLifeTime) == 47 &&
              offsetof(TZtLogonPolicyValues, secServerName) == 51 &&
              offsetof(TZtLogonPolicyValues, bIsDelta) == 563);

// The logon and password policy of a computer, with its security domain and unit options.
// Constructed or cleared, everything is zero or empty; reset by its type name, five members
// take other values (maxPwValidRange 42, lockTimeout 15, maxErrorCount 5, useLastName 1,
// chkForZTCacheLifeTime 30).
struct TZtLogonPolicy : TZtLogonPolicyValues {
  TZtSecurityDomain secDomain;
  ZtViUnitOptions vmOptions;

  TZtLogonPolicy() noexcept { Clear(); }
  TZtLogonPolicy(const TZtLogonPolicy& source) noexcept : TZtLogonPolicyValues() { *this = source; }
  // Member-wise; nothing is reported: a string that cannot be copied is left empty, a server
  // list keeps the entries copied before a failure.
  TZtLogonPolicy& operator=(const TZtLogonPolicy& source) noexcept;

  // Zero and empty throughout; the strings keep their buffers.
  void Clear() noexcept;
};

ZT_RECORD_TYPE(TZtLogonPolicy);

// Registers this file's record types in declaration order.
void RegisterLogonPolicyRecords(TypeRegistry& registry);

}  // namespace zt
