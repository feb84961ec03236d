// Text and time services: the Windows-1251 table, UTF-8 conversion both ways, case-insensitive
// comparison and calendar time to file time.
#pragma once

#include <cstdint>

#include "zt/platform/types.h"

namespace zt::internal {

// Windows-1251 (Cyrillic) byte to UTF-16 code unit. 0x98, undefined in that code page, maps to
// a space; 0x00 maps to 0.
extern const char16_t kWindows1251[256];

// Converts zero-terminated UTF-8 text to UTF-16, invalid sequences becoming U+FFFD. Writes at
// most `capacity` code units and a terminator when there is room for it; with a null `out`
// (capacity 0) it only measures. Returns the number of code units of the whole text,
// terminator not counted, or -1 when the text cannot be converted (null, too long).
int32_t Utf8ToUtf16(const char* text, char16_t* out, int32_t capacity) noexcept;

// Converts `units` code units of UTF-16 text to UTF-8, each unpaired surrogate becoming U+FFFD
// (EF BF BD); a zero code unit is converted like any other. Writes at most `capacity` bytes and
// a terminator when there is room for it; with a null `out` (capacity 0) it only measures.
// Returns the number of bytes of the whole text, terminator not counted, or -1 when the text
// cannot be converted (null with a count, a negative count, over kMaxUtf16ToUtf8Units).
inline constexpr int32_t kMaxUtf16ToUtf8Units = 0x7FFFFFFF / 3;
int32_t Utf16ToUtf8(const char16_t* text, int32_t units, char* out, int32_t capacity) noexcept;

// Compares two texts of the given lengths (code units) by their Unicode case folding,
// independent of any locale: < 0, 0 or > 0.
int CompareIgnoreCase(const char16_t* a, uint32_t aUnits, const char16_t* b,
                      uint32_t bUnits) noexcept;

// Converts a calendar date and time (UTC, no time-zone conversion; the day of week is ignored)
// to 100-nanosecond units since 1 January 1601. False, with `out` untouched, when a field is
// out of range: year 1601-30827, month 1-12, day within the month, hour < 24, minute < 60,
// second < 60, milliseconds < 1000.
bool SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* out) noexcept;

}  // namespace zt::internal
