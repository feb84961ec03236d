/*
 * Checks the Windows-1251 table, the conversions between UTF-8 and UTF-16, case-insensitive
 * comparison, and the conversion of calendar times to 64-bit tick counts. The two text conversions
 * are driven through helpers that first measure with no buffer, then convert into one of exactly
 * that size plus a terminator. Both helpers turn a refusal into a visible marker string, so a
 * failed conversion shows up as a mismatch. Short buffers and bad arguments bypass the helpers and
 * call the converters directly.
 */
#include "zt/platform/text.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>
#include <string_view>
#include <vector>

namespace zt::platform {

using internal::CompareIgnoreCase;
using internal::kMaxUtf16ToUtf8Units;
using internal::kWindows1251;
using internal::SystemTimeToFileTime;
using internal::Utf16ToUtf8;
using internal::Utf8ToUtf16;

namespace {

TEST(Windows1251, ChosenBytes) {
  EXPECT_EQ(kWindows1251[0x00], 0);
  EXPECT_EQ(kWindows1251[0x41], u'A');
  // From 0xC0 up the table runs in step with Unicode: 0xE1 is 0x21 past 0xC0, and U+0410 + 0x21 is
  // U+0431.
  EXPECT_EQ(kWindows1251[0xC0], u'\u0410');
  EXPECT_EQ(kWindows1251[0xE1], u'\u0431');
  EXPECT_EQ(kWindows1251[0x98], u' ');  // undefined in the code page
  EXPECT_EQ(kWindows1251[0x88], u'\u20AC');
  EXPECT_EQ(kWindows1251[0xA8], u'\u0401');
  EXPECT_EQ(kWindows1251[0xB9], u'\u2116');
  EXPECT_EQ(kWindows1251[0xFF], u'\u044F');
}

TEST(Windows1251, AgreesWithIcuConverterOnEveryDefinedByte) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* cp1251 = ucnv_open("windows-1251", &error);
  ASSERT_TRUE(U_SUCCESS(error)) << u_errorName(error);
  for (int byte = 1; byte < 256; ++byte) {
    // The table makes its own choice for this undefined byte, which ChosenBytes checks, so ICU's
    // answer is not compared.
    if (byte == 0x98) continue;
    const char in[1] = {static_cast<char>(byte)};
    char16_t out[4] = {};
    // ICU functions do nothing when handed a failure code, so each call starts from a clean one.
    error = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(cp1251, out, 4, in, 1, &error);
    ASSERT_TRUE(U_SUCCESS(error));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(kWindows1251[byte], out[0]) << "byte " << byte;
  }
  ucnv_close(cp1251);
}

std::u16string FromUtf8(const char* text) {
  const int32_t n = Utf8ToUtf16(text, nullptr, 0);
  if (n < 0) return u"<error>";
  // The measured length leaves out the terminator, hence the extra unit. Filling with '#' makes
  // the later check of out[n] prove that the converter wrote the zero itself.
  std::u16string out(static_cast<size_t>(n) + 1, u'#');
  EXPECT_EQ(Utf8ToUtf16(text, out.data(), n + 1), n);
  EXPECT_EQ(out[n], 0);
  out.resize(n);
  return out;
}

TEST(Utf8ToUtf16, ValidAndInvalidSequences) {
  struct Row {
    const char* in;
    std::u16string want;
  };
  // Malformed input becomes U+FFFD and the text after it is kept. A truncated but so far
  // well-formed sequence counts as one error (E2 82 gives one), while bytes that can't begin or
  // continue a valid sequence count singly (ED A0 80 gives three).
  const std::vector<Row> rows = {
      {"", u""},
      {"abc", u"abc"},
      {"\xD0\x96\xD1\x83\xD0\xBA", u"Жук"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"a\x80"
       "b",
       u"a\uFFFDb"},                                      // stray continuation byte
      {"\xE2\x82", u"\uFFFD"},                            // truncated sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
  };
  for (const Row& row : rows) EXPECT_EQ(FromUtf8(row.in), row.want) << row.in;
}

TEST(Utf8ToUtf16, ShortBufferAndNullText) {
  char16_t out[3] = {u'#', u'#', u'#'};
  // A short buffer is no error: the result is the whole length, 6, so a caller detects truncation
  // by comparing it with the room.
  EXPECT_EQ(Utf8ToUtf16("abcdef", out, 3), 6);
  EXPECT_EQ(Utf8ToUtf16(nullptr, nullptr, 0), -1);
  // A null buffer is accepted only for measuring, with a room of zero.
  EXPECT_EQ(Utf8ToUtf16("a", nullptr, 5), -1);
}

std::string ToUtf8(std::u16string_view text) {
  // The length is passed explicitly, so a zero code unit inside the text is converted rather than
  // ending it.
  const auto units = static_cast<int32_t>(text.size());
  const int32_t n = Utf16ToUtf8(text.data(), units, nullptr, 0);
  if (n < 0) return "<error>";
  std::string out(static_cast<size_t>(n) + 1, '#');
  EXPECT_EQ(Utf16ToUtf8(text.data(), units, out.data(), n + 1), n);
  EXPECT_EQ(out[n], 0);
  out.resize(n);
  return out;
}

TEST(Utf16ToUtf8, ValidTextAndUnpairedSurrogates) {
  constexpr char16_t kHigh = 0xD83D;
  constexpr char16_t kLow = 0xDE00;
  struct Row {
    std::u16string in;
    std::string want;
  };
  // D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes in UTF-8. A half
  // without its partner becomes EF BF BD, the encoding of U+FFFD, and its neighbours survive.
  const std::vector<Row> rows = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u00FC\u0416", "\xC3\xBC\xD0\x96"},
      {u"\u20AC\uFFFF", "\xE2\x82\xAC\xEF\xBF\xBF"},
      {{kHigh, kLow}, "\xF0\x9F\x98\x80"},  // a surrogate pair
      {{u'a', kHigh, u'b'},
       "a\xEF\xBF\xBD"
       "b"},
      {{u'a', kLow, u'b'},
       "a\xEF\xBF\xBD"
       "b"},
      {{kLow, kHigh}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // the pair's halves in the wrong order
      {{u'a', kHigh}, "a\xEF\xBF\xBD"},             // the text ends inside a pair
      {{u'a', 0, u'b'}, std::string("a\0b", 3)},    // a zero code unit is text like any other
  };
  for (const Row& row : rows) {
    const std::string out = ToUtf8(row.in);
    EXPECT_EQ(out, row.want) << row.want;
    // What comes out is valid UTF-8: reading it back changes nothing (up to a zero byte).
    EXPECT_EQ(ToUtf8(FromUtf8(out.c_str())), std::string(out.c_str())) << row.want;
  }
}

TEST(Utf16ToUtf8, ShortBufferAndBadArguments) {
  char out[3] = {'#', '#', '#'};
  // Two Cyrillic letters take two bytes each, so 4 is reported though only 3 bytes are available.
  EXPECT_EQ(Utf16ToUtf8(u"\u0416\u0416", 2, out, 3), 4);
  // Null text is fine as long as it is empty; with a length of 1 it is refused.
  EXPECT_EQ(Utf16ToUtf8(nullptr, 0, nullptr, 0), 0);
  EXPECT_EQ(Utf16ToUtf8(nullptr, 1, nullptr, 0), -1);
  EXPECT_EQ(Utf16ToUtf8(u"a", -1, nullptr, 0), -1);
  EXPECT_EQ(Utf16ToUtf8(u"a", 1, nullptr, 5), -1);
  EXPECT_EQ(Utf16ToUtf8(u"a", kMaxUtf16ToUtf8Units + 1, nullptr, 0), -1);
}

TEST(CompareIgnoreCase, FoldsCaseWithoutLocale) {
  const auto compare = [](std::u16string_view a, std::u16string_view b) {
    return CompareIgnoreCase(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                             static_cast<uint32_t>(b.size()));
  };
  EXPECT_EQ(compare(u"abc", u"ABC"), 0);
  EXPECT_EQ(compare(u"Привет", u"пРИВЕТ"), 0);
  EXPECT_EQ(compare(u"C:\\Windows", u"c:\\WINDOWS"), 0);
  EXPECT_EQ(compare(u"i", u"I"), 0);  // the default folding, not a Turkish one
  // Order is decided after folding: by raw code units 'a' (0x61) would sort after 'A' (0x41) and
  // give the opposite sign.
  EXPECT_LT(compare(u"abc", u"ABD"), 0);
  EXPECT_GT(compare(u"abcd", u"ABC"), 0);
  // The lengths are explicit, so the comparison goes on past the zero unit and finds b against c.
  EXPECT_NE(compare(std::u16string_view(u"a\0b", 3), std::u16string_view(u"a\0c", 3)), 0);
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t Ticks(const FILETIME& t) { return uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime; }

TEST(SystemTimeToFileTime, ConvertsValidTimes) {
  struct Row {
    SYSTEMTIME time;
    uint64_t ticks;
  };
  // SYSTEMTIME: year, month, day of week, day, hour, minute, second, milliseconds.
  const std::vector<Row> rows = {
      {{1601, 1, 0, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 0, 1, 0, 0, 0, 0}, 116444736000000000ull},
      {{1970, 1, 6, 1, 0, 0, 0, 0}, 116444736000000000ull},  // day of week ignored
      {{2020, 2, 0, 29, 23, 59, 59, 999}, 132274943999990000ull},
      {{30827, 12, 0, 31, 23, 59, 59, 999}, 0x7FFF35F4F06C58F0ull},
  };
  for (const Row& row : rows) {
    // Starting from nonzero halves shows that the 1601 row's zero is really written.
    FILETIME out{1, 1};
    ASSERT_TRUE(SystemTimeToFileTime(&row.time, &out)) << row.time.wYear;
    EXPECT_EQ(Ticks(out), row.ticks) << row.time.wYear;
  }
}

TEST(SystemTimeToFileTime, RejectsOutOfRangeFields) {
  // Every row breaks a single field, mostly by one step past its range: hour 24, second 60,
  // millisecond 1000, and the years 1600 and 30828 on either side of the accepted span.
  const std::vector<SYSTEMTIME> rows = {
      {2020, 2, 0, 31, 0, 0, 0, 0},  // 31 February
      {2021, 2, 0, 29, 0, 0, 0, 0},  // not a leap year
      {1900, 2, 0, 29, 0, 0, 0, 0},  // century, not a leap year
      {2020, 4, 0, 31, 0, 0, 0, 0},     {2020, 0, 0, 1, 0, 0, 0, 0},
      {2020, 13, 0, 1, 0, 0, 0, 0},     {2020, 1, 0, 0, 0, 0, 0, 0},
      {2020, 1, 0, 1, 24, 0, 0, 0},     {2020, 1, 0, 1, 0, 60, 0, 0},
      {2020, 1, 0, 1, 0, 0, 60, 0},     {2020, 1, 0, 1, 0, 0, 0, 1000},
      {1600, 12, 0, 31, 23, 59, 59, 0}, {30828, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const SYSTEMTIME& time : rows) {
    FILETIME out{1, 2};
    EXPECT_FALSE(SystemTimeToFileTime(&time, &out))
        << time.wYear << "-" << time.wMonth << "-" << time.wDay;
    EXPECT_EQ(out.dwLowDateTime, 1u);  // untouched
    EXPECT_EQ(out.dwHighDateTime, 2u);
  }
  // Divisible by 400, so a leap year, unlike 1900 above.
  const SYSTEMTIME leap{2000, 2, 0, 29, 0, 0, 0, 0};
  FILETIME out{};
  EXPECT_TRUE(SystemTimeToFileTime(&leap, &out));
}

}  // namespace
}  // namespace zt::platform
