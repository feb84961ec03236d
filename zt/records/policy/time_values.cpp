// Time values, signatures and weekly schedules.
#include "zt/records/policy/time_values.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Compares validity ranges and describes the time, signature and schedule records to the
// serializer. The comparison takes all 16 bytes at once, which works because the header packs the
// struct without padding: 1 + 1 + 7 + 7. The bytes of an unused start or end count too, so two
// ranges with both switches off can still differ.
bool ZtTimeRange::operator==(const ZtTimeRange& other) const noexcept {
  return std::memcmp(this, &other, sizeof(ZtTimeRange)) == 0;
}

}  // namespace zt

ZT_DESCRIBE(zt::TZtSSVTimeStamp) {
  ZT_MEMBER(timeStamp, "LARGE_INTEGER");
  ZT_MEMBER(priority, "DWORD");
}

ZT_DESCRIBE(zt::ZtSystemTime) {
  ZT_MEMBER(wYear, "WORD");
  ZT_MEMBER(wMonth, "WORD");
  // The day of the week stands before the day of the month, as in SYSTEMTIME.
  ZT_MEMBER(wDayOfWeek, "WORD");
  ZT_MEMBER(wDay, "WORD");
  ZT_MEMBER(wHour, "WORD");
  ZT_MEMBER(wMinute, "WORD");
  ZT_MEMBER(wSecond, "WORD");
  ZT_MEMBER(wMilliseconds, "WORD");
}

ZT_DESCRIBE(zt::TZtSignature) {
  ZT_MEMBER(signType, "DWORD");
  ZT_MEMBER(signSize, "DWORD");
  ZT_MEMBER(checkStatus, "DWORD");
  // BYTE names one element; the member is an array of 32.
  ZT_MEMBER(sign, "BYTE");
}

ZT_DESCRIBE(zt::ZtScheduleUser) { ZT_MEMBER(m_ztSchedule, "unsigned __int64"); }

ZT_DESCRIBE(zt::ZtTimeRange) {
  ZT_MEMBER(startTimeIsUsed, "bool");
  ZT_MEMBER(endTimeIsUsed, "bool");
  ZT_MEMBER(startTime, "TZtLockDateTime");
  ZT_MEMBER(endTime, "TZtLockDateTime");
}

namespace zt {

void RegisterTimeValueRecords(TypeRegistry& registry) {
  RegisterRecords<TZtSSVTimeStamp, ZtSystemTime, TZtSignature, ZtScheduleUser, ZtTimeRange>(
      registry);
}

}  // namespace zt
