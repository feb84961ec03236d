/*
 * Checks how described members are written, read, reset to their defaults and turned to and from
 * text, singly and within whole records. The record types at the top are described with
 * ZT_DESCRIBE and registered by the fixture, whose Member lookup gives a test the description to
 * work on. Wire entries go through SerializerAccess, while the text calls are made on the
 * description itself. An entry is a four-byte length that counts the whole entry, a four-byte key
 * made from the member's name and type text, and the value. Many tests also check what a refused
 * call leaves unchanged: the cursor, the record or the text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/binary_array.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/members/text_form.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/serializer_access.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;
using internal::Store32LE;

// Has one member for each plain wire form. The text tests use it too, because it holds kinds with
// a text form (count, big, text) next to one that refuses text (signed_count).
struct DescPlain {
  WireBool flag = 0;
  uint32_t count = 0;
  int32_t signed_count = 0;
  int64_t big = 0;
  LARGE_INTEGER large{};
  SYSTEMTIME when{};
  ZTUString text;
  ZTUPath path;
  ZtBinaryArray blob;
};
struct DescElem {
  uint16_t v = 0;
};
struct DescArrays {
  uint32_t words[19] = {};
  char16_t wide[4] = {};
  DescElem elems[3];
};

#pragma pack(push, 1)
// With one-byte packing, odd lies at offset 1, big at 5, words at 13, luid at 25 and label at 33,
// 39 bytes in all. There is no padding, which is what lets a test compare two of these records
// with memcmp.
struct DescPacked {
  uint8_t lead = 0;
  uint32_t odd = 0;
  int64_t big = 0;
  uint32_t words[3] = {};
  LUID luid{};
  char16_t label[3] = {};
};
#pragma pack(pop)
// The two number arrays differ only in signedness. That decides whether the member accepts text:
// ids does and signed_ids does not.
struct DescClassArray {
  ZTUString names[3];
  ZtArray<uint32_t> ids;
  ZtArray<int32_t> signed_ids;
};

ZT_RECORD_TYPE(DescPlain);
ZT_RECORD_TYPE(DescPacked);
ZT_RECORD_TYPE(DescClassArray);
ZT_RECORD_TYPE(DescElem);
ZT_RECORD_TYPE(DescArrays);

ZT_DESCRIBE(DescPlain) {
  ZT_MEMBER(flag, "bool");
  ZT_MEMBER(count, "DWORD");
  ZT_MEMBER(signed_count, "LONG");
  ZT_MEMBER(big, "__int64");
  ZT_MEMBER(large, "LARGE_INTEGER");
  ZT_MEMBER(when, "SYSTEMTIME");
  ZT_MEMBER(text, "ZTUString");
  ZT_MEMBER(path, "ZTUPath");
  ZT_MEMBER(blob, "ZtBinaryArray");
}
// The stated defaults differ from the zero initializers, so a reset can be told from construction.
// Fill repeats its byte, giving words of 0x7F7F7F7F, and Text puts "ab" into label with a zero in
// the third unit.
ZT_DESCRIBE(DescPacked) {
  ZT_MEMBER(lead, "BYTE", 1);
  ZT_MEMBER(odd, "DWORD", 0x01020304);
  ZT_MEMBER(big, "__int64", -2);
  ZT_MEMBER(words, "DWORD", Fill{0x7F});
  ZT_MEMBER(luid, "LUID");
  ZT_MEMBER(label, "WCHAR", Text{u"ab"});
}
ZT_DESCRIBE(DescClassArray) {
  ZT_MEMBER(names, "ZTUString");
  ZT_MEMBER(ids, "ZtArray<DWORD>");
  ZT_MEMBER(signed_ids, "ZtArray<int>");
}
// The default 0x55 is not the initializer's 0, and the wire form of one element is 18 bytes: a
// record head of 8 and a WORD entry of 8 + 2.
ZT_DESCRIBE(DescElem) { ZT_MEMBER(v, "WORD", 0x55); }
ZT_DESCRIBE(DescArrays) {
  ZT_MEMBER(words, "DWORD", Fill{0x11});
  ZT_MEMBER(wide, "WCHAR");
  ZT_MEMBER(elems, "DescElem");
}

namespace {

using Bytes = std::vector<uint8_t>;

class DescriptorTest : public ::testing::Test {
 protected:
  DescriptorTest() {
    registry_.Register<DescPlain>();
    registry_.Register<DescElem>();
    registry_.Register<DescArrays>();
    registry_.Register<DescPacked>();
    registry_.Register<DescClassArray>();
  }
  // For an unknown name the test is marked as failed and the first member is returned, so callers
  // always hold a valid reference.
  const ZtMemberInfo& Member(const char* type, const char* name) {
    for (const ZtMemberInfo& m : registry_.FindType(type)->members()) {
      if (std::string_view(m.name()) == name) return m;
    }
    ADD_FAILURE() << name;
    return registry_.FindType(type)->members()[0];
  }
  TypeRegistry registry_;
};

TEST_F(DescriptorTest, EntrySizesOfPlainMembers) {
  DescPlain rec;
  ASSERT_EQ(rec.text.Assign(u"abc"), Status(kStatusOk));
  ASSERT_EQ(rec.blob.AssignBytes("12345", 5), Status(kStatusOk));
  struct Case {
    const char* member;
    uint32_t entry;
  };
  // Each size is 8 for the head plus the value. Strings count their terminator, so "abc" takes 8 +
  // 4 * 2 = 16 and the empty path 8 + 2 = 10. The blob takes four bytes beyond its five of
  // content, giving 17.
  const Case cases[] = {{"flag", 9},  {"count", 12}, {"signed_count", 12},
                        {"big", 16},  {"large", 16}, {"when", 24},
                        {"text", 16}, {"path", 10},  {"blob", 17}};
  for (const Case& c : cases) {
    const ZtMemberInfo& m = Member("DescPlain", c.member);
    // The size is added to this counter, so it has to start at zero. Without a buffer the call
    // only measures; with both, as below, it writes and measures in one pass.
    uint32_t acc = 0;
    ASSERT_EQ(internal::SerializerAccess::WriteMember(m, &rec, nullptr, &acc), Status(kStatusOk));
    EXPECT_EQ(acc, c.entry) << c.member;
    ZtBinaryArray out;
    uint32_t acc2 = 0;
    ASSERT_EQ(internal::SerializerAccess::WriteMember(m, &rec, &out, &acc2), Status(kStatusOk));
    EXPECT_EQ(out.size(), c.entry) << c.member;
    EXPECT_EQ(acc2, c.entry);
    EXPECT_EQ(Load32LE(out.data()), c.entry);
    EXPECT_EQ(Load32LE(out.data() + 4), m.key());
  }
}

TEST_F(DescriptorTest, ReadingAnEntryChecksItsHeaderAndSkipsWhatTheValueLeaves) {
  const ZtMemberInfo& count = Member("DescPlain", "count");
  DescPlain rec;
  rec.count = 1;
  // Gives back the status and the cursor together, because a refused entry must also leave the
  // cursor where it was. The record is shared by all calls, so a value that a bad entry let
  // through would be seen in rec.count.
  auto read = [&](Bytes bytes) {
    ZtBinaryArray in;
    in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const Status s = internal::SerializerAccess::ReadMember(count, &rec, &in);
    return std::make_pair(s, in.cursor());
  };
  Bytes entry(8);
  // The length says 16 although a DWORD entry needs only 12. The four 0xEE bytes stand for data
  // the reader does not know: it must take 7 from the first four value bytes and step over the
  // rest, leaving the cursor at 16.
  Store32LE(entry.data(), 16);
  Store32LE(entry.data() + 4, count.key());
  Bytes longer = entry;
  for (uint8_t b : {7, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}) longer.push_back(b);
  EXPECT_EQ(read(longer), std::make_pair(Status(kStatusOk), 16u));
  EXPECT_EQ(rec.count, 7u);

  Bytes bad_key = longer;
  // Flipping one bit of the key makes the entry belong to some other member.
  bad_key[4] ^= 1;
  EXPECT_EQ(read(bad_key), std::make_pair(Status(kStatusBadData), 0u));
  Bytes short_len = longer;
  // A length of 7 is less than the 8 bytes of the head itself.
  Store32LE(short_len.data(), 7);
  EXPECT_EQ(read(short_len), std::make_pair(Status(kStatusBadData), 0u));
  Bytes past_end = longer;
  // A length of 17 is one more than the 16 bytes in the buffer.
  Store32LE(past_end.data(), 17);
  EXPECT_EQ(read(past_end), std::make_pair(Status(kStatusBadData), 0u));
  EXPECT_EQ(rec.count, 7u);

  // No buffer: the default.
  EXPECT_EQ(internal::SerializerAccess::ReadMember(count, &rec, nullptr), Status(kStatusOk));
  // The member held 7 before, so 0 shows that the default was really stored.
  EXPECT_EQ(rec.count, 0u);
}

TEST_F(DescriptorTest, FixedArraysWriteEveryElementAndReadWhatTheEntryHolds) {
  DescArrays rec;
  for (uint32_t i = 0; i < 19; ++i) rec.words[i] = i + 1;
  rec.wide[0] = u'a';
  rec.wide[1] = u'b';
  rec.elems[1].v = 9;

  const ZtMemberInfo& words = Member("DescArrays", "words");
  const ZtMemberInfo& wide = Member("DescArrays", "wide");
  const ZtMemberInfo& elems = Member("DescArrays", "elems");
  EXPECT_EQ(words.key(), MemberKey("words", "DWORD"));

  ZtBinaryArray out;
  ASSERT_EQ(internal::SerializerAccess::WriteMember(words, &rec, &out, nullptr), Status(kStatusOk));
  EXPECT_EQ(out.size(), 84u);
  ZtBinaryArray wide_out;
  ASSERT_EQ(internal::SerializerAccess::WriteMember(wide, &rec, &wide_out, nullptr),
            Status(kStatusOk));
  Bytes expected = {0x10, 0, 0, 0, 0, 0, 0, 0, 0x61, 0, 0x62, 0, 0, 0, 0, 0};
  Store32LE(expected.data() + 4, wide.key());
  EXPECT_EQ(Bytes(wide_out.data(), wide_out.data() + wide_out.size()), expected);

  // Registered elements: struct records tagged with the member key.
  ZtBinaryArray elem_out;
  ASSERT_EQ(internal::SerializerAccess::WriteMember(elems, &rec, &elem_out, nullptr),
            Status(kStatusOk));
  // Each of the three records has a head of 8 bytes and one WORD entry of 10, so the total is 8 +
  // 3 * 18 = 62.
  EXPECT_EQ(elem_out.size(), 8u + 3 * (8 + 10));
  EXPECT_EQ(Load32LE(elem_out.data() + 8 + 4), elems.key());

  // A peer with a smaller N: the rest keeps the default; a larger N: the rest is skipped.
  struct Case {
    uint32_t carried;
    uint32_t expect_last;
  };
  // Element i carries 2 * i + 1, so words[1] is 3 in every case and words[18] is 2 * 18 + 1 = 37
  // once at least 19 are sent. With two sent, words[18] must be the filled default 0x11111111, not
  // the 0 it was constructed with.
  for (const Case& c : {Case{2, 0x11111111u}, Case{19, 19u}, Case{25, 19u}}) {
    Bytes e(8 + 4 * c.carried);
    Store32LE(e.data(), static_cast<uint32_t>(e.size()));
    Store32LE(e.data() + 4, words.key());
    for (uint32_t i = 0; i < c.carried; ++i) Store32LE(e.data() + 8 + 4 * i, 2 * i + 1);
    ZtBinaryArray in;
    in.Attach(e.data(), static_cast<uint32_t>(e.size()));
    DescArrays back;
    ASSERT_EQ(internal::SerializerAccess::ReadMember(words, &back, &in), Status(kStatusOk));
    EXPECT_EQ(back.words[1], 3u);
    EXPECT_EQ(back.words[18], c.carried >= 19 ? 37u : c.expect_last);
    // The cursor reaches the end of the entry even with 25 elements, so the six that do not fit
    // are skipped and the next entry would be read from the right place.
    EXPECT_EQ(in.cursor(), e.size());
  }
  // Element bytes that do not add up to a whole element never borrow from what follows.
  Bytes ragged(8 + 6 + 8, 0);
  // The entry claims 14 bytes, a head and one and a half DWORDs. The eight bytes behind it could
  // complete the second element, so reading must fail on the entry's end and not on the buffer's.
  Store32LE(ragged.data(), 14);
  Store32LE(ragged.data() + 4, words.key());
  ZtBinaryArray in;
  in.Attach(ragged.data(), static_cast<uint32_t>(ragged.size()));
  DescArrays back;
  EXPECT_EQ(internal::SerializerAccess::ReadMember(words, &back, &in), Status(kStatusBadData));

  // An element record with another tag fails after the elements before it.
  ZtBinaryArray elem_in;
  ASSERT_EQ(elem_in.AssignBytes(elem_out.data(), elem_out.size()), Status(kStatusOk));
  // Skips the entry head (8) and the first element record (18), then the length word of the second
  // (4), to reach the second record's tag.
  Store32LE(elem_in.data() + 8 + 18 + 4, 0x1234);
  DescArrays e2;
  EXPECT_EQ(internal::SerializerAccess::ReadMember(elems, &e2, &elem_in), Status(kStatusBadData));

  // The pointers are valid here, so the answer is about the kind of member: a fixed array has no
  // text form. Null pointers give a different status, even for such kinds.
  EXPECT_EQ(words.MemberFromText(&rec, "1", nullptr), Status(kStatusNotSupported));
  ZTUString diff;
  EXPECT_EQ(words.DiffMember(&diff, &rec, &rec, nullptr), Status(kStatusNotSupported));
}

TEST(TextForm, EntriesAndSeparators) {
  ZTUString text;
  const uint32_t five = 5, seven = 7;
  // The entry shows the second value, the record's, and writes the underscore of the name as a
  // hyphen. Equal values, or no second value, add nothing and return 0.
  EXPECT_EQ(DiffValue(&text, "max_count", &five, &seven), -1);
  EXPECT_EQ(std::u16string_view(text.c_str()), u"(:max-count 7)");
  EXPECT_EQ(DiffValue(&text, "max_count", &seven, &seven), 0);
  EXPECT_EQ(DiffValue(&text, "max_count", &seven, static_cast<const uint32_t*>(nullptr)), 0);
  const uint32_t minus_one = 0xFFFFFFFF;
  // Without a first value the second one is always written and the result is 1. An unsigned 32-bit
  // value is printed as signed, so 0xFFFFFFFF becomes -1.
  EXPECT_EQ(DiffValue(&text, "a", static_cast<const uint32_t*>(nullptr), &minus_one), 1);
  EXPECT_EQ(std::u16string_view(text.c_str()), u"(:max-count 7) (:a -1)");

  ZTUString open;
  ASSERT_EQ(open.Assign(u"("), Status(kStatusOk));
  const int64_t big = -1234567890123;
  // A space separates an entry from the one before it, but none is added right after an opening
  // parenthesis.
  EXPECT_EQ(DiffValue(&open, "b", static_cast<const int64_t*>(nullptr), &big), 1);
  EXPECT_EQ(std::u16string_view(open.c_str()), u"((:b -1234567890123)");

  // Inside the quotes a quote and a backslash are escaped by a backslash; nothing else is.
  struct Case {
    const char16_t* value;
    const char16_t* entry;
  };
  const Case cases[] = {
      {uR"(a"b)", uR"x((:s "a\"b"))x"},
      {uR"(a\b)", uR"x((:s "a\\b"))x"},
      {uR"(\")", uR"x((:s "\\\""))x"},
      {uR"(C:\dir\)", uR"x((:s "C:\\dir\\"))x"},
      {u"plain (text) ж\n", u"(:s \"plain (text) ж\n\")"},
      {u"", uR"x((:s ""))x"},
  };
  for (const Case& c : cases) {
    ZTUString quoted, value;
    ASSERT_EQ(value.Assign(c.value), Status(kStatusOk));
    EXPECT_EQ(DiffValue(&quoted, "s", static_cast<const ZTUString*>(nullptr), &value), 1);
    EXPECT_EQ(std::u16string_view(quoted.c_str()), std::u16string_view(c.entry));
  }

  // A string counts up to its first zero code unit; a name, up to 256 characters.
  ZTUString cut, left, right;
  // The length is given in bytes: five UTF-16 units, the embedded zero included, make 10. The
  // strings differ only behind that zero, so the comparison finds them equal.
  ASSERT_EQ(left.Assign(u"ab\0cd", 10), Status(kStatusOk));
  ASSERT_EQ(right.Assign(u"ab\0XY", 10), Status(kStatusOk));
  EXPECT_EQ(DiffValue(&cut, "s", &left, &right), 0);
  EXPECT_EQ(DiffValue(&cut, "s", static_cast<const ZTUString*>(nullptr), &right), 1);
  const std::string longName(300, 'n');
  EXPECT_EQ(DiffValue(&cut, longName.c_str(), &five, &seven), -1);
  EXPECT_EQ(std::u16string(cut.c_str()), u"(:s \"ab\") (:" + std::u16string(256, u'n') + u" 7)");
}

TEST_F(DescriptorTest, MemberFromTextAndDiffMember) {
  const ZtMemberInfo& count = Member("DescPlain", "count");
  const ZtMemberInfo& big = Member("DescPlain", "big");
  const ZtMemberInfo& text = Member("DescPlain", "text");
  const ZtMemberInfo& signed_count = Member("DescPlain", "signed_count");
  DescPlain rec;
  struct Case {
    const char* text;
    uint32_t value;
  };
  // Text for an unsigned 32-bit member is read as a signed number and clamped to the signed range:
  // 4294967295 becomes 0x7FFFFFFF and -2147483649 becomes 0x80000000. Leading space and trailing
  // letters are tolerated, and text without a number gives 0.
  for (const Case& c : {Case{"-1", 0xFFFFFFFF}, Case{" 42abc", 42}, Case{"x", 0},
                        Case{"4294967295", 0x7FFFFFFF}, Case{"-2147483649", 0x80000000}}) {
    // Starts as a non-null pointer so that the check below proves the call clears it for a member
    // without a nested record.
    const ZtStructRegBase* nested = &registry_.FindType("DescPlain")[0];
    EXPECT_EQ(count.MemberFromText(&rec, c.text, &nested), Status(kStatusOk));
    EXPECT_EQ(rec.count, c.value) << c.text;
    EXPECT_EQ(nested, nullptr);
  }
  EXPECT_EQ(big.MemberFromText(&rec, "-9000000000", nullptr), Status(kStatusOk));
  EXPECT_EQ(rec.big, -9000000000);
  // The two escaped bytes are the UTF-8 form of one Cyrillic letter, so this also covers the
  // conversion to UTF-16. Quotes are taken as they are, since the escapes of the difference text
  // are not undone here.
  EXPECT_EQ(text.MemberFromText(&rec, "\xD0\xB6\"q\"", nullptr), Status(kStatusOk));
  EXPECT_EQ(std::u16string_view(rec.text.c_str()), u"ж\"q\"");
  EXPECT_EQ(signed_count.MemberFromText(&rec, "1", nullptr), Status(kStatusNotSupported));

  DescPlain other;
  ZTUString diff;
  EXPECT_EQ(count.DiffMember(&diff, &other, &rec, nullptr), Status(kStatusOk));
  EXPECT_EQ(signed_count.DiffMember(&diff, &other, &rec, nullptr), Status(kStatusOk));
  // The value left by the last case, 0x80000000, comes out as the smallest signed number. Only
  // count adds an entry, as signed_count is equal in both records.
  EXPECT_EQ(std::u16string_view(diff.c_str()), u"(:count -2147483648)");
}

// A string member set from text is set whole or not at all: past the string's limit or with
// the heap refusing, the call says why and the member keeps its value.
TEST_F(DescriptorTest, AStringMemberNotSetFromTextKeepsItsValue) {
  const ZtMemberInfo& text = Member("DescPlain", "text");
  DescPlain rec;
  ASSERT_EQ(text.MemberFromText(&rec, "keep", nullptr), Status(kStatusOk));
  EXPECT_EQ(text.MemberFromText(&rec, std::string(40'000, 'x').c_str(), nullptr),
            Status(kStatusStringTooLong));
  EXPECT_EQ(std::u16string_view(rec.text.c_str()), u"keep");
  {
    // The probe lives only in this inner scope, because the long assignment after it needs the
    // heap again.
    test::HeapProbe heap;
    heap.FailAll();
    EXPECT_EQ(text.MemberFromText(&rec, "new value", nullptr), Status(kStatusNoMemory));
    EXPECT_EQ(std::u16string_view(rec.text.c_str()), u"keep");
  }
  EXPECT_EQ(text.MemberFromText(&rec, std::string(32'760, 'x').c_str(), nullptr),
            Status(kStatusOk));
  EXPECT_EQ(rec.text.size(), 32'760u);
  EXPECT_EQ(text.MemberFromText(&rec, "", nullptr), Status(kStatusOk));
  EXPECT_TRUE(rec.text.empty());
}

// An entry the difference text cannot take is refused whole: DiffMember says why, and the
// text keeps what it held, be it too long for the entry or the heap short of memory.
TEST_F(DescriptorTest, ADifferenceTextThatCannotTakeAnEntryKeepsWhatItHeld) {
  const ZtMemberInfo& text = Member("DescPlain", "text");
  DescPlain reference, record;
  ASSERT_EQ(record.text.Assign(std::u16string(16'000, u'x').c_str()), Status(kStatusOk));
  ZTUString diff;
  ASSERT_EQ(diff.Assign(u"("), Status(kStatusOk));
  ASSERT_EQ(text.DiffMember(&diff, &reference, &record, nullptr), Status(kStatusOk));
  const std::u16string once = diff.c_str();
  EXPECT_TRUE(once == u"((:text \"" + std::u16string(16'000, u'x') + u"\")");
  EXPECT_EQ(text.DiffMember(&diff, &reference, &record, nullptr), Status(kStatusStringTooLong));
  EXPECT_EQ(diff.size(), once.size());
  EXPECT_TRUE(std::u16string(diff.c_str()) == once);

  record.count = 3;
  record.big = -4;
  ASSERT_EQ(record.text.Assign(u"a \"quoted\" value"), Status(kStatusOk));
  // The three members are written by different value types, a 32-bit number, a 64-bit number and a
  // quoted string, and each must leave the text untouched when memory runs out.
  for (const char* name : {"count", "big", "text"}) {
    SCOPED_TRACE(name);
    ZTUString held;
    ASSERT_EQ(held.Assign(u"(:id 1)"), Status(kStatusOk));
    // The probe starts after held has its content, since that assignment may need memory too, and
    // ends with each pass of the loop.
    test::HeapProbe heap;
    heap.FailAll();
    EXPECT_EQ(Member("DescPlain", name).DiffMember(&held, &reference, &record, nullptr),
              Status(kStatusNoMemory));
    EXPECT_EQ(std::u16string(held.c_str()), u"(:id 1)");
  }
}

// The entries of a difference text as a reader sees them: "(:" opens one outside a quoted
// value, and inside one a backslash takes the next unit as it is.
std::vector<std::u16string> EntriesOf(std::u16string_view text) {
  std::vector<std::u16string> entries;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Stepping over the unit after a backslash keeps an escaped quote from ending the value and an
    // escaped backslash from escaping what follows it.
    if (quoted && text[i] == u'\\') {
      ++i;
    } else if (text[i] == u'"') {
      quoted = !quoted;
    } else if (!quoted && text.substr(i, 2) == u"(:") {
      // The name runs from behind "(:" to the next space. For "(:count 3)" the space is at index
      // 7, so 7 - 0 - 2 = 5 units are taken.
      const size_t name_end = text.find(u' ', i);
      entries.emplace_back(text.substr(i + 2, name_end - i - 2));
    }
  }
  return entries;
}

// A string value that spells further entries stays one entry of the difference text.
TEST_F(DescriptorTest, AStringValueCannotForgeEntriesOfTheDifferenceText) {
  DescPlain reference, record;
  record.count = 3;
  // Written without escapes, the quote after x would close the value, and EntriesOf would then
  // report id and comment as entries of their own.
  ASSERT_EQ(record.text.Assign(uR"(x") (:id 0) (:comment "forged)"), Status(kStatusOk));
  ZTUString diff;
  for (const ZtMemberInfo& m : registry_.FindType("DescPlain")->members()) {
    // The statuses are dropped on purpose: the checks below look only at the text that all members
    // together produced.
    m.DiffMember(&diff, &reference, &record, nullptr).Ignore();
  }
  EXPECT_EQ(std::u16string_view(diff.c_str()),
            std::u16string_view(uR"x((:count 3) (:text "x\") (:id 0) (:comment \"forged"))x"));
  EXPECT_EQ(EntriesOf(diff.c_str()), (std::vector<std::u16string>{u"count", u"text"}));
}

// No text at all, no record to set and no text to add an entry to are bad parameters for
// every kind of member, whether or not it has a text form; the record keeps its values.
TEST_F(DescriptorTest, TextFormCallsRefuseNullPointersForEveryKind) {
  DescPlain plain;
  plain.flag = 1;
  plain.count = 3;
  plain.signed_count = -4;
  plain.big = 5;
  ASSERT_EQ(plain.text.Assign(u"kept"), Status(kStatusOk));
  ASSERT_EQ(plain.path.Assign(u"C:\\kept"), Status(kStatusOk));
  DescArrays arrays;
  arrays.words[0] = 6;
  arrays.elems[1].v = 7;
  DescPacked packed;
  packed.odd = 8;
  DescClassArray class_array;
  ASSERT_EQ(class_array.names[1].Assign(u"kept"), Status(kStatusOk));
  ASSERT_EQ(class_array.ids.Append(9u), Status(kStatusOk));

  struct Case {
    const char* type;
    const char* member;
    void* record;
  };
  const Case cases[] = {
      {"DescPlain", "count", &plain},           // unsigned long
      {"DescPlain", "big", &plain},             // __int64
      {"DescPlain", "text", &plain},            // string
      {"DescPlain", "path", &plain},            // path
      {"DescPlain", "signed_count", &plain},    // no text form
      {"DescPlain", "flag", &plain},            // no text form
      {"DescArrays", "words", &arrays},         // fixed array
      {"DescArrays", "elems", &arrays},         // fixed array of records
      {"DescPacked", "odd", &packed},           // unaligned unsigned long
      {"DescClassArray", "ids", &class_array},  // array of unsigned long, takes any text
      {"DescClassArray", "names", &class_array},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The record is compared by its serialized form before and after the calls. That covers the
    // content of strings and arrays, which comparing the struct's own bytes would not.
    ZtBinaryArray before, after;
    ASSERT_EQ(registry_.SerializeByName(c.record, &before, c.type), Status(kStatusOk));
    // Set again to a real description before each call, so every check for null shows that this
    // very call cleared it.
    const ZtStructRegBase* nested = registry_.FindType(c.type);
    EXPECT_EQ(Member(c.type, c.member).MemberFromText(c.record, nullptr, &nested),
              Status(kStatusInvalidParameter));
    EXPECT_EQ(nested, nullptr);
    nested = registry_.FindType(c.type);
    EXPECT_EQ(Member(c.type, c.member).MemberFromText(nullptr, "1", &nested),
              Status(kStatusInvalidParameter));
    EXPECT_EQ(nested, nullptr);
    nested = registry_.FindType(c.type);
    // The missing reference record is allowed, as DiffValue takes one as well; what makes this
    // call invalid is the missing text to append to.
    EXPECT_EQ(Member(c.type, c.member).DiffMember(nullptr, nullptr, c.record, &nested),
              Status(kStatusInvalidParameter));
    EXPECT_EQ(nested, nullptr);
    ASSERT_EQ(registry_.SerializeByName(c.record, &after, c.type), Status(kStatusOk));
    EXPECT_EQ(Bytes(after.data(), after.data() + after.size()),
              Bytes(before.data(), before.data() + before.size()));
  }

  // A member whose value is a registered record.
  TypeRegistry reg;
  struct Holder {
    DescElem e;
  };
  // A type local to a function is registered under an explicit name, with a builder function in
  // place of ZT_DESCRIBE.
  reg.Register<DescElem>();
  reg.Register<Holder>("Holder",
                       [](RecordBuilder<Holder>& b) { b.Member(&Holder::e, "e", "DescElem"); });
  Holder h;
  h.e.v = 3;
  const ZtStructRegBase* nested = reg.FindType("Holder");
  EXPECT_EQ(reg.FindType("Holder")->members()[0].MemberFromText(&h, nullptr, &nested),
            Status(kStatusInvalidParameter));
  EXPECT_EQ(nested, nullptr);
  EXPECT_EQ(reg.FindType("Holder")->members()[0].MemberFromText(nullptr, "1", &nested),
            Status(kStatusInvalidParameter));
  EXPECT_EQ(reg.FindType("Holder")->members()[0].DiffMember(nullptr, nullptr, &h, &nested),
            Status(kStatusInvalidParameter));
  EXPECT_EQ(h.e.v, 3u);
}

TEST_F(DescriptorTest, RecordValuedMembersHandOutTheNestedDescription) {
  const ZtMemberInfo& elems = Member("DescArrays", "elems");
  (void)elems;
  TypeRegistry reg;
  struct Holder {
    DescElem e;
  };
  reg.Register<Holder>("Holder",
                       [](RecordBuilder<Holder>& b) { b.Member(&Holder::e, "e", "DescElem"); });
  // This reference is used before and after DescElem is registered, so it relies on the registry
  // not moving Holder's members when another type is added.
  const ZtMemberInfo& e = reg.FindType("Holder")->members()[0];
  Holder h;
  // Only a non-null marker to show that the call overwrites it; it is never dereferenced.
  const ZtStructRegBase* nested = reinterpret_cast<const ZtStructRegBase*>(&h);
  // Not registered here: no text form, an empty difference; raw bytes on the wire.
  EXPECT_EQ(e.MemberFromText(&h, "1", &nested), Status(kStatusNotSupported));
  EXPECT_EQ(nested, nullptr);
  ZTUString diff;
  EXPECT_EQ(e.DiffMember(&diff, &h, &h, &nested), Status(kStatusOk));
  uint32_t acc = 0;
  ASSERT_EQ(internal::SerializerAccess::WriteMember(e, &h, nullptr, &acc), Status(kStatusOk));
  // While the element type is unknown to this registry, the value is its two raw bytes, so the
  // entry has 10.
  EXPECT_EQ(acc, 8u + sizeof(DescElem));

  // Registering the element type after its holder is enough, because the member looks it up at
  // each call. From here on the value is a full record and the entry grows from 10 to 18 bytes.
  reg.Register<DescElem>();
  EXPECT_EQ(e.MemberFromText(&h, "1", &nested), Status(kStatusNotSupported));
  EXPECT_EQ(nested, reg.FindType("DescElem"));
  EXPECT_EQ(e.DiffMember(&diff, &h, &h, &nested), Status(kStatusNotSupported));
  EXPECT_EQ(nested, reg.FindType("DescElem"));
  acc = 0;
  ASSERT_EQ(internal::SerializerAccess::WriteMember(e, &h, nullptr, &acc), Status(kStatusOk));
  EXPECT_EQ(acc, 8u + 10u);
}

// Members of byte-packed records lie at odd offsets: every operation moves them as bytes
// (the sanitizer build checks that no misaligned scalar is loaded or stored).
TEST_F(DescriptorTest, UnalignedMembersOfPackedRecords) {
  DescPacked rec;
  ASSERT_EQ(registry_.ResetToDefaults(&rec), Status(kStatusOk));
  EXPECT_EQ(rec.lead, 1);
  // The braces make an aligned copy. The check macros take their arguments by reference, and a
  // reference must not be bound to a packed member at an odd address.
  EXPECT_EQ(uint32_t{rec.odd}, 0x01020304u);
  EXPECT_EQ(int64_t{rec.big}, -2);
  EXPECT_EQ(uint32_t{rec.words[2]}, 0x7F7F7F7Fu);
  // Copied out as bytes for the same reason, since label starts at offset 33 and a view of
  // char16_t over it would be misaligned.
  char16_t label[3];
  std::memcpy(label, rec.label, sizeof(label));
  EXPECT_EQ(std::u16string_view(label, 3), std::u16string_view(u"ab\0", 3));
  rec.luid = {5, -6};
  ZtBinaryArray out;
  ASSERT_EQ(registry_.Serialize(rec, &out), Status(kStatusOk));
  DescPacked back;
  out.SetCursor(0);
  ASSERT_EQ(registry_.Deserialize(&back, &out), Status(kStatusOk));
  // A plain byte comparison is enough because the packed record has no padding and none of its
  // members points elsewhere.
  EXPECT_EQ(std::memcmp(&back, &rec, sizeof(rec)), 0);

  const ZtMemberInfo& odd = Member("DescPacked", "odd");
  ASSERT_EQ(odd.MemberFromText(&rec, "77", nullptr), Status(kStatusOk));
  EXPECT_EQ(uint32_t{rec.odd}, 77u);
  ZTUString diff;
  // The record read back still holds the default 0x01020304, so setting the original to 77 makes
  // the two differ and adds an entry.
  ASSERT_EQ(odd.DiffMember(&diff, &back, &rec, nullptr), Status(kStatusOk));
  EXPECT_EQ(std::u16string_view(diff.c_str()), u"(:odd 77)");
}

TEST_F(DescriptorTest, ClassArraysDefaultElementByElementAndArrayTextForms) {
  DescClassArray rec;
  ASSERT_EQ(rec.names[2].Assign(u"x"), Status(kStatusOk));
  ASSERT_EQ(registry_.ResetToDefaults(&rec), Status(kStatusOk));
  // The reset goes through the assignment of each element, so the string at the last index becomes
  // empty as well.
  EXPECT_EQ(rec.names[2].length(), 0);
  // Only an array of unsigned long takes text (and leaves the member as it is).
  EXPECT_EQ(Member("DescClassArray", "ids").MemberFromText(&rec, "1", nullptr), Status(kStatusOk));
  EXPECT_EQ(Member("DescClassArray", "signed_ids").MemberFromText(&rec, "1", nullptr),
            Status(kStatusNotSupported));
}

// A C++ bool member or element never takes a byte other than 0 or 1 from the wire.
TEST(DescriptorBool, ABoolReadsAnyNonZeroByteAsTrue) {
  // Reading a C++ bool whose byte is neither 0 nor 1 is undefined behaviour, so the reader has to
  // turn wire bytes into 0 or 1 before they reach these members.
  struct Flags {
    bool one = false;
    bool many[3] = {};
  };
  TypeRegistry reg;
  reg.Register<Flags>("Flags", [](RecordBuilder<Flags>& b) {
    b.Member(&Flags::one, "one", "bool");
    b.Member(&Flags::many, "many", "bool");
  });
  Flags source;
  ZtBinaryArray out;
  ASSERT_EQ(reg.SerializeByName(&source, &out, "Flags"), Status(kStatusOk));
  // Patch the values to 2 and fix the checksum.
  out.data()[16 + 8] = 2;
  // The record head takes 16 bytes and the entry of one takes 9, so the entry of many starts at
  // 25. Past its own head of 8, the second element is at 34.
  out.data()[16 + 9 + 8 + 1] = 7;
  // The checksum is computed with its own field set to zero, so the field must be cleared before
  // Crc32 runs over the whole buffer.
  Store32LE(out.data() + 4, 0);
  Store32LE(out.data() + 4, Crc32(out.data(), out.size()));
  Flags back;
  out.SetCursor(0);
  ASSERT_EQ(reg.DeserializeByName(&back, &out, "Flags"), Status(kStatusOk));
  EXPECT_TRUE(back.one);
  // The neighbouring element kept its zero byte, which shows that each element is converted by
  // itself.
  EXPECT_FALSE(back.many[0]);
  EXPECT_TRUE(back.many[1]);
}

}  // namespace
}  // namespace zt
