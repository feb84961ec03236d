// Counted UTF-16 strings with the Windows counted-string layout: ZTUString and ZTUPath.
#pragma once

#include <cassert>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zt/core/copy.h"
#include "zt/core/endian.h"
#include "zt/core/status.h"
#include "zt/platform/types.h"

namespace zt {
namespace internal {

// Zeroes n bytes at p with stores the compiler keeps even when nothing reads them afterwards
// (a secret about to go out of scope).
void WipeBytes(void* p, size_t n) noexcept;

// Bytes before the first zero code unit of the UTF-16LE text of `size` bytes at `p` (any
// alignment), or `size` when there is none. Sixteen bytes (eight code units) at a time
// where SSE2 is there, else four code units at a time: a lane is zero when subtracting one borrows
// into its top bit and the lane's own top bit was clear.
inline uint32_t TextLength(const uint8_t* p, uint32_t size) noexcept {
  uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, zero));
    if (mask != 0) return i + static_cast<uint32_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  constexpr uint64_t kOnes = 0x0001000100010001ull;
  constexpr uint64_t kTops = 0x8000800080008000ull;
  for (; i + 8 <= size; i += 8) {
    const uint64_t v = Load64LE(p + i);
    if (((v - kOnes) & ~v & kTops) != 0) break;
  }
  for (; i + 2 <= size; i += 2) {
    if (p[i] == 0 && p[i + 1] == 0) return i;
  }
  return size;
}

// The serializer's string readers' way to ZTUString::AssignMeasured (defined with them, in
// zt/serializer/codecs/string_reader_access.h).
class StringReaderAccess;
}  // namespace internal

// A counted UTF-16 string: {u16 length in bytes, u16 capacity in bytes, buffer}. The buffer is
// a guarded block holding a zero code unit at length / 2, or null (the empty text, capacity 0).
// An assignment or append that fails leaves the string empty ({0, 0, null}); a failed
// number append or capacity request leaves it unchanged.
// The text may hold a zero code unit (Assign and Append of counted text keep one inside the
// text, and Format one a %c gave). Written by the serializer, as every reader takes a string,
// the text ends there: what comes before that unit, then one zero (LengthBeforeZero).
class ZTUString {
 public:
  // Longest text an assignment accepts, in bytes.
  static constexpr uint32_t kMaxAssignBytes = 0xFFF0;
  // Longest text an append may reach, in bytes.
  static constexpr uint32_t kMaxAppendBytes = 0x7FF8;
  // Most characters Reserve makes room for.
  static constexpr uint32_t kMaxReserveChars = 32760;
  // Largest capacity EnsureCapacity grows to, in bytes.
  static constexpr uint32_t kMaxCapacityBytes = 65520;
  // Bytes of the zero code unit that ends the text in the buffer.
  static constexpr uint32_t kTerminatorSize = 2;

  constexpr ZTUString() noexcept = default;
  // Deep copy; when the copy fails the string is empty.
  ZTUString(const ZTUString& other) noexcept;
  ZTUString(ZTUString&& other) noexcept;
  ZTUString& operator=(const ZTUString& other) noexcept;
  ZTUString& operator=(ZTUString&& other) noexcept;
  ~ZTUString() { Free(); }

  // Formats at most maxChars - 1 code units (printf conventions, %s takes a char16_t string).
  // When formatting or memory fails the string stays empty.
  ZTUString(uint32_t maxChars, const char16_t* format, ...) noexcept;

  // Releases the buffer: {0, 0, null}.
  void Free() noexcept;
  // Length 0, buffer kept.
  void Empty() noexcept;
  // Empty, with every byte of the buffer zeroed: for secrets, where Empty would leave all but
  // the first character behind. The buffer stays; releasing a string overwrites it anyway.
  void Wipe() noexcept;

  // Copies `byteLen` bytes of UTF-16 text; trailing zero code units are not counted.
  // kStatusInvalidParameter (0xC000000D) for a null text with a length or an odd length,
  // kStatusStringTooLong (0xE0000303) over 0xFFF0 bytes, kStatusNoMemory (0xC0000017) without
  // memory; every failure empties the string.
  Status Assign(const char16_t* text, uint32_t byteLen) noexcept;
  // Zero-terminated text; null empties the text and succeeds.
  Status Assign(const char16_t* text) noexcept;
  ZTUString& operator=(const char16_t* text) noexcept;
  // Copy of another string; null frees this one.
  Status Assign(const ZTUString* other) noexcept;
  // Converts `count` Windows-1251 bytes, stopping at a zero byte; they may lie in this string's
  // own buffer. kStatusStringTooLong (0xE0000303) over 32760 bytes.
  Status AssignAnsi(const char* text, uint32_t count) noexcept;
  // Zero-terminated text whose bytes are read as the Windows-1251 code page, as the system's
  // own code reads them, never as UTF-8 (UTF-8 bytes of anything but ASCII come out as other
  // characters): UTF-8 text goes through AssignUtf8. Null empties the text.
  ZTUString& operator=(const char* text) noexcept;
  // Zero-terminated UTF-8 text (null: the empty text); invalid sequences become U+FFFD. The
  // string is unchanged when memory runs out, emptied when the text is over the limit.
  Status AssignUtf8(const char* text) noexcept;
  // The text in UTF-8, each unpaired surrogate as U+FFFD: `out` ends up holding exactly the
  // text, a zero code unit in it included. kStatusInvalidParameter (0xC000000D) for a null `out`;
  // kStatusNoMemory (0xC0000017), `out` unchanged, when the std::string cannot grow: its allocation
  // failure is caught here and never leaves as an exception.
  Status ToUtf8(std::string* out) const noexcept;
  // The text in UTF-8 for printing in one line, as the form above gives it, or the empty
  // text when memory runs out (an empty std::string allocates nothing). A caller that must
  // tell that from an empty text uses the form above.
  std::string ToUtf8() const noexcept;

  // Drops the text and makes room for `chars` code units, terminator included; kStatusStringTooLong
  // (0xE0000303) (and the string emptied) over 32760.
  Status Reserve(uint32_t chars) noexcept;
  // Makes room for `chars` more code units and a terminator, keeping the text;
  // kStatusInvalidParameter (0xC000000D) when the buffer would pass 65520 bytes. Failures leave the
  // string unchanged.
  Status EnsureCapacity(uint32_t chars) noexcept;

  // Appends `byteLen` bytes of UTF-16 text. The total may reach 0x7FF8 bytes, else
  // kStatusStringTooLong (0xE0000303); a null text or an odd length gives kStatusInvalidParameter
  // (0xC000000D). Every failure empties the string.
  Status Append(const char16_t* text, uint32_t byteLen) noexcept;
  // Appends zero-terminated text; null gives kStatusInvalidParameter (0xC000000D) and keeps the
  // string.
  Status Append(const char16_t* text) noexcept;
  // Appends exactly 8 upper-case hexadecimal digits. The total may reach 0x7FF8 bytes, as with
  // Append, else kStatusStringTooLong (0xE0000303); a failure leaves the string unchanged.
  Status AppendHex(uint32_t value) noexcept;
  // Appends the value in decimal, within the same limit.
  Status AppendDecimal(uint32_t value) noexcept;

  // Replaces the text by the formatted text. An empty result leaves the old text as it was:
  // an empty or malformed format, and a format that gives nothing, as Format(u"%s", u"") does
  // (a caller wanting the empty text then empties the string itself). Freed when the result
  // does not fit or memory runs out.
  ZTUString& Format(const char16_t* format, ...) noexcept;
  ZTUString& FormatV(const char16_t* format, va_list args) noexcept;

  // Drops trailing U+0000, U+0009 and U+0020 code units.
  void TrimRight() noexcept;

  // This text followed by the right text (up to its first zero): the whole sum, or the empty
  // string ({0, 0, null}) when any step fails, the copy of this text included.
  ZTUString operator+(const ZTUString& right) const noexcept;
  ZTUString operator+(const char16_t* right) const noexcept;

  // 0 when both texts are equal (code units, or case-folded when ignoreCase).
  int Compare(const ZTUString& other, bool ignoreCase) const noexcept;
  // 0 when both are equal integers, equal date-times, or else equal texts.
  int SmartCompare(const ZTUString& other, bool ignoreCase) const noexcept;
  // Decimal integer of 1 to 10 digits with an optional '-', within the 32-bit range.
  bool IsInteger() const noexcept;
  // The integer's 32-bit value (texts of unsigned values wrap), 0 when not an integer.
  int32_t ToInteger() const noexcept;
  // Starts with "DD.MM.YYYY hh:mm:ss" (digits not range-checked).
  bool IsDateTime() const noexcept;
  // The date-time as a file time, {0, 0} when not a date-time or not a valid date.
  FILETIME ToFileTime() const noexcept;

  // Length in bytes, terminator not counted.
  uint16_t length() const noexcept { return length_; }
  // Length in bytes of the text before its first zero code unit: length(), unless the text
  // holds one. The code units at c_str() up to there are followed by a zero unit.
  // Only a text that counted Assign, Append or Format gave a zero unit is looked at; that
  // look stays out of line, away from the writers that call this for every string.
  uint32_t LengthBeforeZero() const noexcept {
    assert(zero_inside_ || length_ == 0 ||
           internal::TextLength(reinterpret_cast<const uint8_t*>(buffer_), length_) == length_);
    if (!zero_inside_) [[likely]] {
      return length_;
    }
    return LengthBeforeInsideZero();
  }
  // Buffer size in bytes, terminator included; 0 when there is no buffer.
  uint16_t capacity() const noexcept { return capacity_; }
  // Length in code units.
  uint32_t size() const noexcept { return length_ / 2u; }
  bool empty() const noexcept { return length_ == 0; }
  // The zero-terminated text; u"" when there is no buffer.
  const char16_t* c_str() const noexcept { return buffer_ != nullptr ? buffer_ : u""; }
  const char16_t* buffer() const noexcept { return c_str(); }

  friend bool operator==(const ZTUString& a, const ZTUString& b) noexcept {
    return a.SmartCompare(b, false) == 0;
  }

 protected:
  void FormatBounded(uint32_t maxChars, const char16_t* format, va_list args) noexcept;

 private:
  // The readers' own calls below (internal::StringReaderAccess).
  friend class internal::StringReaderAccess;

  // For the readers only: the text before the first zero code unit of `size` bytes of
  // UTF-16LE at `bytes` (any alignment) whose last code unit is zero, as readers find a
  // string: copied in 16-byte pieces while looking for that zero, in one pass. Returns the text's
  // length in bytes, or kNotTaken, the string unchanged, where this cannot be done (no zero last,
  // an odd or short size, a buffer too small or overlapping the bytes): the reader then measures
  // the text and assigns it. It looks for the zero itself, but reads all `size` bytes, which the
  // reader vouches for.
  static constexpr uint32_t kNotTaken = 0xFFFFFFFF;
  uint32_t TakeTerminated(const uint8_t* bytes, uint32_t size) noexcept {
#if defined(__SSE2__)
    auto* const own = reinterpret_cast<uint8_t*>(buffer_);
    if (size % 2 != 0 || size < 16 || size > capacity_ ||
        internal::Load16LE(bytes + size - kTerminatorSize) != 0 ||
        !(bytes + size <= own || bytes >= own + capacity_)) {
      return kNotTaken;
    }
    // Every piece is copied, the last one overlapping the one before it; the zeros found
    // before the last code unit say whether the text ends earlier (rarely: then it is
    // measured again, and the copy already holds its terminator).
    const __m128i zero = _mm_setzero_si128();
    const auto copy = [&](uint32_t at) {
      const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(own + at), piece);
      return _mm_cmpeq_epi16(piece, zero);
    };
    __m128i zeros = zero;  // lanes that held a zero in some piece before the last
    uint32_t i = 0;
    for (; i + 32 < size; i += 32) zeros = _mm_or_si128(zeros, _mm_or_si128(copy(i), copy(i + 16)));
    if (i + 16 < size) zeros = _mm_or_si128(zeros, copy(i));
    const uint32_t found = static_cast<uint32_t>(_mm_movemask_epi8(zeros)) |
                           (static_cast<uint32_t>(_mm_movemask_epi8(copy(size - 16))) &
                            0x3FFF);  // not the terminator's lane
    uint32_t text = size - kTerminatorSize;
    if (found != 0) {
      text = 0;
      while (bytes[text] != 0 || bytes[text + 1] != 0) text += 2;
    }
    length_ = static_cast<uint16_t>(text);
    zero_inside_ = false;
    return text;
#else
    (void)bytes;
    (void)size;
    return kNotTaken;
#endif
  }
  // For the readers only: the text before the first zero code unit that a reader found, so
  // holding none, trailing ones included. The string takes it as Assign would, copied
  // straight into the buffer when that is large enough, without looking through it again
  // (looking again made lists of strings read up to 45% slower). Given a zero unit, the
  // string would not note it and would be written whole: no program's own text may reach it.
  Status AssignMeasured(const char16_t* text, uint32_t byteLen) noexcept {
    assert(text == nullptr || byteLen % 2 != 0 || !HoldsZero(text, byteLen));
    const auto* from = reinterpret_cast<const uint8_t*>(text);
    const auto* own = reinterpret_cast<const uint8_t*>(buffer_);
    if (text != nullptr && byteLen % 2 == 0 && byteLen <= kMaxAssignBytes &&
        byteLen + kTerminatorSize <= capacity_ &&
        (from + byteLen <= own || from >= own + capacity_)) {
      internal::CopyBytes(buffer_, text, byteLen);
      length_ = static_cast<uint16_t>(byteLen);
      zero_inside_ = false;
      buffer_[byteLen / 2] = 0;
      return kStatusOk;
    }
    return AssignWithoutZero(text, byteLen);
  }

  Status Fail(Status status) noexcept;
  // Whether the n bytes at `bytes` overlap this string's buffer.
  bool InOwnBuffer(const void* bytes, std::size_t n) const noexcept;
  Status AppendDigits(uint32_t value, uint32_t base, uint32_t digits) noexcept;
  // LengthBeforeZero of a text that may hold a zero unit.
  uint32_t LengthBeforeInsideZero() const noexcept;
  // Assign of a text that holds no zero code unit but its trailing ones.
  Status AssignWithoutZero(const char16_t* text, uint32_t byteLen) noexcept;
  // Whether the `byteLen` bytes of text at `text` hold a zero code unit.
  static bool HoldsZero(const char16_t* text, uint32_t byteLen) noexcept {
    return byteLen != 0 &&
           internal::TextLength(reinterpret_cast<const uint8_t*>(text), byteLen) != byteLen;
  }

  uint16_t length_ = 0;
  uint16_t capacity_ = 0;
  // Set where the text may hold a zero code unit before its end (Assign, Append and Format
  // can put one there), so that LengthBeforeZero looks for it only then; every other text
  // holds none. It lies in what would otherwise be padding.
  bool zero_inside_ = false;
  char16_t* buffer_ = nullptr;
};

// A file or registry path: a ZTUString whose values compare without regard to case.
class ZTUPath : public ZTUString {
 public:
  constexpr ZTUPath() noexcept = default;
  ZTUPath(const ZTUPath&) noexcept = default;
  ZTUPath(ZTUPath&&) noexcept = default;
  ZTUPath& operator=(const ZTUPath&) noexcept = default;
  ZTUPath& operator=(ZTUPath&&) noexcept = default;
  ~ZTUPath() = default;

  ZTUPath(uint32_t maxChars, const char16_t* format, ...) noexcept;

  ZTUPath& operator=(const char16_t* text) noexcept {
    ZTUString::operator=(text);
    return *this;
  }
  // Windows-1251 bytes, as ZTUString's: UTF-8 text goes through AssignUtf8.
  ZTUPath& operator=(const char* text) noexcept {
    ZTUString::operator=(text);
    return *this;
  }

  friend bool operator==(const ZTUPath& a, const ZTUPath& b) noexcept {
    return a.SmartCompare(b, true) == 0;
  }
};

}  // namespace zt
