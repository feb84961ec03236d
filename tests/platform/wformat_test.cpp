/*
 * Checks a printf-like formatter for UTF-16 text and the companion call that only measures. Most
 * rows go through a helper that measures, formats into a buffer of exactly that size and requires
 * the same length from both. Malformed formats, short buffers and lengths too large for the result
 * are tested by direct calls.
 */
#include "zt/platform/wformat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace zt::platform {

using internal::WideFormat;
using internal::WideFormatLength;

namespace {

// Formats through the measuring call and a buffer of exactly the measured size, and checks
// that both agree.
template <class... A>
std::u16string Fmt(const char16_t* format, A... args) {
  const int32_t n = WideFormatLength(format, args...);
  if (n < 0) return u"<error>";
  // The measured length excludes the terminator, so one unit is added; the '#' filling shows
  // whether the zero at the end was written.
  std::u16string text(static_cast<size_t>(n) + 1, u'#');
  EXPECT_EQ(WideFormat(text.data(), text.size(), format, args...), n) << "format " << n;
  EXPECT_EQ(text[n], 0);
  text.resize(n);
  return text;
}

TEST(WideFormat, Conversions) {
  const char16_t* kNull = nullptr;
  struct Row {
    std::u16string got;
    std::u16string want;
  };
  // An l takes a 32-bit argument, as on Windows, and I64 a 64-bit one. A negative * width means
  // left alignment, and a negative * precision counts as none. The 0x prefix is part of the width
  // but not of the precision: 255 gives 0x000000ff for %#010x and 0x00ff for %#.4x.
  const std::vector<Row> rows = {
      {Fmt(u"%d", 7), u"7"},
      {Fmt(u"%i|%d", -42, 0), u"-42|0"},
      {Fmt(u"%d", INT32_MIN), u"-2147483648"},
      {Fmt(u"%u", 4294967295u), u"4294967295"},
      {Fmt(u"%x %X", 0xbeefu, 0xbeefu), u"beef BEEF"},
      {Fmt(u"%5d|%-5d|", 42, 42), u"   42|42   |"},
      {Fmt(u"%05d|%05d", -42, 42), u"-0042|00042"},
      {Fmt(u"%+d|% d|%+d|% d", 5, 5, -5, -5), u"+5| 5|-5|-5"},
      {Fmt(u"%+u|% u|%+x", 5u, 5u, 5u), u"5|5|5"},
      {Fmt(u"%.3d|%.0d|%.0d|%5.0d|", 7, 0, 3, 0), u"007||3|     |"},
      {Fmt(u"%08.3d", 7), u"     007"},  // a precision turns zero padding off
      {Fmt(u"%-05d|", 7), u"7    |"},    // so does left alignment
      {Fmt(u"%#x|%#X|%#x", 255u, 255u, 0u), u"0xff|0XFF|0"},
      {Fmt(u"%#010x|%-#8x|%#.4x", 255u, 255u, 255u), u"0x000000ff|0xff    |0x00ff"},
      {Fmt(u"%*d|%-*d|%*d|", 4, 7, 4, 7, -4, 7), u"   7|7   |7   |"},
      {Fmt(u"%.*d|%.*d", 3, 5, -1, 5), u"005|5"},
      {Fmt(u"%I64d", INT64_MIN), u"-9223372036854775808"},
      {Fmt(u"%I64u|%I64X", UINT64_MAX, int64_t{0x123456789A}), u"18446744073709551615|123456789A"},
      {Fmt(u"%I64d|%d", int64_t{-1}, 3), u"-1|3"},  // the 64-bit argument is consumed whole
      {Fmt(u"%ld|%lu|%lx", -1, 4000000000u, 0xabu), u"-1|4000000000|ab"},
      {Fmt(u"%c%c|%3c|%-3c|", u'Ж', u'a', u'b', u'c'), u"Жa|  b|c  |"},
      {Fmt(u"%s|%s", u"текст", kNull), u"текст|(null)"},
      {Fmt(u"%6s|%-6s|%.2s|%6.2s|", u"ab", u"ab", u"abc", u"abc"), u"    ab|ab    |ab|    ab|"},
      {Fmt(u"100%%"), u"100%"},
      {Fmt(u"%s=%d (%I64u) %c", u"key", -3, uint64_t{10}, u'!'), u"key=-3 (10) !"},
      {Fmt(u""), u""},
  };
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i;
}

TEST(WideFormat, PrecisionBoundsAStringThatIsNotTerminated) {
  const char16_t unterminated[3] = {u'x', u'y', u'z'};
  // No zero follows the z, so the formatter must stop after three units without looking for one.
  EXPECT_EQ(Fmt(u"%.3s", unterminated), u"xyz");
}

TEST(WideFormat, MalformedFormatsAreRefused) {
  // An unknown conversion, a percent sign or width with nothing after it, I64 on a character or
  // string, and a width beyond 32 bits.
  for (const char16_t* format : {u"%q", u"abc%", u"%I64c", u"%I64s", u"%99999999999d", u"%5"}) {
    EXPECT_EQ(WideFormatLength(format, 1), -1);
  }
  EXPECT_EQ(WideFormatLength(nullptr), -1);
}

TEST(WideFormat, TruncatesToTheRoomAndReportsTheWholeLength) {
  char16_t out[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(WideFormat(out, 4, u"%s", u"abcdef"), 6);
  EXPECT_EQ(std::u16string(out), u"abc");
  // Room for one unit holds just the terminator; the full length is still returned.
  EXPECT_EQ(WideFormat(out, 1, u"%s", u"abcdef"), 6);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(WideFormat(nullptr, 0, u"%s", u"abcdef"), 6);
  // Widths are counted, not written, beyond the room.
  EXPECT_EQ(WideFormat(out, 4, u"%2000000000d", 1), 2000000000);
  // The digit comes last, after 1999999999 spaces, so only padding fits.
  EXPECT_EQ(std::u16string(out), u"   ");
  // The widths add up to 4000000000, more than an int32_t can return.
  EXPECT_EQ(WideFormatLength(u"%2000000000d%2000000000d", 1, 2), -1);
}

}  // namespace
}  // namespace zt::platform
