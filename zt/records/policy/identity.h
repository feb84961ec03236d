// Access subjects, account identities, hardware and session identifiers.
#pragma once

#include <cstdint>

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// The prefix of an access subject: kind of value, priority, length of the value in bytes.
struct TZtAccessSubjPref {
  uint8_t type = 0;
  uint8_t priority = 4;
  uint8_t size = 0;
};

// One access subject: the prefix and a buffer whose first `size` bytes hold the value.
struct TZtAccessSubject {
  static constexpr uint32_t kBufferSize = 196;

  TZtAccessSubjPref subjPref;
  uint8_t buffer[kBufferSize] = {};

  // Type 1 compares UTF-16 texts ignoring case, types 2 and 3 bytes; the priority takes no
  // part; a size of 0 makes any two subjects of one type equal; other types are never equal.
  bool operator==(const TZtAccessSubject& other) const noexcept;
};

// The identity of an account: two zero-padded UTF-16 fields.
struct TZtAccountIdentificator {
  char16_t name[32] = {};
  char16_t domain[64] = {};
};

// The sixteen one-byte flags of an account.
struct ZtAccountInfoFlag {
  WireBool locked = 0;
  WireBool allowSkipIntegrity = 0;
  WireBool superAdm = 0;
  WireBool secServer = 0;
  WireBool anonymous = 0;
  WireBool domainUser = 0;
  WireBool maskUser = 0;
  WireBool pwdValid = 0;
  WireBool loopBackUser = 0;
  WireBool serviceUser = 0;
  WireBool mustChangePw = 0;
  WireBool cantChangePw = 0;
  WireBool unlimitedPw = 0;
  WireBool exclusion = 0;
  WireBool noSync = 0;
  WireBool bIsDelta = 0;
};

// A hardware carrier identifier. Every assignment copies the carrier type with a bound of
// 31 characters and never writes the 32nd.
struct TZtHwId {
  static constexpr uint32_t kCarrierChars = 32;

  uint8_t theBinaryHwId[32] = {};
  char16_t theCarrierType[kCarrierChars] = {};
  uint32_t dwHwIdLen = 0;

  TZtHwId() = default;
  TZtHwId(const TZtHwId& other) noexcept { *this = other; }
  TZtHwId& operator=(const TZtHwId& other) noexcept;
};

// The copy of an identifier for the records that embed one and keep its carrier type
// terminated: the bounded copy, then the 32nd carrier-type character zeroed, whatever the
// target held there.
void AssignTerminated(TZtHwId& target, const TZtHwId& source) noexcept;

// The hardware identifier of a user.
struct TZtHwUserId {
  TZtHwId hwid;
};

// The identity of a logon session as two locally unique identifiers.
struct TZtSessionID {
  LUID luid1{};
  LUID luid2{};
};

#pragma pack(pop)

// A locally unique identifier with a name.
struct TZtDefaultLuidInfo {
  LUID luid{};
  ZTUString name;
};

static_assert(sizeof(TZtAccessSubjPref) == 3);
static_assert(sizeof(TZtAccessSubject) == 199 && offsetof(TZtAccessSubject, buffer) == 3);
static_assert(sizeof(TZtAccountIdentificator) == 192 &&
              offsetof(TZtAccountIdentificator, domain) == 64);
static_assert(sizeof(ZtAccountInfoFlag) == 16 && offsetof(ZtAccountInfoFlag, pwdValid) == 7 &&
              offsetof(ZtAccountInfoFlag, bIsDelta) == 15);
static_assert(sizeof(TZtHwId) == 100 && offsetof(TZtHwId, theCarrierType) == 32 &&
              offsetof(TZtHwId, dwHwIdLen) == 96);
static_assert(sizeof(TZtHwUserId) == 100);
static_assert(sizeof(TZtSessionID) == 16 && offsetof(TZtSessionID, luid2) == 8);

// In arrays: constructed as a fresh subject, copied as bytes, compared by its own equality.
ZT_ARRAY_ELEMENT(TZtAccessSubject, ZtBytesElement, ZtConstructDefault, ZtEqualOperator);

// Pointer-free, with an assignment of their own: their bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<TZtHwId> = true;
template <>
inline constexpr bool kTravelsRaw<TZtHwUserId> = true;

ZT_RECORD_TYPE(TZtAccessSubjPref);
ZT_RECORD_TYPE(TZtAccessSubject);
ZT_RECORD_TYPE(TZtDefaultLuidInfo);
ZT_RECORD_TYPE(TZtAccountIdentificator);
ZT_RECORD_TYPE(ZtAccountInfoFlag);
ZT_RECORD_TYPE(TZtHwId);
ZT_RECORD_TYPE(TZtHwUserId);
ZT_RECORD_TYPE(TZtSessionID);

// Registers this file's record types in declaration order.
void RegisterIdentityRecords(TypeRegistry& registry);

}  // namespace zt
