// Mandatory access levels and marks, and the policy for clearing residual data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// The name of one mandatory level: up to 64 characters, zero-padded.
struct TZtMandatLevelPlc {
  char16_t name[64] = {};
};

// The names of the eight mandatory levels.
struct TZtMandatLevelsPolicy {
  TZtMandatLevelPlc level[8];
};

// The residual-data clearing policy. Its registered defaults clear once with the erase
// pattern 0xFFC639AA; constructed it is all zero.
struct TZtClearingPolicy {
  WireBool clSwap = 0;
  WireBool clFiles = 0;
  WireBool clOnlyConf = 0;
  WireBool clTesting = 0;
  uint32_t clCount = 0;
  uint32_t clEraseSequence = 0;
  WireBool bIsDelta = 0;
};

#pragma pack(pop)

static_assert(sizeof(TZtMandatLevelPlc) == 128);
static_assert(sizeof(TZtMandatLevelsPolicy) == 1024);
static_assert(sizeof(TZtClearingPolicy) == 13 && offsetof(TZtClearingPolicy, clCount) == 4 &&
              offsetof(TZtClearingPolicy, clEraseSequence) == 8 &&
              offsetof(TZtClearingPolicy, bIsDelta) == 12);

// One named mandatory mark.
struct TZtMandatMark {
  uint32_t id = 0;
  ZTUString name;
};

// The marks of a computer and a number, `maxId`, carried as it is (never derived from the marks).
struct TZtMandatMarkSet {
  ZtListZtNew<TZtMandatMark> marks;
  uint32_t maxId = 0;
};

ZT_RECORD_TYPE(TZtMandatLevelPlc);
ZT_RECORD_TYPE(TZtMandatLevelsPolicy);
ZT_RECORD_TYPE(TZtMandatMark);
ZT_RECORD_TYPE(TZtMandatMarkSet);
ZT_RECORD_TYPE(TZtClearingPolicy);

// Registers this file's record types in declaration order.
void RegisterMandatoryRecords(TypeRegistry& registry);

}  // namespace zt
