// printf-style formatting of UTF-16 text.
#include "zt/platform/wformat.h"

#include <algorithm>
#include <climits>

namespace zt::internal {
namespace {

// Collects output up to the room it has and counts all of it.
class Sink {
 public:
  // One code unit of the capacity is held back for the terminator: capacity 5 gives room for 4.
  // With capacity 0 the pointer is dropped, so later steps neither store text nor terminate it.
  Sink(char16_t* out, size_t capacity)
      : out_(capacity == 0 ? nullptr : out), room_(capacity == 0 ? 0 : capacity - 1) {}

  void Put(const char16_t* text, size_t n) {
    // The guard comes first because count_ may already be past room_, where the unsigned
    // subtraction would wrap.
    if (count_ < room_) std::copy_n(text, std::min<uint64_t>(n, room_ - count_), out_ + count_);
    // Counting goes on after the room is used up, which is how a measuring call learns the full
    // length.
    count_ += n;
  }
  void Fill(char16_t c, uint64_t n) {
    if (count_ < room_) std::fill_n(out_ + count_, std::min<uint64_t>(n, room_ - count_), c);
    count_ += n;
  }
  // Terminates what was written; the full count, or -1 beyond INT32_MAX.
  int32_t Finish(bool ok) {
    // The terminator goes in even after a failure, behind whatever was produced before it. With
    // capacity 5 and seven units of text, four are stored, out_[4] becomes 0 and 7 is returned.
    if (out_ != nullptr) out_[std::min<uint64_t>(count_, room_)] = 0;
    return ok && count_ <= INT32_MAX ? static_cast<int32_t>(count_) : -1;
  }

 private:
  char16_t* out_;
  uint64_t room_;
  uint64_t count_ = 0;
};

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  bool alternate = false;
  uint64_t width = 0;
  int64_t precision = -1;  // none
};

// The va_list travels by reference through the helpers (it may be an array type).
struct Args {
  va_list list;
};

// Reads a decimal field or '*'; false when it does not fit 32 bits.
bool ReadCount(const char16_t*& p, Args& args, int64_t* value) {
  // Only this branch can yield a negative value; the caller gives it a meaning.
  if (*p == u'*') {
    ++p;
    *value = va_arg(args.list, int);
    return true;
  }
  // Without any digit the result is 0, so a missing width means no padding and "%.d" means
  // precision 0.
  int64_t v = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    v = v * 10 + (*p - u'0');
    // Checking after each digit keeps v far from overflowing 64 bits, however long the digit run
    // is.
    if (v > INT32_MAX) return false;
  }
  *value = v;
  return true;
}

// Pads `body` (already complete: sign, prefix and digits, or text) to the width.
void PutPadded(Sink& sink, const Spec& spec, const char16_t* body, size_t n) {
  const uint64_t pad = spec.width > n ? spec.width - n : 0;
  if (!spec.left) sink.Fill(u' ', pad);
  sink.Put(body, n);
  if (spec.left) sink.Fill(u' ', pad);
}

// Builds an integer from separate parts: blanks, prefix, zeros, digits, blanks. Padding is only
// counted and filled, never buffered, so a huge width needs no memory.
void PutInteger(Sink& sink, const Spec& spec, uint64_t magnitude, bool negative, bool isSigned,
                char16_t conversion) {
  const bool hex = conversion == u'x' || conversion == u'X';
  const char* digitSet = conversion == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char16_t digits[24];
  size_t n = 0;
  for (uint64_t v = magnitude; v != 0; v /= hex ? 16 : 10) {
    // Digits are stored from the end of the array backwards, as the lowest comes out first. A
    // 64-bit value has at most 20 decimal digits, so 24 places suffice. Zero stores none; its "0"
    // comes from the minimum digit count below.
    digits[sizeof(digits) / 2 - 1 - n++] = static_cast<char16_t>(digitSet[v % (hex ? 16 : 10)]);
  }
  const char16_t* first = digits + sizeof(digits) / 2 - n;

  // Two places are enough: a sign goes only with d and i, "0x" only with x and X.
  char16_t prefix[2];
  size_t prefixLen = 0;
  if (negative) {
    prefix[prefixLen++] = u'-';
  } else if (isSigned && spec.plus) {
    prefix[prefixLen++] = u'+';
  } else if (isSigned && spec.space) {
    prefix[prefixLen++] = u' ';
  }
  if (hex && spec.alternate && magnitude != 0) {
    prefix[prefixLen++] = u'0';
    prefix[prefixLen++] = conversion;
  }

  // Minimum digits: the precision, else 1 (a zero with precision 0 prints no digit).
  uint64_t minDigits = spec.precision >= 0 ? static_cast<uint64_t>(spec.precision) : 1;
  uint64_t zeros = minDigits > n ? minDigits - n : 0;
  const uint64_t body = prefixLen + zeros + n;
  // Zero padding gives way to left alignment and to a precision. For "%08d" with -42, body is 3
  // and zeros becomes 5, giving "-0000042"; the blank padding is then 0.
  if (spec.zero && !spec.left && spec.precision < 0 && spec.width > body) {
    zeros += spec.width - body;
  }
  const uint64_t total = prefixLen + zeros + n;
  const uint64_t pad = spec.width > total ? spec.width - total : 0;
  if (!spec.left) sink.Fill(u' ', pad);
  sink.Put(prefix, prefixLen);
  sink.Fill(u'0', zeros);
  sink.Put(first, n);
  if (spec.left) sink.Fill(u' ', pad);
}

// Walks the format once, sending literal runs and converted arguments to the sink. Arguments are
// taken strictly in order: a '*' width, a '*' precision, then the value. Any malformed item ends
// the walk with -1.
int32_t Format(Sink& sink, const char16_t* format, Args& args) {
  if (format == nullptr) return sink.Finish(false);
  const char16_t* p = format;
  while (*p != 0) {
    if (*p != u'%') {
      const char16_t* run = p;
      while (*p != 0 && *p != u'%') ++p;
      sink.Put(run, static_cast<size_t>(p - run));
      continue;
    }
    ++p;
    Spec spec;
    // Flags may come in any order and repeat. A leading 0 is taken here, so in "%08d" the width is
    // read as 8.
    for (;; ++p) {
      if (*p == u'-') {
        spec.left = true;
      } else if (*p == u'+') {
        spec.plus = true;
      } else if (*p == u' ') {
        spec.space = true;
      } else if (*p == u'0') {
        spec.zero = true;
      } else if (*p == u'#') {
        spec.alternate = true;
      } else {
        break;
      }
    }
    int64_t width = 0;
    if (!ReadCount(p, args, &width)) return sink.Finish(false);
    if (width < 0) {
      spec.left = true;
      // The negation is done in 64 bits, so even INT32_MIN has a positive counterpart.
      width = -width;
    }
    spec.width = static_cast<uint64_t>(width);
    if (*p == u'.') {
      ++p;
      if (!ReadCount(p, args, &spec.precision)) return sink.Finish(false);
      if (spec.precision < 0) spec.precision = -1;
    }
    bool wide = false;
    // The tests stop at the first mismatch, so a format ending after "I" is not read past its
    // terminator.
    if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
      wide = true;
      p += 3;
    } else if (*p == u'l') {
      ++p;
    }
    const char16_t conversion = *p;
    // Must precede the increment, which would otherwise step over the terminator of a format such
    // as "abc%".
    if (conversion == 0) return sink.Finish(false);
    ++p;
    switch (conversion) {
      case u'd':
      case u'i': {
        const int64_t v = wide ? va_arg(args.list, int64_t) : va_arg(args.list, int);
        // Negating as unsigned gives the right magnitude even for INT64_MIN, which has no positive
        // int64_t.
        const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        PutInteger(sink, spec, magnitude, v < 0, true, conversion);
        break;
      }
      case u'u':
      case u'x':
      case u'X': {
        // A 32-bit argument is widened without sign: -1 passed to "%x" prints ffffffff.
        const uint64_t v = wide ? va_arg(args.list, uint64_t) : va_arg(args.list, unsigned int);
        PutInteger(sink, spec, v, false, false, conversion);
        break;
      }
      case u'c': {
        if (wide) return sink.Finish(false);
        const char16_t c = static_cast<char16_t>(va_arg(args.list, int));
        PutPadded(sink, spec, &c, 1);
        break;
      }
      case u's': {
        if (wide) return sink.Finish(false);
        const char16_t* text = va_arg(args.list, const char16_t*);
        if (text == nullptr) text = u"(null)";
        // With a precision the text need not be terminated within it.
        const uint64_t limit =
            spec.precision >= 0 ? static_cast<uint64_t>(spec.precision) : UINT64_MAX;
        // The limit is tested before the text is read, so "%.3s" looks at no more than three
        // units.
        size_t n = 0;
        while (n < limit && text[n] != 0) ++n;
        PutPadded(sink, spec, text, n);
        break;
      }
      case u'%':
        // Flags, width and precision are parsed but have no effect here: "%5%" prints a single
        // percent sign.
        sink.Put(u"%", 1);
        break;
      default:
        return sink.Finish(false);
    }
  }
  return sink.Finish(true);
}

}  // namespace

int32_t WideFormatV(char16_t* out, size_t capacity, const char16_t* format, va_list args) noexcept {
  if (out == nullptr) capacity = 0;
  Sink sink(out, capacity);
  Args a;
  // Works on a copy, so the caller's list is not advanced and remains the caller's to end.
  va_copy(a.list, args);
  const int32_t n = Format(sink, format, a);
  va_end(a.list);
  return n;
}

int32_t WideFormat(char16_t* out, size_t capacity, const char16_t* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  const int32_t n = WideFormatV(out, capacity, format, args);
  va_end(args);
  return n;
}

int32_t WideFormatLengthV(const char16_t* format, va_list args) noexcept {
  return WideFormatV(nullptr, 0, format, args);
}

int32_t WideFormatLength(const char16_t* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  const int32_t n = WideFormatLengthV(format, args);
  va_end(args);
  return n;
}

}  // namespace zt::internal
