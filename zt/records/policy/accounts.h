// Account records, the password policy and the names of a computer.
#pragma once

#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/secret_string.h"
#include "zt/core/status.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/policy/user_rights.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The kind of an account, carried as its 32-bit value.
enum class ZtAccountType : uint32_t {};

// The kind of a computer name, carried as its 32-bit value.
enum class CompNameType : uint32_t {};

// One user account of a protected computer. Every copy goes through CopyFrom, which carries
// the password only when the source's `pwdValid` flag says it holds one and never writes
// `bIsDelta`. The password is a secret string.
struct ZtAccountItm {
  ZtAccountInfoFlag flag;
  ZTUString domain;
  ZTUString name;
  ZTUString fullName;
  ZTUString description;
  ZtSecretString pwd;
  TZtHwUserId hwid;
  uint32_t mandatLevel = 0;
  ZtAccountMandatMarks mandatMarks;
  LARGE_INTEGER pwDateTime{};
  ZtScheduleUser ztSchedule;
  ZtTimeRange accValidity;
  uint32_t maxZtSessionCnt = 0;
  ZtAccountType accountType{};
  WireBool bIsDelta = 0;

  ZtAccountItm() noexcept = default;
  ZtAccountItm(const ZtAccountItm& source) noexcept { CopyFrom(&source).Ignore(); }
  ZtAccountItm& operator=(const ZtAccountItm& source) noexcept {
    CopyFrom(&source).Ignore();
    return *this;
  }

  // Copies the source into this account. 0xC000000D for a null source; the first failure of
  // a string or mark-list copy is returned at once, the members after it left as they were.
  [[nodiscard]] Status CopyFrom(const ZtAccountItm* source) noexcept;
};

#pragma pack(push, 1)

// The password rules of a computer. Value-constructed all zero; reset by its type name, the
// minimum length is 6.
struct TZtPasswordsPolicy {
  uint32_t minPwLen = 0;
  uint32_t pwNeedChangsSymbs = 0;
  WireBool pwNeedDigits = 0;
  WireBool pwNeedSymbols = 0;
  WireBool pwNeedBigSmallChars = 0;
  WireBool pwNoFirstLastDigits = 0;
  WireBool bIsDelta = 0;
};

#pragma pack(pop)

static_assert(sizeof(TZtPasswordsPolicy) == 13 && offsetof(TZtPasswordsPolicy, pwNeedDigits) == 8 &&
              offsetof(TZtPasswordsPolicy, bIsDelta) == 12);

// The names of a computer with a priority. Constructed, both names hold the empty text in a
// buffer of their own.
struct ZtCompNames {
  ZTUString name;
  ZTUString fullName;
  ZtListZtNew<ZTUString> ipList;
  CompNameType priority{};

  ZtCompNames() noexcept {
    name.Assign(u"").Ignore();
    fullName.Assign(u"").Ignore();
  }
};

ZT_RECORD_TYPE(ZtAccountItm);
ZT_RECORD_TYPE(TZtPasswordsPolicy);
ZT_RECORD_TYPE(ZtCompNames);

// Registers this file's record types in declaration order.
void RegisterAccountRecords(TypeRegistry& registry);

}  // namespace zt
