/*
 * Exercises ZTUString and its helpers through what an operation leaves behind: status, byte
 * length, byte capacity, buffer pointer and text. Many tests are tables whose rows build a string
 * with Make, run one operation and pass the result to ExpectState. Tests about memory set up a
 * HeapProbe that refuses requests or counts live blocks, and strings are destroyed in an inner
 * scope before the final count is read. Lengths and capacities are in bytes, two per code unit,
 * while size() counts units. The last tests drive StringReaderAccess and LengthBeforeZero on texts
 * that hold a zero unit inside.
 */
#include "zt/core/wide_string.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/heap_probe.h"
#include "support/value_probes.h"
#include "zt/core/guarded.h"
#include "zt/serializer/codecs/string_reader_access.h"

namespace zt {

using internal::GuardedSize;
using internal::TextLength;
using internal::WipeBytes;

namespace {

using test::Text;

// The buffer pointer as it sits in the record layout (offset 8).
const void* RawBuffer(const ZTUString& s) {
  // Copying the bytes out reads the stored pointer itself, so a null buffer can be told from an
  // empty text, whatever c_str() returns for a string without a buffer.
  const void* p;
  std::memcpy(&p, reinterpret_cast<const char*>(&s) + 8, sizeof(p));
  return p;
}

// Null gives a fresh string with no buffer, while u"" goes through Assign and gets a two-byte
// buffer for the terminator; several tests depend on that difference. The check inside is an
// EXPECT because a gtest ASSERT returns void and cannot be used in a function that returns a
// value.
ZTUString Make(const char16_t* text) {
  ZTUString s;
  if (text != nullptr) {
    EXPECT_EQ(s.Assign(text), Status(kStatusOk));
  }
  return s;
}

// Sources for the size limits. They must stay longer than the largest count read from them:
// 0x10004 bytes is 32770 units of kLong, and 32761 bytes are asked of kLongAnsi.
const std::u16string kLong(40000, u'x');
const std::string kLongAnsi(40000, 'a');

// State of a string after an operation: its text is checked when `text` is given.
struct State {
  // In bytes without the terminator, so u"abc" has length 6.
  uint32_t length;
  // In bytes with room for the terminator: a fresh string assigned u"abc" has capacity 8. Zero
  // stands for no buffer.
  uint32_t capacity;
  // Null skips the text comparison, as the rows with very long results do.
  const char16_t* text;
};
// The state after Free, and after many failures: the zero capacity makes ExpectState demand a null
// buffer as well as an empty text.
constexpr State kFreed{0, 0, u""};

// Ties the three parts of a string together: zero capacity goes with a null buffer, and any other
// capacity with a buffer that has a zero unit right after the text.
void ExpectState(const ZTUString& s, const State& want) {
  EXPECT_EQ(s.length(), want.length);
  EXPECT_EQ(s.capacity(), want.capacity);
  if (want.capacity == 0) {
    EXPECT_EQ(RawBuffer(s), nullptr);
  } else {
    // An ASSERT, so a missing buffer ends this helper before the next line reads through it. It
    // returns from the helper only; the calling test goes on.
    ASSERT_NE(RawBuffer(s), nullptr);
    EXPECT_EQ(s.c_str()[s.size()], 0);  // terminated
  }
  if (want.text != nullptr) {
    EXPECT_EQ(Text(s), want.text);
  }
}

TEST(TextLength, FindsTheFirstZeroCodeUnitAtAnyLengthAndAlignment) {
  // Four start offsets combined with 0 to 39 units cover texts shorter than, equal to and longer
  // than a machine word, at odd and even addresses.
  for (uint32_t shift = 0; shift < 4; ++shift) {
    for (uint32_t units = 0; units < 40; ++units) {
      // The filler before the text is non-zero, so a scan that reads from an earlier aligned
      // address finds no zero there.
      std::vector<uint8_t> b(shift, 0xEE);
      for (uint32_t i = 0; i < units; ++i) {
        // Units whose high or low byte alone is zero are not terminators.
        const char16_t c = (i % 3 == 0) ? 0x0100 : (i % 3 == 1 ? 0x0041 : 0x4100);
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
      }
      b.push_back(0);
      b.push_back(0);
      // A stray byte after the terminator makes the size odd. With shift 1 and 2 units the size is
      // 7 and the answer 4: the last byte is no whole unit and must not disturb the result.
      b.push_back(0x41);
      const uint32_t size = static_cast<uint32_t>(b.size() - shift);
      EXPECT_EQ(TextLength(b.data() + shift, size), 2 * units) << shift << " " << units;
      // Without the terminator: the whole run.
      EXPECT_EQ(TextLength(b.data() + shift, 2 * units), 2 * units);
    }
  }
  // A zero byte pair at an odd offset is not a code unit.
  const std::vector<uint8_t> odd = {0x41, 0x00, 0x00, 0x42, 0x00, 0x00};
  // The units are 41 00, 00 42 and 00 00. The zeros at offsets 1 and 2 belong to different units,
  // so the scan goes on to offset 4.
  EXPECT_EQ(TextLength(odd.data(), 6), 4u);
}

TEST(ZTUString, LayoutOfTheCountedString) {
  ZTUString s;
  ExpectState(s, kFreed);
  ASSERT_EQ(s.Assign(u"ab"), Status(kStatusOk));
  // The record starts with two 16-bit fields, length then capacity, which is why no string can
  // describe more than 65535 bytes. For u"ab" they hold 4 and 6.
  uint16_t header[2];
  std::memcpy(header, &s, 4);
  EXPECT_EQ(header[0], 4);
  EXPECT_EQ(header[1], 6);
  EXPECT_EQ(RawBuffer(s), s.c_str());
  // The buffer is a guarded block whose recorded size equals the capacity, 4 bytes of text plus 2
  // for the terminator.
  EXPECT_EQ(GuardedSize(s.c_str()), 6u);
}

// Pins the exact edge of each limit and what is left on either side of it. Refused Assign, Append
// of counted text and Reserve free the string, while a refused EnsureCapacity, AppendDecimal or
// AppendHex keeps the old text and buffer. Callers can rely on either outcome, so moving an
// operation from one group to the other changes its contract.
TEST(ZTUString, LimitsAndFailureStates) {
  struct Row {
    const char* what;
    const char16_t* initial;  // null: a fresh string
    // Runs on the string built from `initial`; its result is compared with `status` and the string
    // with `after`.
    std::function<Status(ZTUString&)> op;
    uint32_t status;
    State after;
  };
  // A typed null selects the char16_t overload; a bare nullptr would fit the ZTUString pointer
  // overload of Assign equally well.
  const char16_t* kNoText = nullptr;
  // Limits by operation: Assign takes up to 65520 bytes, Append a total of 32760. Reserve(n) asks
  // for 2n bytes and drops the text, so Reserve(7) gives 14. EnsureCapacity(n) asks for the text,
  // n more units and a terminator, up to 65520: u"abc" with n = 2 needs 6 + 4 + 2 = 12, and with n
  // = 32757 needs 65522 and is refused. Counts beyond 16 bits must be tested before narrowing:
  // 0x10004 cut to 16 bits would be a harmless 4.
  const std::vector<Row> rows = {
      {"assign 0xFFF0 bytes",
       nullptr,
       [](ZTUString& s) { return s.Assign(kLong.data(), 0xFFF0); },
       kStatusOk,
       {0xFFF0, 0xFFF2, nullptr}},
      {"assign 0xFFF2 bytes", u"abc", [](ZTUString& s) { return s.Assign(kLong.data(), 0xFFF2); },
       kStatusStringTooLong, kFreed},
      {"assign a terminated text one unit over", u"abc",
       [](ZTUString& s) { return s.Assign(std::u16string(0x7FF9, u'y').c_str()); },
       kStatusStringTooLong, kFreed},
      {"assign odd length", u"abc", [](ZTUString& s) { return s.Assign(u"abcd", 3); },
       kStatusInvalidParameter, kFreed},
      {"assign null with a length", u"abc", [&](ZTUString& s) { return s.Assign(kNoText, 4); },
       kStatusInvalidParameter, kFreed},
      {"assign null, no length", u"abc", [&](ZTUString& s) { return s.Assign(kNoText, 0); },
       kStatusOk, kFreed},
      {"assign null terminated text",
       u"abc",
       [&](ZTUString& s) { return s.Assign(kNoText); },
       kStatusOk,
       {0, 8, u""}},
      {"trailing zeros are not counted",
       nullptr,
       [](ZTUString& s) { return s.Assign(u"ab\0\0", 8); },
       kStatusOk,
       {4, 6, u"ab"}},
      {"only zeros",
       nullptr,
       [](ZTUString& s) { return s.Assign(u"\0\0", 4); },
       kStatusOk,
       {0, 2, u""}},
      {"shorter text keeps the buffer",
       u"abcdef",
       [](ZTUString& s) { return s.Assign(u"xy"); },
       kStatusOk,
       {4, 14, u"xy"}},
      {"copy of a null string", u"abc",
       [](ZTUString& s) { return s.Assign(static_cast<const ZTUString*>(nullptr)); }, kStatusOk,
       kFreed},
      {"copy of a fresh string",
       nullptr,
       [](ZTUString& s) {
         // A source that exists but has no buffer still produces one: the target gets two bytes
         // for its terminator. A null source pointer, in the row before, frees the target instead.
         const ZTUString fresh;
         return s.Assign(&fresh);
       },
       kStatusOk,
       {0, 2, u""}},
      {"append to 32760 bytes",
       u"abc",
       [](ZTUString& s) { return s.Append(kLong.data(), 32754); },
       kStatusOk,
       {32760, 32762, nullptr}},
      {"append to 32762 bytes", u"abc", [](ZTUString& s) { return s.Append(kLong.data(), 32756); },
       kStatusStringTooLong, kFreed},
      {"append a length beyond 16 bits", u"abc",
       [](ZTUString& s) { return s.Append(kLong.data(), 0x10004); }, kStatusStringTooLong, kFreed},
      {"append odd length", u"abc", [](ZTUString& s) { return s.Append(u"de", 3); },
       kStatusInvalidParameter, kFreed},
      {"append null with a length", u"abc", [&](ZTUString& s) { return s.Append(kNoText, 4); },
       kStatusInvalidParameter, kFreed},
      {"append null, no length", u"abc", [&](ZTUString& s) { return s.Append(kNoText, 0); },
       kStatusInvalidParameter, kFreed},
      {"append null terminated text",
       u"abc",
       [&](ZTUString& s) { return s.Append(kNoText); },
       kStatusInvalidParameter,
       {6, 8, u"abc"}},
      {"append nothing",
       u"abc",
       [](ZTUString& s) { return s.Append(u"de", 0); },
       kStatusOk,
       {6, 8, u"abc"}},
      {"append grows to the exact size",
       u"abc",
       [](ZTUString& s) { return s.Append(u"de"); },
       kStatusOk,
       {10, 12, u"abcde"}},
      {"append to a fresh string",
       nullptr,
       [](ZTUString& s) { return s.Append(u"de"); },
       kStatusOk,
       {4, 6, u"de"}},
      {"reserve keeps a large buffer",
       u"hello",
       [](ZTUString& s) { return s.Reserve(5); },
       kStatusOk,
       {0, 12, u""}},
      {"reserve 0 drops the text",
       u"hello",
       [](ZTUString& s) { return s.Reserve(0); },
       kStatusOk,
       {0, 12, u""}},
      {"reserve 0 on a fresh string", nullptr, [](ZTUString& s) { return s.Reserve(0); }, kStatusOk,
       kFreed},
      {"reserve grows",
       u"hello",
       [](ZTUString& s) { return s.Reserve(7); },
       kStatusOk,
       {0, 14, u""}},
      {"reserve 32760",
       nullptr,
       [](ZTUString& s) { return s.Reserve(32760); },
       kStatusOk,
       {0, 65520, u""}},
      {"reserve 32761", u"abc", [](ZTUString& s) { return s.Reserve(32761); }, kStatusStringTooLong,
       kFreed},
      {"reserve beyond 16 bits", u"abc", [](ZTUString& s) { return s.Reserve(0x10005); },
       kStatusStringTooLong, kFreed},
      {"ensure capacity to 65520",
       nullptr,
       [](ZTUString& s) { return s.EnsureCapacity(32759); },
       kStatusOk,
       {0, 65520, u""}},
      {"ensure 32760 characters",
       u"abc",
       [](ZTUString& s) { return s.EnsureCapacity(32760); },
       kStatusInvalidParameter,
       {6, 8, u"abc"}},
      {"ensure past 65520 with text",
       u"abc",
       [](ZTUString& s) { return s.EnsureCapacity(32757); },
       kStatusInvalidParameter,
       {6, 8, u"abc"}},
      {"ensure keeps the text",
       u"abc",
       [](ZTUString& s) { return s.EnsureCapacity(2); },
       kStatusOk,
       {6, 12, u"abc"}},
      {"ensure grows to the exact size",
       u"abc",
       [](ZTUString& s) { return s.EnsureCapacity(1); },
       kStatusOk,
       {6, 10, u"abc"}},
      {"ensure within the capacity",
       u"abc",
       [](ZTUString& s) { return s.EnsureCapacity(0); },
       kStatusOk,
       {6, 8, u"abc"}},
      // A number appended keeps to the append limit, as Append does, and a refused one
      // leaves the text as it was.
      {"decimal up to the append limit",
       u"abc",
       [](ZTUString& s) {
         // Each ANSI byte becomes one two-byte unit, so this leaves 32750 bytes, ten short of the
         // append limit.
         EXPECT_EQ(s.AssignAnsi(kLongAnsi.data(), 16375), Status(kStatusOk));
         return s.AppendDecimal(12345);  // 16375 + 5 units: 0x7FF8 bytes
       },
       kStatusOk,
       {32760, 32762, nullptr}},
      {"decimal past the append limit",
       u"abc",
       [](ZTUString& s) {
         EXPECT_EQ(s.AssignAnsi(kLongAnsi.data(), 16375), Status(kStatusOk));
         // Six digits need 12 bytes, and 32750 + 12 = 32762 is one unit too many. No digit may be
         // written before the refusal, since the length stays 32750.
         return s.AppendDecimal(123456);
       },
       kStatusStringTooLong,
       {32750, 32752, nullptr}},
      {"hex up to the append limit",
       u"abc",
       [](ZTUString& s) {
         // AppendHex writes eight digits even for 1, so room for 16 bytes must remain: 32744 + 16
         // = 32760.
         EXPECT_EQ(s.AssignAnsi(kLongAnsi.data(), 16372), Status(kStatusOk));
         return s.AppendHex(1);  // 16372 + 8 units: 0x7FF8 bytes
       },
       kStatusOk,
       {32760, 32762, nullptr}},
      {"hex onto a text at the append limit",
       u"abc",
       [](ZTUString& s) {
         // 16380 units are exactly 32760 bytes, so nothing more can be appended.
         EXPECT_EQ(s.AssignAnsi(kLongAnsi.data(), 16380), Status(kStatusOk));
         return s.AppendHex(1);
       },
       kStatusStringTooLong,
       {32760, 32762, nullptr}},
      {"decimal onto an assigned text past the append limit",
       u"abc",
       [](ZTUString& s) {
         // Assignment allows about twice what appending does. One more digit would make 65510
         // bytes, still within the assignment limit, so it is the append limit that refuses. The
         // current length is already above that limit, so a remaining-room subtraction in unsigned
         // arithmetic would wrap.
         EXPECT_EQ(s.AssignAnsi(kLongAnsi.data(), 32754), Status(kStatusOk));
         return s.AppendDecimal(1);
       },
       kStatusStringTooLong,
       {65508, 65510, nullptr}},
      {"ansi 32760 bytes",
       nullptr,
       [](ZTUString& s) { return s.AssignAnsi(kLongAnsi.data(), 32760); },
       kStatusOk,
       {65520, 65522, nullptr}},
      {"ansi 32761 bytes", u"abc",
       [](ZTUString& s) { return s.AssignAnsi(kLongAnsi.data(), 32761); }, kStatusStringTooLong,
       kFreed},
      {"ansi null with a count", u"abc", [](ZTUString& s) { return s.AssignAnsi(nullptr, 1); },
       kStatusInvalidParameter, kFreed},
      {"ansi null, no count", u"abc", [](ZTUString& s) { return s.AssignAnsi(nullptr, 0); },
       kStatusOk, kFreed},
      {"ansi stops at a zero byte",
       nullptr,
       [](ZTUString& s) { return s.AssignAnsi("ab\0cd", 5); },
       kStatusOk,
       {4, 6, u"ab"}},
      {"utf-8 32760 units",
       nullptr,
       [](ZTUString& s) { return s.AssignUtf8(std::string(32760, 'u').c_str()); },
       kStatusOk,
       {65520, 65522, nullptr}},
      {"utf-8 32761 units", u"abc",
       [](ZTUString& s) { return s.AssignUtf8(std::string(32761, 'u').c_str()); },
       kStatusStringTooLong, kFreed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new string for each row, so no capacity from an earlier row can change the expected one.
    ZTUString s = Make(row.initial);
    EXPECT_EQ(row.op(s), Status(row.status));
    ExpectState(s, row.after);
  }
}

// Each operation must ask the heap for memory here, because u"ab" has only a 6-byte buffer and the
// results need more. Two outcomes are allowed: the string is freed, or, for EnsureCapacity, the
// number appends and AssignUtf8, it is left untouched.
TEST(ZTUString, EveryAllocationFailure) {
  struct Row {
    const char* what;
    const char16_t* initial;
    std::function<Status(ZTUString&)> op;
    State after;  // status 0xC0000017
  };
  // Built before any probe exists, so its buffer is not among the blocks counted in the loop.
  const ZTUString other = Make(u"abcdef");
  const std::vector<Row> rows = {
      {"assign", u"ab", [](ZTUString& s) { return s.Assign(u"abcdef"); }, kFreed},
      {"assign the empty text", nullptr, [](ZTUString& s) { return s.Assign(u""); }, kFreed},
      {"assign a string", u"ab", [&](ZTUString& s) { return s.Assign(&other); }, kFreed},
      {"ansi", u"ab", [](ZTUString& s) { return s.AssignAnsi("abcdef", 6); }, kFreed},
      {"reserve", u"ab", [](ZTUString& s) { return s.Reserve(10); }, kFreed},
      {"append", u"ab", [](ZTUString& s) { return s.Append(u"cd"); }, kFreed},
      {"ensure capacity", u"ab", [](ZTUString& s) { return s.EnsureCapacity(4); }, {4, 6, u"ab"}},
      {"hex", u"ab", [](ZTUString& s) { return s.AppendHex(1); }, {4, 6, u"ab"}},
      {"decimal", u"ab", [](ZTUString& s) { return s.AppendDecimal(1); }, {4, 6, u"ab"}},
      {"utf-8",
       u"ab",
       [](ZTUString& s) { return s.AssignUtf8("\xD0\x96\xD1\x83\xD0\xBA"); },
       {4, 6, u"ab"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::HeapProbe heap;
    {
      // Must come before FailAll, or the starting text itself would be refused.
      ZTUString s = Make(row.initial);
      heap.FailAll();
      EXPECT_EQ(row.op(s), Status(kStatusNoMemory));
      ExpectState(s, row.after);
      // Shows that the operation really reached the heap; otherwise a row that fits its old buffer
      // would test nothing.
      EXPECT_GE(heap.refusals(), 1u);
    }
    // Read after the inner scope has destroyed the string, so anything still live is a leak on the
    // failure path.
    EXPECT_EQ(heap.live_blocks(), 0u);
  }
}

// Constructors and operators cannot return a status, so a refused request shows as a string
// without text or buffer.
TEST(ZTUString, AllocationFailuresWithoutStatus) {
  test::HeapProbe heap;
  ZTUString source = Make(u"abc");
  heap.FailAll();
  ZTUString copy(source);
  ExpectState(copy, kFreed);
  // Moving needs no memory and works while the heap refuses, which leaves the next line to test a
  // copy assignment.
  ZTUString assigned = std::move(copy);
  assigned = source;
  ExpectState(assigned, kFreed);
  ZTUString formatted(10, u"%d", 5);
  ExpectState(formatted, kFreed);
  // Five digits need 12 bytes and the buffer has 8, so Format has to grow. When it can't, the old
  // u"abc" is dropped too, unlike a malformed format, which keeps the text.
  source.Format(u"%d", 12345);
  ExpectState(source, kFreed);
  // Make(nullptr) never calls Assign, so it can be used while the heap refuses; only the sum asks
  // for memory.
  ExpectState(Make(nullptr) + u"abc", kFreed);
}

TEST(ZTUString, AnsiThroughTheCyrillicTable) {
  ZTUString s;
  // In Windows-1251 0xC0 and 0xE1 are the Cyrillic letters U+0410 and U+0431. The code page leaves
  // 0x98 unassigned, and the table maps it to a space.
  ASSERT_EQ(s.AssignAnsi("\xC0\xE1\x98", 3), Status(kStatusOk));
  EXPECT_EQ(Text(s), u"\u0410\u0431 ");
  s = "\xCF\xF0\xE8\xE2\xE5\xF2";
  EXPECT_EQ(Text(s), u"Привет");
  // Assigning a null text empties the string but keeps the 14-byte buffer of the six letters
  // before it. AssignAnsi(nullptr, 0) differs: it frees the buffer.
  s = static_cast<const char*>(nullptr);
  ExpectState(s, {0, 14, u""});
}

TEST(ZTUString, Utf8) {
  ZTUString s;
  ASSERT_EQ(s.AssignUtf8("\xD0\x96\xD1\x83\xD0\xBA"), Status(kStatusOk));
  ExpectState(s, {6, 8, u"Жук"});
  // The literal is split because b is a hex digit and would otherwise become part of the \xFF
  // escape. The byte 0xFF can't occur in UTF-8 and becomes one U+FFFD.
  ASSERT_EQ(s.AssignUtf8("a\xFF"
                         "b"),
            Status(kStatusOk));
  ExpectState(s, {6, 8, u"a\uFFFDb"});  // the buffer is reused
  // A null text empties the string and keeps the 8-byte buffer.
  ASSERT_EQ(s.AssignUtf8(nullptr), Status(kStatusOk));
  ExpectState(s, {0, 8, u""});
}

TEST(ZTUString, Utf8Out) {
  // Together the two surrogates encode U+1F600, four bytes in UTF-8. Alone, or in the wrong order,
  // each one becomes a U+FFFD of its own.
  constexpr char16_t kHigh = 0xD83D;
  constexpr char16_t kLow = 0xDE00;
  const std::string kReplacement = "\xEF\xBF\xBD";
  struct Row {
    std::u16string text;
    std::string want;
    bool roundTrips;  // valid UTF-16 without a zero: AssignUtf8 of the result gives it back
  };
  const std::vector<Row> rows = {
      {u"", "", true},
      {u"Administrator", "Administrator", true},
      {u"Zürich, Жук, €", "Z\xC3\xBCrich, \xD0\x96\xD1\x83\xD0\xBA, \xE2\x82\xAC", true},
      {{u'<', kHigh, kLow, u'>'}, "<\xF0\x9F\x98\x80>", true},
      {{u'<', kHigh, u'>'}, "<" + kReplacement + ">", false},
      {{u'<', kLow, kHigh}, "<" + kReplacement + kReplacement, false},
      {{u'a', 0, u'b'}, std::string("a\0b", 3), false},
      // The longest text a string holds, 3 bytes for every code unit.
      {std::u16string(ZTUString::kMaxAssignBytes / 2, u'€'),
       [] {
         std::string all;
         // The euro sign takes two bytes in UTF-16 and three in UTF-8, so the output is half as
         // long again as the string and must not be limited by the string's 16-bit length.
         for (uint32_t i = 0; i < ZTUString::kMaxAssignBytes / 2; ++i) all += "\xE2\x82\xAC";
         return all;
       }(),
       true},
  };
  for (const Row& row : rows) {
    ZTUString s;
    // A counted assignment, because the row with a zero between a and b would stop at the zero if
    // it were passed as terminated text.
    ASSERT_EQ(s.Assign(row.text.data(), static_cast<uint32_t>(2 * row.text.size())),
              Status(kStatusOk));
    ASSERT_EQ(s.size(), row.text.size());
    // Old content in the target shows that ToUtf8 replaces it and does not append.
    std::string out = "text from before";
    EXPECT_EQ(s.ToUtf8(&out), Status(kStatusOk));
    EXPECT_EQ(out, row.want);
    EXPECT_EQ(s.ToUtf8(), row.want);
    if (row.roundTrips) {
      ZTUString back;
      // AssignUtf8 stops at the first zero byte, so a text with a zero inside can't come back this
      // way; neither can one whose lone surrogates were replaced.
      ASSERT_EQ(back.AssignUtf8(out.c_str()), Status(kStatusOk));
      EXPECT_TRUE(Text(back) == row.text) << row.want;
    }
  }
  EXPECT_EQ(ZTUString().ToUtf8(), "");
  // The overload with an output pointer reports null as an invalid parameter.
  EXPECT_EQ(Make(u"x").ToUtf8(nullptr), Status(kStatusInvalidParameter));
}

// Hex is padded to eight upper-case digits, decimal is not padded, and the value is unsigned:
// 4294967295 must not appear as -1. The leading x shows that existing text stays in front.
TEST(ZTUString, AppendNumbers) {
  struct Row {
    bool hex;
    uint32_t value;
    const char16_t* want;
  };
  const std::vector<Row> rows = {
      {true, 0x2A, u"x0000002A"}, {true, 0xFFFFFFFF, u"xFFFFFFFF"},
      {true, 0, u"x00000000"},    {true, 0xABCDEF01, u"xABCDEF01"},
      {false, 0, u"x0"},          {false, 9, u"x9"},
      {false, 10, u"x10"},        {false, 4294967295, u"x4294967295"},
  };
  for (const Row& row : rows) {
    ZTUString s = Make(u"x");
    EXPECT_EQ(row.hex ? s.AppendHex(row.value) : s.AppendDecimal(row.value), Status(kStatusOk));
    EXPECT_EQ(Text(s), row.want);
    EXPECT_EQ(s.c_str()[s.size()], 0);
  }
  // With no buffer to start from, the append allocates just enough: two digits and the terminator,
  // 6 bytes.
  ZTUString fresh;
  ASSERT_EQ(fresh.AppendDecimal(42), Status(kStatusOk));
  ExpectState(fresh, {4, 6, u"42"});
}

// Spaces, tabs and zero units are stripped from the right end only. In u"a\0 \0" the zeros and the
// space are mixed, so one loop has to accept all three kinds.
TEST(ZTUString, TrimRight) {
  struct Row {
    std::u16string in;
    std::u16string want;
  };
  const std::vector<Row> rows = {
      {u"ab \t", u"ab"}, {u"   ", u""},      {std::u16string(u"a\0 \0", 4), u"a"},
      {u"a b", u"a b"},  {u" \ta", u" \ta"}, {u"", u""},
  };
  for (const Row& row : rows) {
    ZTUString s;
    // Append is used because Assign itself drops trailing zero units and would shorten the u"a\0
    // \0" input before TrimRight saw it.
    ASSERT_EQ(s.Append(row.in.data(), static_cast<uint32_t>(2 * row.in.size())), Status(kStatusOk));
    const uint16_t capacity = s.capacity();
    s.TrimRight();
    EXPECT_EQ(Text(s), row.want);
    // Trimming only moves the terminator forward; the buffer keeps its size.
    EXPECT_EQ(s.capacity(), capacity);
    EXPECT_EQ(s.c_str()[s.size()], 0);
  }
}

// An integer is an optional minus and one to ten digits, with nothing around them. Values run from
// -2147483648 to 4294967295, and those above INT32_MAX wrap in ToInteger, so 4294967295 reads as
// -1. The digit count matters apart from the value: -00000000001 is only -1 but has eleven digits
// and is refused. Text that is no integer gives 0, so a caller needs IsInteger to tell it from a
// real zero.
TEST(ZTUString, IsIntegerAndToInteger) {
  struct Row {
    const char16_t* text;
    bool integer;
    int32_t value;
  };
  const std::vector<Row> rows = {
      {u"", false, 0},
      {u"-", false, 0},
      {u"-0", true, 0},
      {u"42", true, 42},
      {u"0000000001", true, 1},
      {u"4294967295", true, -1},
      {u"4294967296", false, 0},
      {u"9999999999", false, 0},
      {u"2147483648", true, INT32_MIN},
      {u"-2147483648", true, INT32_MIN},
      {u"-2147483649", false, 0},
      {u"12345678901", false, 0},
      {u"-00000000001", false, 0},
      {u" 1", false, 0},
      {u"1 ", false, 0},
      {u"+1", false, 0},
      {u"1a", false, 0},
      {u"\uFF11", false, 0},  // a full-width digit is not a digit
  };
  for (const Row& row : rows) {
    const ZTUString s = Make(row.text);
    EXPECT_EQ(s.IsInteger(), row.integer) << std::string(row.text, row.text + s.size());
    EXPECT_EQ(s.ToInteger(), row.value) << std::string(row.text, row.text + s.size());
  }
  EXPECT_FALSE(ZTUString().IsInteger());
}

// IsDateTime looks only at the shape dd.mm.yyyy hh:mm:ss in the first 19 units and ignores what
// follows. ToFileTime also requires a real date and gives 0 otherwise, so 99.99.9999 99:99:99 has
// the shape but no time. Ticks are 100 ns units since 1601, which makes the start of 1970
// 116444736000000000.
TEST(ZTUString, DateTimes) {
  struct Row {
    const char16_t* text;
    bool dateTime;
    uint64_t ticks;
  };
  const std::vector<Row> rows = {
      {u"01.01.1970 00:00:00", true, 116444736000000000ull},
      {u"29.02.2020 23:59:59 and more", true, 132274943990000000ull},
      {u"31.02.2020 10:00:00", true, 0},  // not a date
      {u"99.99.9999 99:99:99", true, 0},
      {u"01.02.2020 10:00:0", false, 0},
      {u"01-02-2020 10:00:00", false, 0},
      {u"01.02.2020T10:00:00", false, 0},
      {u"1.02.2020 10:00:00 ", false, 0},
  };
  for (const Row& row : rows) {
    const ZTUString s = Make(row.text);
    SCOPED_TRACE(s.ToUtf8());
    EXPECT_EQ(s.IsDateTime(), row.dateTime);
    const FILETIME t = s.ToFileTime();
    // The high half is widened to 64 bits first, since shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ(uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime, row.ticks);
  }
  EXPECT_FALSE(ZTUString().IsDateTime());
}

// Two integers compare by value, two date-times by their ticks, and anything else as text, where
// ignoreCase applies. Both sides must be of the same kind: 10 and 10.0 compare as text and differ.
// Values are those of ToInteger and ToFileTime, so 4294967295 equals -1, and two impossible dates
// are equal because both give 0.
TEST(ZTUString, SmartCompare) {
  struct Row {
    const char16_t* a;
    const char16_t* b;
    bool ignoreCase;
    bool equal;
  };
  const std::vector<Row> rows = {
      {u"10", u"010", false, true},
      {u"4294967295", u"-1", false, true},
      {u"-0", u"0", false, true},
      {u"10", u"11", false, false},
      {u"10", u"10.0", false, false},
      {u"01.02.2020 10:00:00", u"01.02.2020 10:00:00 extra", false, true},
      {u"01.02.2020 10:00:00", u"01.02.2020 10:00:01", false, false},
      {u"31.02.2020 10:00:00", u"30.02.2021 00:00:00", false, true},  // both impossible
      {u"abc", u"ABC", false, false},
      {u"abc", u"ABC", true, true},
      {u"Привет", u"пРИВЕТ", true, true},
      {u"abc", u"abcd", false, false},
      {u"abc", u"abcd", true, false},
      {u"abc", u"abd", true, false},
      {u"", u"", false, true},
      {u"", u"a", false, false},
      {u"a", u"", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (&row - rows.data()));
    const ZTUString a = Make(row.a);
    const ZTUString b = Make(row.b);
    EXPECT_EQ(a.SmartCompare(b, row.ignoreCase) == 0, row.equal);
    // Equality must not depend on which side is asked, so each pair is compared both ways.
    EXPECT_EQ(b.SmartCompare(a, row.ignoreCase) == 0, row.equal);
  }
  // An empty string with and without a buffer.
  EXPECT_EQ(ZTUString().Compare(Make(u""), false), 0);
  // Byte-wise order of the little-endian text: U+0100 (00 01) sorts before U+00FF (FF 00).
  EXPECT_LT(Make(u"a\u0100").Compare(Make(u"a\u00FF"), false), 0);
}

// Strings compare numbers by value but letters with case, while two paths ignore case. The static
// types of the operands choose the rule.
TEST(ZTUString, EqualityOfStringsAndPaths) {
  EXPECT_TRUE(Make(u"10") == Make(u"010"));
  EXPECT_FALSE(Make(u"C:\\Dir") == Make(u"c:\\dir"));
  ZTUPath a;
  ZTUPath b;
  a = u"C:\\Dir";
  b = "c:\\DIR";
  EXPECT_TRUE(a == b);
  // Same object as b, seen as a plain string, which is enough to bring case back into the
  // comparison.
  const ZTUString& plain = b;
  EXPECT_FALSE(a == plain);  // compared as strings
  EXPECT_FALSE(a == ZTUPath());
}

TEST(ZTUString, FormatDoesNotTouchTheLocale) {
  // A null argument only queries the locale. The name is copied because a later setlocale call may
  // overwrite the returned text.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ZTUString s = Make(u"old");
  s.Format(u"%d", 7);
  ExpectState(s, {2, 8, u"7"});
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

// A format that is empty, malformed or yields no text leaves the string as it was; only a result
// that is too long frees it. Callers therefore can't use Format to clear a string.
TEST(ZTUString, Format) {
  ZTUString s = Make(u"keep");
  s.Format(u"");
  ExpectState(s, {8, 10, u"keep"});  // nothing to format
  s.Format(u"%q");
  ExpectState(s, {8, 10, u"keep"});  // malformed
  s.Format(u"%s", u"");
  ExpectState(s, {8, 10, u"keep"});  // an empty result
  // The arguments point into the buffer being replaced, so the result has to be complete before
  // that buffer is overwritten or released.
  s.Format(u"%s-%s", s.c_str(), s.c_str());
  ExpectState(s, {18, 20, u"keep-keep"});  // its own text as an argument
  s.Format(u"%d", -5);
  ExpectState(s, {4, 20, u"-5"});
  // 32758 units are 65516 bytes. Format's limit is 65518 bytes, one unit below that of Assign, so
  // width 32759 is the last to pass and 32760 frees the string.
  s.Format(u"%32758d", 1);
  ExpectState(s, {65516, 65518, nullptr});
  s.Format(u"%32759d", 1);
  EXPECT_EQ(s.length(), 65518u);
  s.Format(u"%32760d", 1);  // past the limit
  ExpectState(s, kFreed);
}

// The first argument bounds the result in units, terminator included: 4 leaves room for abc, 1 for
// the terminator alone, and 0 gives no buffer. The buffer is sized by the result, not by the
// bound, so a bound of 100 still gives 8 bytes for u"5-x".
TEST(ZTUString, FormattingConstructor) {
  ExpectState(ZTUString(100, u"%d-%s", 5, u"x"), {6, 8, u"5-x"});
  ExpectState(ZTUString(4, u"%s", u"abcdef"), {6, 8, u"abc"});
  ExpectState(ZTUString(1, u"%s", u"abcdef"), {0, 2, u""});
  ExpectState(ZTUString(10, u"a%cb", 0), {2, 4, u"a"});  // up to the first zero
  ExpectState(ZTUString(0, u"abc"), kFreed);
  ExpectState(ZTUString(10, u"%q"), kFreed);
  ExpectState(ZTUString(40000, u"%32761d", 1), kFreed);
  {
    // A large bound does not make a large temporary.
    test::HeapProbe heap;
    // Requests above 1 MiB are refused, so a temporary sized by the bound or by the billion-unit
    // field would be counted as a refusal.
    heap.FailAbove(1 << 20);
    ExpectState(ZTUString(UINT32_MAX, u"%1000000000d", 1), kFreed);
    // The %c writes a zero unit, and the text ends there. The huge field after it must not turn
    // the result into a string that is too long.
    ExpectState(ZTUString(UINT32_MAX, u"a%c%1000000000d", 0, 1), {2, 4, u"a"});
    EXPECT_EQ(heap.refusals(), 0u);
  }
  const ZTUPath path(100, u"%s\\%s", u"C:", u"File.TXT");
  EXPECT_TRUE(path == ZTUPath(100, u"c:\\file.txt"));
}

TEST(ZTUString, Concatenation) {
  const ZTUString ab = Make(u"ab");
  ExpectState(ab + Make(u"cd"), {8, 10, u"abcd"});
  ExpectState(ab + u"cd", {8, 10, u"abcd"});
  // A null right side counts as empty text, so the sum is a plain copy of the left.
  ExpectState(ab + static_cast<const char16_t*>(nullptr), {4, 6, u"ab"});
  ExpectState(ab + ab, {8, 10, u"abab"});
  // Two strings without buffers still give a sum with one, holding only the terminator.
  ExpectState(ZTUString() + ZTUString(), {0, 2, u""});
  ZTUString withZero = Make(u"x");
  // The count of 4 bytes lets the zero unit in, so this string has three units with a zero in the
  // middle.
  ASSERT_EQ(withZero.Append(u"\0y", 4), Status(kStatusOk));
  ExpectState(ab + withZero, {6, 8, u"abx"});  // up to the right text's first zero
}

// A sum is whole or empty whichever request the heap refuses: never the right side alone.
TEST(ZTUString, ConcatenationWithARefusedRequestIsEmpty) {
  const ZTUString left = Make(u"left");
  const ZTUString right = Make(u"right");
  const struct {
    const char* what;
    std::function<ZTUString()> sum;
    const char16_t* whole;
  } rows[] = {
      {"two strings", [&] { return left + right; }, u"leftright"},
      {"a string and a text", [&] { return left + u"tail"; }, u"lefttail"},
      {"an empty left side", [&] { return ZTUString() + u"tail"; }, u"tail"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The loop has no fixed end because the number of requests a sum makes is not assumed. If a
    // sum makes two, rounds 1 and 2 refuse one each, and round 3 refuses none, checks the full
    // text and stops.
    for (uint32_t k = 1;; ++k) {
      SCOPED_TRACE("request " + std::to_string(k) + " refused");
      // A new probe for each round starts the request count again; left and right were built
      // earlier and are not counted.
      test::HeapProbe heap;
      heap.FailRequest(k);
      {
        const ZTUString sum = row.sum();
        if (heap.refusals() == 0) {
          EXPECT_EQ(Text(sum), row.whole);
        } else {
          ExpectState(sum, kFreed);
        }
      }
      // The sum has been destroyed by now, so a partly built result that was given up must have
      // returned its blocks as well.
      EXPECT_EQ(heap.live_blocks(), 0u);
      if (heap.refusals() == 0) break;  // every request of the sum was refused once
    }
  }
}

TEST(ZTUString, SelfAssignment) {
  ZTUString s = Make(u"abcdef");
  ASSERT_EQ(s.Assign(&s), Status(kStatusOk));
  ExpectState(s, {12, 14, u"abcdef"});
  ZTUString& alias = s;
  s = alias;
  ExpectState(s, {12, 14, u"abcdef"});
  // The source starts two units into the same buffer, so source and target overlap and the copy
  // must cope with that.
  ASSERT_EQ(s.Assign(s.c_str() + 2, 6), Status(kStatusOk));
  ExpectState(s, {6, 14, u"cde"});
  ASSERT_EQ(s.Assign(s.c_str()), Status(kStatusOk));
  ExpectState(s, {6, 14, u"cde"});
  // Text and result share one buffer: 6 + 6 bytes and the terminator fill the 14 bytes exactly, so
  // this append runs in place.
  ASSERT_EQ(s.Append(s.c_str(), s.length()), Status(kStatusOk));
  ExpectState(s, {12, 14, u"cdecde"});
  // Now 26 bytes are needed. The source lies in the old buffer, which must not be released before
  // both copies of the text are in the new one.
  ASSERT_EQ(s.Append(s.c_str(), s.length()), Status(kStatusOk));  // grows
  ExpectState(s, {24, 26, u"cdecdecdecde"});
  // A move that frees the target before taking the source would lose the text here.
  s = std::move(alias);
  ExpectState(s, {24, 26, u"cdecdecdecde"});
  ZTUString fresh;
  ASSERT_EQ(fresh.Assign(&fresh), Status(kStatusOk));
  ExpectState(fresh, {0, 2, u""});
}

// Bytes taken from the string's own buffer convert whole, whether the result fits that buffer
// or needs a larger one: the units "\x4241\x4443" lie in memory as the bytes "ABCD".
TEST(ZTUString, BytesFromItsOwnBufferConvertWhole) {
  struct Case {
    const char* name;
    const char16_t* before;  // assigned first, for the buffer's capacity
    std::function<Status(ZTUString&, const char*)> assign;
  };
  const Case cases[] = {
      {"Windows-1251, growing", nullptr,
       [](ZTUString& s, const char* own) { return s.AssignAnsi(own, 4); }},
      {"Windows-1251, in place", u"0123456789",
       [](ZTUString& s, const char* own) { return s.AssignAnsi(own, 4); }},
      {"UTF-8, growing", nullptr, [](ZTUString& s, const char* own) { return s.AssignUtf8(own); }},
      {"UTF-8, in place", u"0123456789",
       [](ZTUString& s, const char* own) { return s.AssignUtf8(own); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZTUString s;
    if (c.before != nullptr) {
      ASSERT_EQ(s.Assign(c.before), Status(kStatusOk));
    }
    // On a fresh string this gives a 6-byte buffer, while ABCD needs 10 and must grow. After
    // u"0123456789" the capacity is 22 and the conversion runs in place. There, widening from the
    // front would write the first unit over the bytes A and B before B was read.
    ASSERT_EQ(s.Assign(u"\x4241\x4443"), Status(kStatusOk));
    ASSERT_EQ(c.assign(s, reinterpret_cast<const char*>(s.c_str())), Status(kStatusOk));
    EXPECT_EQ(std::u16string(s.c_str()), u"ABCD");
  }
}

TEST(ZTUString, CopyMoveAndRelease) {
  test::HeapProbe heap;
  {
    const ZTUString a = Make(u"abc");
    ZTUString b(a);
    ExpectState(b, {6, 8, u"abc"});
    // A copy has its own buffer, so freeing one string can't affect the other.
    EXPECT_NE(b.c_str(), a.c_str());
    ZTUString c(std::move(b));
    // A moved-from string is left as a fresh one and can be assigned again, as happens to b two
    // steps later.
    ExpectState(b, kFreed);
    ExpectState(c, {6, 8, u"abc"});
    b = std::move(c);
    ExpectState(c, kFreed);
    ExpectState(b, {6, 8, u"abc"});
    c = a;
    ExpectState(c, {6, 8, u"abc"});
    c.Empty();
    ExpectState(c, {0, 8, u""});
    c.Free();
    ExpectState(c, kFreed);
    // Only a and b still own a buffer: c gave its own back in Free, and the moves handed buffers
    // over without allocating.
    EXPECT_EQ(heap.live_blocks(), 2u);
  }
  EXPECT_EQ(heap.live_blocks(), 0u);
  // Buffers go back as guarded blocks: release tag and fill.
  const std::vector<uint8_t>& last = heap.released().back();
  ASSERT_EQ(last.size(), 16u);
  EXPECT_EQ(std::memcmp(last.data() + 4, "ZTdl", 4), 0);
  EXPECT_EQ(last[8], 0xF0);
}

TEST(ZTUString, WipeZeroesTheWholeBufferAndKeepsIt) {
  ZTUString s = Make(u"secret");
  const void* buffer = RawBuffer(s);
  s.Wipe();
  ExpectState(s, {0, 14, u""});
  EXPECT_EQ(RawBuffer(s), buffer);
  const std::vector<uint8_t> zeros(14, 0);
  // Compares all 14 bytes of the buffer, terminator included, not just the part up to the first
  // zero.
  EXPECT_EQ(std::memcmp(s.c_str(), zeros.data(), zeros.size()), 0);  // Empty would keep "ecret"

  ZTUString none;
  // Wiping a string without a buffer must neither fail nor allocate one.
  none.Wipe();
  ExpectState(none, kFreed);

  uint8_t block[5] = {1, 2, 3, 4, 5};
  // The fifth byte lies outside the count and must survive.
  WipeBytes(block, 4);
  EXPECT_EQ(std::vector<uint8_t>(block, block + 5), (std::vector<uint8_t>{0, 0, 0, 0, 5}));
}

// A reader's one-pass take of a terminated text: what a measured assignment gives wherever
// the first zero lies (in the first piece, in the last, overlapping one, or last of all),
// and nothing changed where it cannot take the bytes.
TEST(ZTUString, TakeTerminatedGivesTheTextBeforeTheFirstZero) {
  for (uint32_t size = 16; size <= 80; size += 2) {
    // The zero is placed at each unit of each even size from 16 to 80. For size 16 and zero 4 the
    // call returns 4 and the text is two units long.
    for (uint32_t zero = 0; zero + 2 <= size; zero += 2) {
      std::vector<uint8_t> bytes(size + 1);  // the text starts at an odd address
      for (uint32_t i = 0; i < size; ++i) bytes[1 + i] = static_cast<uint8_t>('a' + i % 26);
      bytes[1 + zero] = bytes[2 + zero] = 0;
      // The last unit is zero in every round, since the take requires bytes that end in a
      // terminator; the earlier zero decides the length.
      bytes[size - 1] = bytes[size] = 0;
      ZTUString s;
      // 48 units are 96 bytes, more than the largest size tried, so no round is refused for lack
      // of room.
      ASSERT_EQ(s.Reserve(48), Status(kStatusOk));
      ASSERT_EQ(internal::StringReaderAccess::TakeTerminated(s, bytes.data() + 1, size), zero)
          << size << " " << zero;
      std::u16string expected(zero / 2, u'\0');
      std::memcpy(expected.data(), bytes.data() + 1, zero);
      EXPECT_EQ(Text(s), expected) << size << " " << zero;
      EXPECT_EQ(s.c_str()[zero / 2], 0);
    }
  }

  // Sizes of bytes ending in a zero code unit (an odd size: in a zero unit that would start
  // at an odd offset), the last one none.
  const auto ending = [](uint32_t size, bool zero) {
    std::vector<uint8_t> bytes(size, 'x');
    if (zero) bytes[size - 2] = bytes[size - 1] = 0;
    return bytes;
  };
  ZTUString small = Make(u"old");  // a buffer smaller than the bytes
  ZTUString room;
  ASSERT_EQ(room.Reserve(48), Status(kStatusOk));
  // The shorter text keeps the reserved 96 bytes, so room can only be refused for the bytes
  // themselves, not for its capacity.
  ASSERT_EQ(room.Assign(u"old"), Status(kStatusOk));
  // One reason for refusal per row: 64 bytes into an 8-byte buffer, an odd size, a size below 16,
  // and bytes without a closing zero unit. The caller then has to take another path, and the old
  // text must still be there.
  const struct {
    ZTUString* string;
    std::vector<uint8_t> bytes;
  } refused[] = {{&small, ending(64, true)},
                 {&room, ending(63, true)},
                 {&room, ending(14, true)},
                 {&room, ending(64, false)}};
  for (const auto& c : refused) {
    const auto size = static_cast<uint32_t>(c.bytes.size());
    EXPECT_EQ(internal::StringReaderAccess::TakeTerminated(*c.string, c.bytes.data(), size),
              internal::StringReaderAccess::kNotTaken)
        << size;
    EXPECT_EQ(Text(*c.string), u"old") << size;
  }
  // Bytes that lie in the string's own buffer are not taken either.
  ASSERT_EQ(room.Assign(u"seven!!"), Status(kStatusOk));  // its terminator ends 16 bytes
  // Size, room and terminator would all be acceptable here, so only the overlap with the string's
  // own buffer can cause the refusal.
  EXPECT_EQ(internal::StringReaderAccess::TakeTerminated(
                room, reinterpret_cast<const uint8_t*>(room.c_str()), 16),
            internal::StringReaderAccess::kNotTaken);
  EXPECT_EQ(Text(room), u"seven!!");
}

// LengthBeforeZero, which the serializer writes a string by, ends at the first zero code unit
// however the text came to hold one, and is the whole length once a later step leaves none.
TEST(ZTUString, LengthBeforeZeroFollowsEveryWayATextIsMade) {
  using namespace std::string_view_literals;
  // The sv suffix takes the length from the literal, 5 units; building the view from a plain
  // pointer would stop at the zero after ab.
  constexpr std::u16string_view kZeroInside = u"ab\0cd"sv;
  // Leaves 10 bytes of text with the first zero at byte 4. Cases that replace this text expect a
  // different number, so a leftover answer of 4 would show.
  const auto with_zero = [&](ZTUString& s) {
    ASSERT_EQ(s.Assign(kZeroInside.data(), 2 * static_cast<uint32_t>(kZeroInside.size())),
              Status(kStatusOk));
  };
  const struct {
    const char* how;
    std::function<void(ZTUString&)> make;
    uint32_t before_zero;  // in bytes
  } cases[] = {
      {"counted text", with_zero, 4},
      {"counted text after a longer one",
       [&](ZTUString& s) {
         ASSERT_EQ(s.Assign(u"a longer text"), Status(kStatusOk));
         with_zero(s);
       },
       4},
      {"an append of counted text",
       [&](ZTUString& s) {
         ASSERT_EQ(s.Assign(u"xy"), Status(kStatusOk));
         // The zero now lies behind two older units: 4 bytes of xy and 4 of ab give 8.
         ASSERT_EQ(s.Append(kZeroInside.data(), 2 * static_cast<uint32_t>(kZeroInside.size())),
                   Status(kStatusOk));
       },
       8},
      {"an append after it",
       [&](ZTUString& s) {
         with_zero(s);
         // The tail goes after the whole counted text, behind the zero, so the part before the
         // zero stays 4 bytes.
         ASSERT_EQ(s.Append(u"tail"), Status(kStatusOk));
       },
       4},
      {"a format of a zero unit", [](ZTUString& s) { s.Format(u"ab%ccd", 0); }, 4},
      {"a copy",
       [&](ZTUString& s) {
         ZTUString from;
         with_zero(from);
         // The source is destroyed when the lambda ends, so the check afterwards rests on what the
         // copy itself carries.
         s = from;
       },
       4},
      {"a copy through Assign",
       [&](ZTUString& s) {
         ZTUString from;
         with_zero(from);
         ASSERT_EQ(s.Assign(&from), Status(kStatusOk));
       },
       4},
      {"a move",
       [&](ZTUString& s) {
         ZTUString from;
         with_zero(from);
         s = std::move(from);
       },
       4},
      {"a move construction",
       [&](ZTUString& s) {
         ZTUString from;
         with_zero(from);
         // Two moves in a row, one by construction and one by assignment; the result must still
         // end at byte 4.
         ZTUString moved(std::move(from));
         s = std::move(moved);
       },
       4},
      {"trailing zero units only",
       [](ZTUString& s) { ASSERT_EQ(s.Assign(u"abc\0\0"sv.data(), 10), Status(kStatusOk)); }, 6},
      {"zero-terminated text over one holding a zero",
       [&](ZTUString& s) {
         with_zero(s);
         ASSERT_EQ(s.Assign(u"abcdef"), Status(kStatusOk));
       },
       12},
      {"a measured text over one holding a zero",
       [&](ZTUString& s) {
         with_zero(s);
         ASSERT_EQ(internal::StringReaderAccess::AssignMeasured(s, u"abc", 6), Status(kStatusOk));
       },
       6},
      {"a taken text over one holding a zero",
       [&](ZTUString& s) {
         // Reserved first because TakeTerminated does not grow the buffer: 80 bytes hold the 32
         // taken below, of which 30 are text and 2 the terminator.
         ASSERT_EQ(s.Reserve(40), Status(kStatusOk));
         with_zero(s);
         const auto* bytes = reinterpret_cast<const uint8_t*>(u"fifteen units!!");
         ASSERT_EQ(internal::StringReaderAccess::TakeTerminated(s, bytes, 32), 30u);
       },
       30},
      {"ANSI text over one holding a zero",
       [&](ZTUString& s) {
         with_zero(s);
         s = "abcd";
       },
       8},
      {"UTF-8 text over one holding a zero",
       [&](ZTUString& s) {
         with_zero(s);
         ASSERT_EQ(s.AssignUtf8("abcde"), Status(kStatusOk));
       },
       10},
      {"emptied, then appended to",
       [&](ZTUString& s) {
         with_zero(s);
         // Empty keeps the buffer with its old units, so the append has to start from a clean
         // length: four new units, 8 bytes.
         s.Empty();
         ASSERT_EQ(s.Append(u"abcd"), Status(kStatusOk));
       },
       8},
      {"a format over one holding a zero",
       [&](ZTUString& s) {
         with_zero(s);
         s.Format(u"%s!", u"ab");
       },
       6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ZTUString s;
    c.make(s);
    EXPECT_EQ(s.LengthBeforeZero(), c.before_zero);
    // A zero unit must stand at the reported place, whether it is one inside the text or the final
    // terminator.
    EXPECT_EQ(s.c_str()[c.before_zero / 2], 0);
  }
}

}  // namespace
}  // namespace zt
