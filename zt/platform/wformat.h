// printf-style formatting of UTF-16 text, independent of the process locale.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace zt::internal {

// Formats `format` with its arguments into `out`, which has room for `capacity` code units:
// at most capacity - 1 code units and a terminator are written (nothing when capacity is 0,
// and `out` may then be null: a measuring call). Returns the number of code units of the whole
// text, terminator not counted, whether or not it fit; -1 when the format is malformed or the
// text would exceed INT32_MAX code units.
//
// Conversions: %d %i (int), %u %x %X (unsigned int), %c (a code unit passed as int),
// %s (const char16_t*, null prints "(null)"), %%; the size prefix I64 makes d i u x X take
// 64-bit values, l keeps them at 32 bits. Flags - + space 0 #, width and precision, either of
// which may be * (an int argument; a negative width means left alignment, a negative precision
// none).
int32_t WideFormatV(char16_t* out, size_t capacity, const char16_t* format, va_list args) noexcept;
int32_t WideFormat(char16_t* out, size_t capacity, const char16_t* format, ...) noexcept;

// Number of code units the formatted text has, terminator not counted; -1 as above.
int32_t WideFormatLengthV(const char16_t* format, va_list args) noexcept;
int32_t WideFormatLength(const char16_t* format, ...) noexcept;

}  // namespace zt::internal
