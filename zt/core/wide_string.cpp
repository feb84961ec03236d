// Counted UTF-16 strings.
#include "zt/core/wide_string.h"

#include "zt/core/endian.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "zt/core/copy.h"
#include "zt/core/guarded.h"
#include "zt/platform/alloc.h"
#include "zt/platform/text.h"
#include "zt/platform/wformat.h"

namespace zt {

using internal::CopyBytes;
using internal::GuardedAlloc;
using internal::GuardedFree;
using internal::Load16LE;
using internal::TextLength;
using internal::WipeBytes;

namespace {

// Code units before the first zero, looking at no more than `limit` of them.
uint32_t BoundedLength(const char16_t* text, uint32_t limit) {
  uint32_t n = 0;
  while (n < limit && text[n] != 0) ++n;
  return n;
}

Status NewBuffer(uint32_t bytes, char16_t** out) { return GuardedAlloc(bytes, out); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

ZTUString::ZTUString(const ZTUString& other) noexcept {
  // The layout of the Windows counted string, embedded in records.
  static_assert(offsetof(ZTUString, length_) == 0);
  static_assert(offsetof(ZTUString, capacity_) == 2);
  static_assert(offsetof(ZTUString, zero_inside_) == 4);
  static_assert(offsetof(ZTUString, buffer_) == 8);
  static_assert(sizeof(ZTUString) == 16);
  Assign(&other).Ignore();
}

ZTUString::ZTUString(ZTUString&& other) noexcept
    : length_(other.length_),
      capacity_(other.capacity_),
      zero_inside_(other.zero_inside_),
      buffer_(other.buffer_) {
  other.length_ = 0;
  other.capacity_ = 0;
  other.zero_inside_ = false;
  other.buffer_ = nullptr;
}

ZTUString& ZTUString::operator=(const ZTUString& other) noexcept {
  Assign(&other).Ignore();
  return *this;
}

ZTUString& ZTUString::operator=(ZTUString&& other) noexcept {
  if (this != &other) {
    Free();
    std::swap(length_, other.length_);
    std::swap(capacity_, other.capacity_);
    std::swap(zero_inside_, other.zero_inside_);
    std::swap(buffer_, other.buffer_);
  }
  return *this;
}

ZTUString::ZTUString(uint32_t maxChars, const char16_t* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  FormatBounded(maxChars, format, args);
  va_end(args);
}

void ZTUString::Free() noexcept {
  GuardedFree(buffer_);
  length_ = 0;
  capacity_ = 0;
  zero_inside_ = false;
  buffer_ = nullptr;
}

void ZTUString::Empty() noexcept {
  length_ = 0;
  zero_inside_ = false;
  if (capacity_ >= kTerminatorSize) buffer_[0] = 0;
}

void ZTUString::Wipe() noexcept {
  if (buffer_ != nullptr) WipeBytes(buffer_, capacity_);
  length_ = 0;
  zero_inside_ = false;
}

void internal::WipeBytes(void* p, size_t n) noexcept {
  if (n == 0) return;
  std::memset(p, 0, n);
  // The compiler must assume the zeroed bytes are read here, so it keeps the stores.
  __asm__ __volatile__("" : : "r"(p) : "memory");
}

Status ZTUString::Fail(Status status) noexcept {
  Free();
  return status;
}

bool ZTUString::InOwnBuffer(const void* bytes, std::size_t n) const noexcept {
  const auto from = reinterpret_cast<uintptr_t>(bytes);
  const auto own = reinterpret_cast<uintptr_t>(buffer_);
  return buffer_ != nullptr && n != 0 && from < own + capacity_ && own < from + n;
}

uint32_t ZTUString::LengthBeforeInsideZero() const noexcept {
  return TextLength(reinterpret_cast<const uint8_t*>(buffer_), length_);
}

Status ZTUString::Assign(const char16_t* text, uint32_t byteLen) noexcept {
  ZT_TRY(AssignWithoutZero(text, byteLen));
  zero_inside_ = HoldsZero(buffer_, length_);
  return kStatusOk;
}

Status ZTUString::AssignWithoutZero(const char16_t* text, uint32_t byteLen) noexcept {
  if (text == nullptr && byteLen != 0) return Fail(kStatusInvalidParameter);
  uint32_t len = byteLen;
  if (text != nullptr && len % 2 == 0) {
    // Read through memcpy: text may come unaligned from a byte stream.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    while (len != 0 && Load16LE(bytes + len - 2) == 0) len -= 2;
  }
  if (len > kMaxAssignBytes) return Fail(kStatusStringTooLong);
  if (len % 2 != 0) return Fail(kStatusInvalidParameter);

  if (len == 0 && text == nullptr) {
    Free();
    return kStatusOk;
  }
  if (capacity_ < len + kTerminatorSize) {
    // The new block is filled before the old one goes: `text` may lie in it.
    char16_t* fresh = nullptr;
    const Status s = NewBuffer(len + kTerminatorSize, &fresh);
    if (s.failed()) return Fail(s);
    if (len != 0) std::memcpy(fresh, text, len);
    GuardedFree(buffer_);
    buffer_ = fresh;
    capacity_ = static_cast<uint16_t>(len + kTerminatorSize);
  } else if (len != 0) {
    const auto* from = reinterpret_cast<const uint8_t*>(text);
    const auto* own = reinterpret_cast<const uint8_t*>(buffer_);
    if (from + len <= own || from >= own + capacity_) {
      CopyBytes(buffer_, text, len);
    } else {
      std::memmove(buffer_, text, len);  // text from this string's own buffer
    }
  }
  length_ = static_cast<uint16_t>(len);
  zero_inside_ = false;
  buffer_[len / 2] = 0;
  return kStatusOk;
}

Status ZTUString::Assign(const char16_t* text) noexcept {
  if (text == nullptr) {
    Empty();
    return kStatusOk;
  }
  // One unit past the limit is enough to refuse an overlong text.
  return AssignWithoutZero(text, 2 * BoundedLength(text, kMaxAssignBytes / 2 + 1));
}

ZTUString& ZTUString::operator=(const char16_t* text) noexcept {
  Assign(text).Ignore();
  return *this;
}

Status ZTUString::Assign(const ZTUString* other) noexcept {
  if (other == nullptr) {
    Free();
    return kStatusOk;
  }
  const uint32_t len = other->length_;
  if (capacity_ < len + kTerminatorSize) {
    char16_t* fresh = nullptr;
    const Status s = NewBuffer(len + kTerminatorSize, &fresh);
    if (s.failed()) return Fail(s);
    if (len != 0) std::memcpy(fresh, other->buffer_, len);
    GuardedFree(buffer_);
    buffer_ = fresh;
    capacity_ = static_cast<uint16_t>(len + kTerminatorSize);
  } else if (len != 0 && other != this) {
    std::memcpy(buffer_, other->buffer_, len);
  }
  length_ = static_cast<uint16_t>(len);
  zero_inside_ = other->zero_inside_;
  buffer_[len / 2] = 0;
  return kStatusOk;
}

Status ZTUString::AssignAnsi(const char* text, uint32_t count) noexcept {
  if (text == nullptr && count != 0) return Fail(kStatusInvalidParameter);
  if (count > kMaxAssignBytes / 2) return Fail(kStatusStringTooLong);
  // The conversion ends at a zero byte; the length is what was converted.
  const void* zero = count != 0 ? std::memchr(text, 0, count) : nullptr;
  const uint32_t n =
      zero != nullptr ? static_cast<uint32_t>(static_cast<const char*>(zero) - text) : count;
  if (n == 0) return Assign(text == nullptr ? nullptr : u"", 0);
  const uint32_t bytes = 2 * n;
  char16_t* to = buffer_;
  if (capacity_ < bytes + kTerminatorSize || InOwnBuffer(text, n)) {
    // Converted into a block of its own when `text` lies in this string's buffer: the
    // conversion would write over what it has yet to read.
    const Status s = NewBuffer(bytes + kTerminatorSize, &to);
    if (s.failed()) return Fail(s);
  }
  for (uint32_t i = 0; i < n; ++i) to[i] = internal::kWindows1251[static_cast<uint8_t>(text[i])];
  to[n] = 0;
  if (to != buffer_) {
    GuardedFree(buffer_);
    buffer_ = to;
    capacity_ = static_cast<uint16_t>(bytes + kTerminatorSize);
  }
  length_ = static_cast<uint16_t>(bytes);
  zero_inside_ = false;  // the conversion ended at the first zero byte
  return kStatusOk;
}

ZTUString& ZTUString::operator=(const char* text) noexcept {
  if (text == nullptr) {
    Empty();
  } else {
    AssignAnsi(text, static_cast<uint32_t>(strnlen(text, kMaxAssignBytes / 2 + 1))).Ignore();
  }
  return *this;
}

Status ZTUString::AssignUtf8(const char* text) noexcept {
  if (text == nullptr) text = "";
  const int32_t units = internal::Utf8ToUtf16(text, nullptr, 0);
  if (units <= 0) return Assign(u"", 0);
  if (static_cast<uint32_t>(units) > kMaxAssignBytes / 2) return Fail(kStatusStringTooLong);
  const uint32_t bytes = 2 * static_cast<uint32_t>(units);
  if (capacity_ >= bytes + kTerminatorSize && !InOwnBuffer(text, std::strlen(text))) {
    internal::Utf8ToUtf16(text, buffer_, units + 1);
  } else {
    // Converted into a block of its own, so the string is unchanged when memory runs out,
    // and so is `text` where it lies in this string's buffer.
    char16_t* fresh = nullptr;
    ZT_TRY(NewBuffer(bytes + kTerminatorSize, &fresh));
    internal::Utf8ToUtf16(text, fresh, units + 1);
    GuardedFree(buffer_);
    buffer_ = fresh;
    capacity_ = static_cast<uint16_t>(bytes + kTerminatorSize);
  }
  length_ = static_cast<uint16_t>(bytes);
  zero_inside_ = false;  // the text ends at its first zero byte; none is decoded into a unit
  buffer_[units] = 0;
  return kStatusOk;
}

Status ZTUString::ToUtf8(std::string* out) const noexcept {
  if (out == nullptr) return kStatusInvalidParameter;
  const auto units = static_cast<int32_t>(size());
  const int32_t bytes = internal::Utf16ToUtf8(c_str(), units, nullptr, 0);
  assert(bytes >= 0);  // no string is too long for the converter
  try {
    out->resize(static_cast<size_t>(bytes));  // on failure the string is as it was
  } catch (...) {
    return kStatusNoMemory;
  }
  // Exactly the text's bytes: the string's own terminator stays as it is.
  internal::Utf16ToUtf8(c_str(), units, out->data(), bytes);
  return kStatusOk;
}

std::string ZTUString::ToUtf8() const noexcept {
  std::string text;
  ToUtf8(&text).Ignore();  // a failure leaves it empty
  return text;
}

Status ZTUString::Reserve(uint32_t chars) noexcept {
  if (chars > kMaxReserveChars) return Fail(kStatusStringTooLong);
  if (capacity_ < 2 * chars) {
    Free();
    const Status s = NewBuffer(2 * chars, &buffer_);
    if (s.failed()) return s;
    capacity_ = static_cast<uint16_t>(2 * chars);
  }
  length_ = 0;
  zero_inside_ = false;
  // A kept buffer may still hold text: the terminator goes in even for a count of 0.
  if (buffer_ != nullptr) buffer_[0] = 0;
  return kStatusOk;
}

Status ZTUString::EnsureCapacity(uint32_t chars) noexcept {
  const uint64_t bytes = 2ull * chars;
  if (bytes >= kMaxCapacityBytes) return kStatusInvalidParameter;
  const uint64_t need = bytes + kTerminatorSize + length_;
  if (need > kMaxCapacityBytes) return kStatusInvalidParameter;
  if (capacity_ >= need) return kStatusOk;
  char16_t* fresh = nullptr;
  ZT_TRY(NewBuffer(static_cast<uint32_t>(need), &fresh));
  if (length_ != 0) std::memcpy(fresh, buffer_, length_);
  GuardedFree(buffer_);
  buffer_ = fresh;
  capacity_ = static_cast<uint16_t>(need);
  return kStatusOk;
}

Status ZTUString::Append(const char16_t* text, uint32_t byteLen) noexcept {
  if (text == nullptr) return Fail(kStatusInvalidParameter);
  if (byteLen == 0) return kStatusOk;
  const uint64_t total = uint64_t{length_} + byteLen;
  if (total > kMaxAppendBytes) return Fail(kStatusStringTooLong);
  if (byteLen % 2 != 0) return Fail(kStatusInvalidParameter);
  const uint32_t oldUnits = length_ / 2u;
  if (capacity_ < total + kTerminatorSize) {
    // The new block is filled before the old one goes: `text` may lie in it.
    char16_t* fresh = nullptr;
    const Status s = NewBuffer(static_cast<uint32_t>(total + kTerminatorSize), &fresh);
    if (s.failed()) return Fail(s);
    if (length_ != 0) std::memcpy(fresh, buffer_, length_);
    std::memcpy(fresh + oldUnits, text, byteLen);
    GuardedFree(buffer_);
    buffer_ = fresh;
    capacity_ = static_cast<uint16_t>(total + kTerminatorSize);
  } else {
    std::memmove(buffer_ + oldUnits, text, byteLen);
  }
  length_ = static_cast<uint16_t>(total);
  zero_inside_ = zero_inside_ || HoldsZero(buffer_ + oldUnits, byteLen);
  buffer_[total / 2] = 0;
  return kStatusOk;
}

Status ZTUString::Append(const char16_t* text) noexcept {
  if (text == nullptr) return kStatusInvalidParameter;
  return Append(text, 2 * BoundedLength(text, kMaxAppendBytes / 2 + 1));
}

Status ZTUString::AppendDigits(uint32_t value, uint32_t base, uint32_t digits) noexcept {
  // The append limit holds for numbers too; a refused one leaves the text as it was.
  const uint32_t remaining = length_ < kMaxAppendBytes ? kMaxAppendBytes - length_ : 0;
  if (2 * digits > remaining) return kStatusStringTooLong;
  ZT_TRY(EnsureCapacity(digits));
  char16_t* out = buffer_ + length_ / 2u;
  for (uint32_t i = digits; i != 0; --i) {
    out[i - 1] = static_cast<char16_t>("0123456789ABCDEF"[value % base]);
    value /= base;
  }
  out[digits] = 0;
  length_ = static_cast<uint16_t>(length_ + 2 * digits);
  return kStatusOk;
}

Status ZTUString::AppendHex(uint32_t value) noexcept { return AppendDigits(value, 16, 8); }

Status ZTUString::AppendDecimal(uint32_t value) noexcept {
  uint32_t digits = 1;
  for (uint32_t v = value; v >= 10; v /= 10) ++digits;
  return AppendDigits(value, 10, digits);
}

ZTUString& ZTUString::Format(const char16_t* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
  return *this;
}

ZTUString& ZTUString::FormatV(const char16_t* format, va_list args) noexcept {
  va_list measure;
  va_copy(measure, args);
  const int32_t n = internal::WideFormatLengthV(format, measure);
  va_end(measure);
  if (n <= 0) return *this;
  const uint32_t chars = static_cast<uint32_t>(n) + 1;
  if (chars > kMaxReserveChars) {
    Free();
    return *this;
  }
  // Formatted into a block of its own: an argument may be this string's own text.
  const uint32_t bytes = std::max<uint32_t>(capacity_, 2 * chars);
  char16_t* fresh = nullptr;
  if (NewBuffer(bytes, &fresh).failed()) {
    Free();
    return *this;
  }
  const int32_t written = internal::WideFormatV(fresh, chars, format, args);
  GuardedFree(buffer_);
  buffer_ = fresh;
  capacity_ = static_cast<uint16_t>(bytes);
  length_ = written > 0 ? static_cast<uint16_t>(2 * n) : 0;
  zero_inside_ = HoldsZero(buffer_, length_);  // a %c of zero, for one
  buffer_[length_ / 2] = 0;
  return *this;
}

void ZTUString::FormatBounded(uint32_t maxChars, const char16_t* format, va_list args) noexcept {
  if (maxChars == 0) return;
  va_list measure;
  va_copy(measure, args);
  const int32_t n = internal::WideFormatLengthV(format, measure);
  va_end(measure);
  if (n < 0) return;
  // Text past one unit over the assignment limit cannot change the outcome: either a zero
  // ends the text before it or the assignment refuses the text.
  const uint32_t units =
      std::min({static_cast<uint32_t>(n), maxChars - 1, kMaxAssignBytes / 2 + 1});
  const size_t bytes = (size_t{units} + 1) * sizeof(char16_t);
  auto* text = static_cast<char16_t*>(internal::HeapAllocate(bytes));
  if (text == nullptr) return;
  internal::WideFormatV(text, units + 1, format, args);
  Assign(text, 2 * BoundedLength(text, units)).Ignore();
  internal::HeapRelease(text, bytes);
}

void ZTUString::TrimRight() noexcept {
  uint32_t n = size();
  while (n != 0 && (buffer_[n - 1] == 0 || buffer_[n - 1] == u'\t' || buffer_[n - 1] == u' ')) {
    --n;
  }
  if (n != size()) {
    length_ = static_cast<uint16_t>(2 * n);
    buffer_[n] = 0;
  }
}

// A failed copy of the left side is empty and a failed append empties the result: the right
// side is appended only to a whole copy.
ZTUString ZTUString::operator+(const ZTUString& right) const noexcept {
  ZTUString result;
  if (result.Assign(this).ok()) {
    result.Append(right.c_str(), 2 * BoundedLength(right.c_str(), right.size())).Ignore();
  }
  return result;
}

ZTUString ZTUString::operator+(const char16_t* right) const noexcept {
  ZTUString result;
  if (result.Assign(this).ok() && right != nullptr) result.Append(right).Ignore();
  return result;
}

int ZTUString::Compare(const ZTUString& other, bool ignoreCase) const noexcept {
  if (length_ == 0 || other.length_ == 0) {
    return length_ == other.length_ ? 0 : (length_ == 0 ? -1 : 1);
  }
  int order = 0;
  if (ignoreCase) {
    order = internal::CompareIgnoreCase(buffer_, size(), other.buffer_, other.size());
  } else {
    // Memory order of the little-endian code units.
    order = std::memcmp(buffer_, other.buffer_, std::min(length_, other.length_));
  }
  if (order != 0) return order < 0 ? -1 : 1;
  return length_ == other.length_ ? 0 : (length_ < other.length_ ? -1 : 1);
}

int ZTUString::SmartCompare(const ZTUString& other, bool ignoreCase) const noexcept {
  if (IsInteger() && other.IsInteger()) {
    const int32_t a = ToInteger();
    const int32_t b = other.ToInteger();
    return a == b ? 0 : (a < b ? -1 : 1);
  }
  if (IsDateTime() && other.IsDateTime()) {
    const FILETIME fa = ToFileTime();
    const FILETIME fb = other.ToFileTime();
    const uint64_t a = uint64_t{fa.dwHighDateTime} << 32 | fa.dwLowDateTime;
    const uint64_t b = uint64_t{fb.dwHighDateTime} << 32 | fb.dwLowDateTime;
    return a == b ? 0 : (a < b ? -1 : 1);
  }
  return Compare(other, ignoreCase);
}

bool ZTUString::IsInteger() const noexcept {
  const uint32_t n = size();
  if (n == 0) return false;
  const bool negative = buffer_[0] == u'-';
  const uint32_t first = negative ? 1 : 0;
  const uint32_t digits = n - first;
  if (digits < 1 || digits > 10) return false;
  uint64_t value = 0;
  for (uint32_t i = first; i < n; ++i) {
    if (!IsDigit(buffer_[i])) return false;
    value = value * 10 + (buffer_[i] - u'0');
  }
  return value <= (negative ? 2147483648u : 4294967295u);
}

int32_t ZTUString::ToInteger() const noexcept {
  if (!IsInteger()) return 0;
  const bool negative = buffer_[0] == u'-';
  uint32_t value = 0;
  for (uint32_t i = negative ? 1 : 0; i < size(); ++i) value = value * 10 + (buffer_[i] - u'0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

bool ZTUString::IsDateTime() const noexcept {
  if (buffer_ == nullptr || length_ < 38 || capacity_ < 38) return false;
  static constexpr char kShape[] = "00.00.0000 00:00:00";
  for (uint32_t i = 0; i < 19; ++i) {
    const bool ok = kShape[i] == '0' ? IsDigit(buffer_[i]) : buffer_[i] == kShape[i];
    if (!ok) return false;
  }
  return true;
}

FILETIME ZTUString::ToFileTime() const noexcept {
  FILETIME result{0, 0};
  if (!IsDateTime()) return result;
  const auto number = [this](uint32_t at, uint32_t digits) {
    WORD value = 0;
    for (uint32_t i = 0; i < digits; ++i)
      value = static_cast<WORD>(value * 10 + (buffer_[at + i] - u'0'));
    return value;
  };
  SYSTEMTIME time{};
  time.wDay = number(0, 2);
  time.wMonth = number(3, 2);
  time.wYear = number(6, 4);
  time.wHour = number(11, 2);
  time.wMinute = number(14, 2);
  time.wSecond = number(17, 2);
  if (!internal::SystemTimeToFileTime(&time, &result)) result = FILETIME{0, 0};
  return result;
}

ZTUPath::ZTUPath(uint32_t maxChars, const char16_t* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  FormatBounded(maxChars, format, args);
  va_end(args);
}

}  // namespace zt
