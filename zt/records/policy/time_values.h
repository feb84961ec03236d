// Time values, signatures and weekly schedules.
#pragma once

#include <cstdint>

#include "zt/platform/types.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// A 7-byte date and time, carried whole; never registered, so it travels as its bytes.
struct _TZtLockDateTime {
  uint8_t bytes[7] = {};
  friend bool operator==(const _TZtLockDateTime&, const _TZtLockDateTime&) = default;
};
using TZtLockDateTime = _TZtLockDateTime;

// A 64-bit time stamp with a priority.
struct TZtSSVTimeStamp {
  LARGE_INTEGER timeStamp{};
  uint32_t priority = 0;
};

// A calendar date and time in the member order and widths of SYSTEMTIME.
struct ZtSystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// A signature of up to 32 bytes with its kind, its length and the result of its check.
struct TZtSignature {
  uint32_t signType = 0;
  uint32_t signSize = 0;
  uint32_t checkStatus = 0;
  uint8_t sign[32] = {};
};

// A weekly schedule of seven 64-bit words; two schedules are equal when all bytes are.
struct ZtScheduleUser {
  uint64_t m_ztSchedule[7] = {};
};

// A validity range with an optional start and end; equal when all 16 bytes are.
struct ZtTimeRange {
  WireBool startTimeIsUsed = 0;
  WireBool endTimeIsUsed = 0;
  TZtLockDateTime startTime;
  TZtLockDateTime endTime;

  bool operator==(const ZtTimeRange& other) const noexcept;
};

#pragma pack(pop)

static_assert(sizeof(TZtLockDateTime) == 7);
static_assert(sizeof(TZtSSVTimeStamp) == 12 && offsetof(TZtSSVTimeStamp, priority) == 8);
static_assert(sizeof(ZtSystemTime) == 16 && offsetof(ZtSystemTime, wMilliseconds) == 14);
static_assert(sizeof(TZtSignature) == 44 && offsetof(TZtSignature, sign) == 12);
static_assert(sizeof(ZtScheduleUser) == 56);
static_assert(sizeof(ZtTimeRange) == 16 && offsetof(ZtTimeRange, startTime) == 2 &&
              offsetof(ZtTimeRange, endTime) == 9);

ZT_RECORD_TYPE(TZtSSVTimeStamp);
ZT_RECORD_TYPE(ZtSystemTime);
ZT_RECORD_TYPE(TZtSignature);
ZT_RECORD_TYPE(ZtScheduleUser);
ZT_RECORD_TYPE(ZtTimeRange);

// Registers this file's record types in declaration order.
void RegisterTimeValueRecords(TypeRegistry& registry);

}  // namespace zt
