// Computed user rights and the mandatory marks of an account.
#pragma once

#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/platform/types.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The rights computed for a logged-on user. Constructed, it allows printing; reset by its
// type name, every switch is off.
struct TZtComputedUserParams {
  WireBool computed = 0;
  WireBool viewJournals = 0;
  WireBool auditControl = 0;
  WireBool editAccount = 0;
  WireBool needTwoFactorAuth = 0;
  WireBool discrControl = 0;
  WireBool integrityControl = 0;
  WireBool editPolices = 0;
  WireBool viewParametrs = 0;
  WireBool localLogon = 0;
  WireBool remoteLogon = 0;
  WireBool allowUninstall = 0;
  WireBool noNeedLogonAudit = 0;
  WireBool noNeedAccessAudit = 0;
  WireBool thisIsAdmin = 0;
  WireBool mandatControl = 0;
  uint32_t maxAccessLevel = 0;
  ZtListZtNew<uint32_t> mandatMarks;
  WireBool userCanPrint = 1;
  WireBool canSeePrintCopy = 0;
  WireBool canSeeShadowFileCopy = 0;
  WireBool viewFWSettings = 0;
  WireBool editFWSettings = 0;
  WireBool forcedShutdown = 0;
  WireBool viewIPSSettings = 0;
  WireBool editIPSSettings = 0;

  TZtComputedUserParams() = default;
  TZtComputedUserParams(const TZtComputedUserParams& other) { *this = other; }
  // Member-wise; a mark list that cannot be copied keeps the marks it held.
  TZtComputedUserParams& operator=(const TZtComputedUserParams& other);
};

// The mandatory marks of an account.
struct ZtAccountMandatMarks {
  ZtListZtNew<uint32_t> marks;
};

ZT_RECORD_TYPE(TZtComputedUserParams);
ZT_RECORD_TYPE(ZtAccountMandatMarks);

// Registers this file's record types in declaration order.
void RegisterUserRightsRecords(TypeRegistry& registry);

}  // namespace zt
