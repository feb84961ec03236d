// Text and time services on ICU and the proleptic Gregorian calendar.
#include "zt/platform/text.h"

#include <unicode/stringoptions.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

namespace zt::internal {

// clang-format off
const char16_t kWindows1251[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0020, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

int32_t Utf8ToUtf16(const char* text, char16_t* out, int32_t capacity) noexcept {
  // A null `out` is accepted only with a capacity of 0, which asks for the count alone.
  if (text == nullptr || capacity < 0 || (out == nullptr && capacity != 0)) return -1;
  UErrorCode error = U_ZERO_ERROR;
  int32_t units = 0;
  // The length -1 makes ICU read up to the terminating NUL, which `units` leaves out. Ill-formed
  // bytes become U+FFFD instead of failing the call.
  u_strFromUTF8WithSub(out, capacity, &units, text, -1, 0xFFFD, nullptr, &error);
  // A measuring call or a short buffer reports the overflow (or an unterminated result)
  // and still gives the full count.
  if (error == U_BUFFER_OVERFLOW_ERROR || error == U_STRING_NOT_TERMINATED_WARNING) return units;
  return U_SUCCESS(error) ? units : -1;
}

int32_t Utf16ToUtf8(const char16_t* text, int32_t units, char* out, int32_t capacity) noexcept {
  // Negative `units` must stop here, since ICU would take -1 as NUL-terminated text. Null text
  // passes only as an empty one.
  if ((text == nullptr && units != 0) || units < 0 || units > kMaxUtf16ToUtf8Units ||
      capacity < 0 || (out == nullptr && capacity != 0)) {
    return -1;
  }
  UErrorCode error = U_ZERO_ERROR;
  int32_t bytes = 0;
  // An unpaired surrogate becomes U+FFFD, three bytes in UTF-8. The length is explicit, so a NUL
  // inside the text is converted like any other unit.
  u_strToUTF8WithSub(out, capacity, &bytes, text, units, 0xFFFD, nullptr, &error);
  // A count above `capacity` means the output was cut short; one equal to it means that no NUL
  // follows the bytes.
  if (error == U_BUFFER_OVERFLOW_ERROR || error == U_STRING_NOT_TERMINATED_WARNING) return bytes;
  return U_SUCCESS(error) ? bytes : -1;
}

int CompareIgnoreCase(const char16_t* a, uint32_t aUnits, const char16_t* b,
                      uint32_t bUnits) noexcept {
  UErrorCode error = U_ZERO_ERROR;
  // Full case folding can change lengths, so texts of different lengths may be equal: U+00DF
  // matches "ss". Only the sign of the result has meaning.
  const int result = u_strCaseCompare(a, static_cast<int32_t>(aUnits), b,
                                      static_cast<int32_t>(bUnits), U_FOLD_CASE_DEFAULT, &error);
  // A failed comparison never reports equality: the shorter text goes first, and equal lengths
  // give 1.
  return U_SUCCESS(error) ? result : (aUnits < bUnits ? -1 : 1);
}

namespace {

constexpr bool IsLeapYear(uint32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, as it indexes the table.
constexpr uint32_t DaysInMonth(uint32_t year, uint32_t month) {
  constexpr uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1 January 1601 to the given date (proleptic Gregorian calendar).
constexpr int64_t DaysSince1601(uint32_t year, uint32_t month, uint32_t day) {
  // Count years from March so that the leap day ends the year.
  const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  // An era is 400 years, or 146097 days, after which the leap year pattern repeats. The division
  // rounds properly only for years that are not negative.
  const int64_t era = y / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t m = month > 2 ? month - 3 : month + 9;
  // Months count from March as 0, and the fraction gives the days before each: April (1) 31, May
  // (2) 61, January (10) 306.
  const int64_t dayOfYear = (153 * m + 2) / 5 + day - 1;
  // The leap day of an era's 400th year is its very last day, so no term for it is needed here.
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1 March 1600 is day 0 of era 4; 1 January 1601 lies 306 days after it.
  return era * 146097 + dayOfEra - (4 * 146097 + 306);
}
static_assert(DaysSince1601(1601, 1, 1) == 0);
// The 369 years from 1601 to 1969 hold 89 leap days: 369 * 365 + 89 = 134774.
static_assert(DaysSince1601(1970, 1, 1) == 134774);

}  // namespace

// Neither pointer may be null. On false `out` is left untouched; the day of the week is not read.
bool SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* out) noexcept {
  const SYSTEMTIME& t = *time;
  // The month is tested before DaysInMonth uses it. Through the year 30827 the tick count stays
  // below 2^63.
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour >= 24 || t.wMinute >= 60 ||
      t.wSecond >= 60 || t.wMilliseconds >= 1000) {
    return false;
  }
  const int64_t seconds = DaysSince1601(t.wYear, t.wMonth, t.wDay) * 86400 + t.wHour * 3600 +
                          t.wMinute * 60 + t.wSecond;
  // A tick is 100 nanoseconds, 10000 to the millisecond. 1 January 1970 gives 134774 * 86400
  // seconds, or 116444736000000000 ticks.
  const uint64_t ticks = static_cast<uint64_t>(seconds * 1000 + t.wMilliseconds) * 10000;
  // The cast keeps the low 32 bits: ten minutes into 1601 is 6000000000 ticks, stored as high 1
  // and low 1705032704.
  out->dwLowDateTime = static_cast<DWORD>(ticks);
  out->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return true;
}

}  // namespace zt::internal
